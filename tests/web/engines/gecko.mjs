// Firefox (Debian's firefox-esr) as a phone through puppeteer-core over WebDriver BiDi, in a
// window on a virtual screen: headless Firefox finds no GL driver here and has no WebGL.
// Puppeteer's touchscreen sends real touch events; the network can be taken away.
import puppeteer from "puppeteer-core";
import { phone } from "../phone.mjs";
import { startVirtualScreen } from "./virtual-screen.mjs";

export const name = "Gecko";
// Firefox's sound needs an audio device: without one its AudioContext never runs.
export const soundNeedsADevice = true;

export async function open(profile) {
  const screen = await startVirtualScreen();
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: "/usr/bin/firefox-esr",
      headless: false,
      userDataDir: profile,
      // No traffic of its own, beyond what puppeteer already turns off.
      extraPrefsFirefox: {
        "network.captive-portal-service.enabled": false,
        "network.connectivity-service.enabled": false,
        "browser.region.network.url": "",
        "browser.region.update.enabled": false,
        "toolkit.telemetry.unified": false,
        "network.dns.disablePrefetch": true,
        "network.prefetch-next": false,
      },
      env: { ...process.env, DISPLAY: screen.display },
      defaultViewport: null,
    });
  } catch (e) {
    screen.stop();
    throw e;
  }
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ ...phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true });
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    touchscreen: page.touchscreen,
    screenshot: async () => Buffer.from(await page.screenshot()),
    lines: () => lines,
    offline: (on) => page.setOfflineMode(on),
    async close() {
      await browser.close().catch(() => {});
      screen.stop();
    },
  };
}

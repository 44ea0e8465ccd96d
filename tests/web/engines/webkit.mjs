// WebKit: Debian's WebKitWebDriver (webkit2gtk-driver) driving MiniBrowser in a window on a
// virtual screen, over plain W3C WebDriver (HTTP with node's fetch). GDK_SCALE=3 gives a pixel
// ratio of 3; the window is at its narrowest, about 447 CSS pixels. It has no BiDi, so the
// console lines are the ones probe.js keeps in the page. WebDriver's touch pointer arrives as a
// mouse press and release: the game takes it as a tap, and the page as a gesture that may start
// the sound (a touch event made by a script would reach the game too, but starts no sound).
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import { startVirtualScreen } from "./virtual-screen.mjs";

export const name = "WebKit";
export const cannotGoOffline = "WebDriver gives no way to take the network away from WebKitGTK";

// Under the WebKitGTK library's folder of the machine's architecture.
const miniBrowser = fs
  .readdirSync("/usr/lib")
  .map((arch) => `/usr/lib/${arch}/webkit2gtk-4.1/MiniBrowser`)
  .find((file) => fs.existsSync(file));

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The profile folder is not used: every WebDriver session of MiniBrowser has a fresh one.
export async function open() {
  if (!miniBrowser) throw new Error("no MiniBrowser: tools/setup --web installs webkit2gtk-driver");
  const screen = await startVirtualScreen();
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, DISPLAY: screen.display, GDK_SCALE: "3" },
    stdio: "ignore",
  });
  let failed = null; // the driver could not be started
  driver.once("error", (e) => (failed = e));
  const stop = () => {
    driver.kill();
    screen.stop();
  };
  async function call(method, where, body) {
    const response = await fetch(`http://127.0.0.1:${port}${where}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body && JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${where}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
  let session;
  try {
    for (let tries = 0; ; tries++) {
      try {
        session = await call("POST", "/session", {
          capabilities: {
            alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } },
          },
        });
        break;
      } catch (e) {
        if (failed) throw failed;
        if (tries > 50 || e.cause?.code !== "ECONNREFUSED") throw e;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  } catch (e) {
    stop();
    throw e;
  }
  const at = `/session/${session.sessionId}`;
  // The page's height of a phone below MiniBrowser's own bar.
  await call("POST", `${at}/window/rect`, { width: 447, height: 882 });
  const evaluate = (fn, arg) =>
    call("POST", `${at}/execute/sync`, { script: `return (${fn}).apply(null, arguments)`, args: [arg] });
  return {
    goto: (url) => call("POST", `${at}/url`, { url }),
    reload: () => call("POST", `${at}/refresh`, {}),
    evaluate,
    touchscreen: {
      async tap(x, y) {
        const finger = {
          type: "pointer",
          id: "finger",
          parameters: { pointerType: "touch" },
          actions: [
            { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
            { type: "pointerDown", button: 0 },
            { type: "pointerUp", button: 0 },
          ],
        };
        await call("POST", `${at}/actions`, { actions: [finger] });
      },
    },
    screenshot: async () => Buffer.from(await call("GET", `${at}/screenshot`), "base64"),
    lines: () => evaluate(() => (window.tapfallProbe ? window.tapfallProbe.lines : [])),
    async close() {
      await call("DELETE", at).catch(() => {});
      stop();
    },
  };
}

// Chromium as a phone, for the browser tests and the browser's figures: Debian's Chromium (the
// one on the PATH; no browser is downloaded) driven by playwright-core, 390 × 844 CSS pixels
// at a pixel ratio of 3, touch, mobile, WebGL drawn by SwiftShader, and no traffic of its own.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};
const chromiumArgs = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// Chromium on a profile folder of its own, which a later launch can open again. The console's
// errors and the page's uncaught exceptions are collected in `problems`, every console line
// (the game's log among them) in `lines`. `executablePath` and `args` start it otherwise.
export async function launch(profile, { executablePath, args = [] } = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executablePath || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
    headless: true,
    // Chromium's own sandbox, which a browser run as root cannot have.
    chromiumSandbox: process.getuid() !== 0,
    args: [...chromiumArgs, ...args],
    ...phone,
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  const lines = [];
  page.on("console", (m) => {
    lines.push(m.text());
    if (m.type() === "error") problems.push(m.text());
  });
  page.on("pageerror", (e) => problems.push(String(e)));
  return { context, page, problems, lines };
}

// Plays `play` on a phone on that profile folder, and closes the browser however it ends.
export async function withPhone(profile, play) {
  const phone = await launch(profile);
  try {
    return await play(phone);
  } finally {
    await phone.context.close();
  }
}

// Loads the page (with a query such as "?scene=Arcade") and waits for the game to start.
export async function open(page, address, query = "") {
  await page.goto(address + query);
  await page.waitForFunction(() => window.tapfallStarted && window.tapfallStarted(), null, {
    timeout: 30000,
  });
}

// One of the game's answers to the console (platform/web/inspection.h); `page` is playwright's
// or any engine's of engines/, which evaluate alike.
export function ask(page, fn, ...args) {
  return page.evaluate(
    ([fn, args]) => window.Module.ccall(fn, "string", args.map(() => "string"), args),
    [fn, args],
  );
}

// Asks `check` every tenth of a second until it is true; a page between two documents may
// answer with an error meanwhile, which is said if the wait ends in vain.
export async function waitFor(what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      if (await check()) return;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) assert.fail(`waited in vain for ${what}` + (last ? ` (${last.message})` : ""));
    await new Promise((r) => setTimeout(r, 100));
  }
}

export async function waitForScene(page, name, timeout = 20000) {
  let shown;
  await waitFor(`the scene "${name}"`, async () => (shown = await ask(page, "tapfall_scene")) === name, timeout);
}

// A point of the 1080 × 1920 canvas (y up) in the page's CSS pixels, through the letterbox.
export function pagePoint(page, x, y) {
  return page.evaluate(([x, y]) => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    const scale = Math.min(box.width / 1080, box.height / 1920);
    const left = box.left + (box.width - 1080 * scale) / 2;
    const top = box.top + (box.height - 1920 * scale) / 2;
    return { x: left + x * scale, y: top + (1920 - y) * scale };
  }, [x, y]);
}

// A tap of a finger on the middle of the UI element at `objectPath`, where it lies on the screen
// (an element anchored to the screen's edge is not at its place on the letterboxed canvas);
// `page` is playwright's or any engine's of engines/, whose touchscreen taps alike.
export async function tapElement(page, objectPath) {
  let rect = "";
  await waitFor(`${objectPath} to be shown`, async () => {
    rect = await ask(page, "tapfall_screen_rect", objectPath);
    return rect !== "";
  });
  const [x, y, w, h, screenWidth, screenHeight] = rect.split(" ").map(Number);
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  await page.touchscreen.tap(
    box.x + ((x + w / 2) * box.width) / screenWidth,
    box.y + ((screenHeight - y - h / 2) * box.height) / screenHeight,
  );
}

// The designer's gift of 1000 coins: a finger held on the hub's title opens the designer's
// tools, where the gift is. The title is anchored to the top of the screen, not of the
// letterboxed canvas: its middle is 84 canvas units below the page's top edge.
export async function tapGift(page) {
  await waitFor("the hub's title", async () => (await ask(page, "tapfall_rect", "Canvas/Title")) !== "");
  const box = await page.locator("#canvas").boundingBox();
  const scale = Math.min(box.width / 1080, box.height / 1920);
  const at = { x: box.x + box.width / 2, y: box.y + 84 * scale };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  // Held for as long as the game takes to count its second and a half (its frames, not ours).
  await waitFor("the designer's tools", async () => (await ask(page, "tapfall_rect", "Canvas/MorePanel")) !== "");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  await tapElement(page, "Canvas/MorePanel/Add1000Button");
}

// The browser's process on a profile, found by the profile's folder on its command line.
export function browserProcess(profile) {
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    let args;
    try {
      args = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0");
    } catch {
      continue;
    }
    // Not a wrapper that starts it, nor one of its helper processes.
    const browser = args[0].endsWith("/chromium") || args[0] === "chromium";
    if (browser && args.includes(`--user-data-dir=${profile}`) && !args.some((a) => a.startsWith("--type=")))
      return Number(pid);
  }
  return null;
}

// Profile folders for the tests of one file, each new under the system's temporary folder, all
// removed by removeAll() once the file's tests are done.
export function profileFolders(prefix) {
  const made = [];
  return {
    make() {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
      made.push(dir);
      return dir;
    },
    removeAll() {
      for (const dir of made.splice(0)) fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Waits until every save so far has reached IndexedDB; `page` is any engine's.
export function saved(page) {
  return waitFor("the saves to reach IndexedDB", () => page.evaluate(() => window.Module.tapfallSaved()), 10000);
}

// Chromium as a phone, for the browser tests and the browser's figures: Debian's Chromium (the
// one on the PATH; no browser is downloaded) driven by playwright-core, 390 × 844 CSS pixels
// at a pixel ratio of 3, touch, mobile, WebGL drawn by SwiftShader, and no traffic of its own.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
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
// (the game's log among them) in `lines`.
export async function launch(profile) {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    // Chromium's own sandbox, which a browser run as root cannot have.
    chromiumSandbox: process.getuid() !== 0,
    args: chromiumArgs,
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

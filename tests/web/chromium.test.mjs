// What only Chromium's driver can play, beyond the scenarios every engine plays
// (browser.test.mjs): Debian's Chromium, driven by playwright-core, as a phone (390 × 844 CSS
// pixels at a pixel ratio of 3, touch, mobile), on the build of tools/web served from
// 127.0.0.1 — two fingers at once, a held finger, a killed browser, every scene's picture, a
// storage refused, a browser lacking WebAssembly or WebGL, a new build, a recorded session.
// Headless Chromium draws WebGL with SwiftShader.
//   node --test tests/web/     (after tools/web; pictures go to build/web/screenshots/)

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ask, browserProcess, launch, open, pagePoint, profileFolders, saved, tapElement, tapGift, waitFor, waitForScene, withPhone } from "./phone.mjs";
import { serveSite } from "./serve.mjs";
import { distinctColours } from "./png.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.join(root, "build/web/site");
const pictures = path.join(root, "build/web/screenshots");
const scenes = JSON.parse(fs.readFileSync(path.join(root, "content/scenes.json"), "utf8")).scenes;

let server;
let address;
const profiles = profileFolders("tapfall-browser-");
const newProfile = () => profiles.make();

before(async () => {
  server = await serveSite(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  fs.mkdirSync(pictures, { recursive: true });
});

after(async () => {
  server.close();
  profiles.removeAll();
});


async function tapCanvas(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

const coins = (page) => ask(page, "tapfall_text", "Canvas/CoinsText");


test("the start button leads by touch into the coins scene, with sound from that tap and no console error", () =>
  withPhone(newProfile(), async ({ context, page, problems }) => {
    await open(page, address);
    await waitForScene(page, "StartMenu");
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    // The tap's end lets the sound start.
    await waitFor("the sound", () => page.evaluate(() => window.Module.SDL2.audioContext.state === "running"));
    await waitForScene(page, "ATE1");
    assert.equal(await coins(page), "0");
    // The sound stops while the tab is hidden and comes back with it.
    const hide = (hidden) =>
      page.evaluate((hidden) => {
        Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
        Object.defineProperty(document, "visibilityState", {
          value: hidden ? "hidden" : "visible",
          configurable: true,
        });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    const sound = () => page.evaluate(() => window.Module.SDL2.audioContext.state);
    await hide(true);
    await waitFor("the sound to stop", async () => (await sound()) === "suspended");
    await hide(false);
    await waitFor("the sound to come back", async () => (await sound()) === "running");
    // A second finger down while the first is held breaks nothing: on the hub's tip, clear of
    // its buttons.
    const at = await pagePoint(page, 540, 1530);
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await touch("touchStart", [{ x: at.x, y: at.y, id: 1 }]);
    await touch("touchStart", [{ x: at.x, y: at.y, id: 1 }, { x: at.x + 40, y: at.y, id: 2 }]);
    await touch("touchEnd", [{ x: at.x, y: at.y, id: 1 }]);
    await touch("touchEnd", []);
    await page.waitForTimeout(300);
    assert.equal(await ask(page, "tapfall_scene"), "ATE1");
    assert.deepEqual(problems, []);
  }));

test("coins saved in the browser survive a killed browser", async () => {
  const profile = newProfile();
  const { context, page } = await launch(profile);
  try {
    await open(page, address, "?scene=ATE1");
    await tapGift(page);
    await waitFor("the balance of 1000", async () => (await coins(page)) === "1000");
    await saved(page);
    const pid = browserProcess(profile);
    assert.ok(pid, "the browser's process");
    const closed = new Promise((r) => context.once("close", r));
    process.kill(pid, "SIGKILL");
    await closed;
  } finally {
    await context.close().catch(() => {});
  }
  await withPhone(profile, async ({ page }) => {
    await open(page, address, "?scene=ATE1");
    await waitForScene(page, "ATE1");
    assert.equal(await coins(page), "1000");
  });
});

test("a round of the arcade, played by touch, ends and Retry starts a new one", () =>
  withPhone(newProfile(), async ({ page, problems }) => {
    // A long fixed frame time plays the round quicker than the clock; with seed 1 bombs fall
    // in the middle, where the pipe starts, and never on the right. The round ends by the
    // bomb or by three animals missed, whichever comes first.
    await open(page, address, "?scene=Arcade&seed=1&dt=0.1");
    await waitForScene(page, "Arcade");
    await tapCanvas(page, 800, 960); // the pipe slides right, under the animals
    await page.waitForTimeout(500);
    await tapCanvas(page, 280, 960); // and back to the middle
    await waitFor("the end of the round", async () => (await ask(page, "tapfall_rect", "Canvas/GameOver")) !== "", 90000);
    await tapElement(page, "Canvas/GameOver/RetryButton");
    await waitFor("a new round", async () => (await ask(page, "tapfall_rect", "Canvas/GameOver")) === "");
    assert.deepEqual(problems, []);
  }));

test("a finger on an on-screen arrow, or the arrow key, walks the character while held", () =>
  withPhone(newProfile(), async ({ context, page, problems }) => {
      await open(page, address, "?scene=ContactSandbox");
      await waitForScene(page, "ContactSandbox");
      const x = async () => Number((await ask(page, "tapfall_position", "Player")).split(" ")[0]);
      const [ax, ay, aw, ah] = (await ask(page, "tapfall_rect", "Canvas/RightArrow")).split(" ").map(Number);
      const at = await pagePoint(page, ax + aw / 2, ay + ah / 2);
      const cdp = await context.newCDPSession(page);
      const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
      const ways = [
        ["the finger", () => touch("touchStart", [{ x: at.x, y: at.y, id: 1 }]), () => touch("touchEnd", [])],
        ["the key", () => page.keyboard.down("ArrowRight"), () => page.keyboard.up("ArrowRight")],
      ];
      for (const [way, press, release] of ways) {
        const start = await x();
        await press();
        await waitFor(`${way} to walk the character right`, async () => (await x()) > start + 0.5);
        await release();
        await page.waitForTimeout(1000); // the axis falls back to 0 in a third of a second
        const stopped = await x();
        await page.waitForTimeout(500);
        assert.ok(Math.abs((await x()) - stopped) < 0.05, `the character stops once ${way} lets go`);
      }
      assert.deepEqual(problems, []);
  }));

test("every scene draws a picture", () =>
  withPhone(newProfile(), async ({ page, problems }) => {
    for (const scene of scenes) {
      await open(page, address, `?scene=${scene}`);
      await waitForScene(page, scene);
      await page.waitForTimeout(800);
      const file = path.join(pictures, `${scene}.png`);
      await page.screenshot({ path: file });
      const colours = distinctColours(fs.readFileSync(file));
      assert.ok(colours >= 16, `${scene}: ${colours} colours, a blank picture`);
    }
    assert.deepEqual(problems, []);
  }));

test("where the browser refuses its storage the game plays and says so once", () =>
  withPhone(newProfile(), async ({ page, problems, lines }) => {
    await page.addInitScript(() => {
      indexedDB.open = () => {
        throw new DOMException("The user denied permission to access the database.", "SecurityError");
      };
    });
    await open(page, address, "?scene=ATE1");
    await waitForScene(page, "ATE1");
    assert.match(await page.locator("#notice").innerText(), /Progress will not be kept/);
    const said = lines.filter((l) => l.includes("The browser keeps no saved files here"));
    assert.equal(said.length, 1, lines.join("\n"));
    await tapGift(page);
    await waitFor("the balance of 1000", async () => (await coins(page)) === "1000");
    assert.deepEqual(problems, []);
  }));

test("a browser without WebAssembly or WebGL gets a message, not a blank page", () =>
  withPhone(newProfile(), async ({ context }) => {
    const lacks = {
      WebAssembly: () => delete window.WebAssembly,
      WebGL: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
        };
      },
    };
    for (const [missing, take] of Object.entries(lacks)) {
      const lacking = await context.newPage();
      await lacking.addInitScript(take);
      await lacking.goto(address);
      await lacking.locator("#message").waitFor({ state: "visible" });
      assert.match(await lacking.locator("#message").innerText(), new RegExp(`no ${missing}`));
      await lacking.close();
    }
  }));

test("a new build replaces the old one, and only its files are kept", async () => {
  const copy = newProfile();
  fs.cpSync(site, copy, { recursive: true });
  const ownServer = await serveSite(copy);
  const own = `http://127.0.0.1:${ownServer.address().port}/`;
  const { context, page } = await launch(newProfile());
  const caches = () => page.evaluate(() => caches.keys());
  try {
    await open(page, own);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const [before] = await caches();
    // A new build: a changed page script, and a service worker named after it.
    fs.appendFileSync(path.join(copy, "game.js"), '\nwindow.tapfallBuildMark = "new";\n');
    const worker = path.join(copy, "sw.js");
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const BUILD = "[^"]*"/, 'const BUILD = "next"'));
    await open(page, own);
    await waitFor("the new build's cache alone", async () => (await caches()).join() === "tapfall-next");
    assert.notEqual(before, "tapfall-next");
    await open(page, own);
    assert.equal(await page.evaluate(() => window.tapfallBuildMark), "new");
  } finally {
    await context.close();
    ownServer.close();
  }
});

// ?record= records the session; the page's button downloads it, and the headless runner
// replays it to the same end: the coins scene, with the 1000 coins the tap gave.
test("a session recorded in the browser is downloaded and replays in the headless runner", () =>
  withPhone(newProfile(), async ({ page }) => {
    await open(page, address, "?record=phone-session.json");
    await waitForScene(page, "StartMenu");
    // A page cannot close its tab: its start menu offers no quit.
    await waitFor("the start menu without its quit button", async () =>
      (await ask(page, "tapfall_rect", "Canvas/MenuPanel/QuitButton")) === "");
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    await waitForScene(page, "ATE1");
    await tapGift(page);
    await waitFor("the balance of 1000", async () => (await coins(page)) === "1000");
    await saved(page);
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-recording")]);
    assert.equal(download.suggestedFilename(), "phone-session.json");
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-recorded-"));
    try {
      const session = path.join(scratch, "session.json");
      await download.saveAs(session);
      const tree = path.join(scratch, "tree.json");
      const prefs = path.join(scratch, "prefs.json");
      const replay = spawnSync(path.join(root, "build/dev/tapfall-run"), [
        "--input", session, "--data", path.join(scratch, "data"), "--dump-tree", tree, "--dump-prefs", prefs,
      ], { encoding: "utf8", timeout: 120000 });
      assert.equal(replay.status, 0, replay.stderr);
      assert.equal(JSON.parse(fs.readFileSync(tree, "utf8")).scene, "ATE1");
      assert.equal(JSON.parse(fs.readFileSync(prefs, "utf8")).PlayerCoins, 1000);
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  }));

// The game in every browser engine that Debian ships: the same scenarios in Chromium, WebKit and
// Gecko, each through its driver in engines/ behind one small face (open a profile; goto,
// reload, evaluate, touchscreen.tap, screenshot, lines, offline, close). Every page is served
// with probe.js first, which reports each script error, file not loaded, console error and refusal of the
// page's Content-Security-Policy to the server; a scenario fails on any. The scenarios of an
// engine share one browser, in order: the start, the tap into the game, a reload, a
// navigation away and back, the offline visit. Where an engine's driver cannot play one, the
// test is skipped under the reason's name.
//   node --test tests/web/     (after tools/web; pictures go to build/web/screenshots/)
//   TAPFALL_ENGINES=webkit,gecko node --test tests/web/browser.test.mjs    (some engines only)

import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { ask, saved, tapElement, waitFor, waitForScene } from "./phone.mjs";
import { serveSite } from "./serve.mjs";
import { distinctColours } from "./png.mjs";
import * as chromium from "./engines/chromium.mjs";
import * as webkit from "./engines/webkit.mjs";
import * as gecko from "./engines/gecko.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.join(root, "build/web/site");
const pictures = path.join(root, "build/web/screenshots");

const started = (page) =>
  waitFor("the game to start", () => page.evaluate(() => !!(window.tapfallStarted && window.tapfallStarted())), 30000);

async function openGame(page, url) {
  await page.goto(url);
  await started(page);
}

const coins = (page) => ask(page, "tapfall_text", "Canvas/CoinsText");
const sound = (page) => page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : "none"));

// A tap on +100 coins, and the save of the new balance: gives the least balance that a later
// visit must show (the coins scene earns a few more on a timer).
async function earn(page) {
  const least = Number(await coins(page)) + 100;
  await tapElement(page, "Canvas/LockCoinButton");
  await waitFor("100 coins more", async () => Number(await coins(page)) >= least);
  await saved(page);
  return least;
}

// Another site to leave for: another host name, so another site, not only another origin.
function serveElsewhere() {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end("<!doctype html><title>elsewhere</title><p>elsewhere</p>");
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const chosen = (process.env.TAPFALL_ENGINES || "chromium,webkit,gecko").toLowerCase().split(",");
for (const engine of [chromium, webkit, gecko].filter((e) => chosen.includes(e.name.toLowerCase()))) {
  describe(engine.name, () => {
    let server, elsewhere, address, page, profile;
    const problems = () => server.problems.splice(0);

    before(async () => {
      server = await serveSite(site, { probe: true });
      elsewhere = await serveElsewhere();
      address = `http://127.0.0.1:${server.address().port}/`;
      profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-engine-"));
      fs.mkdirSync(pictures, { recursive: true });
      page = await engine.open(profile);
    });

    after(async () => {
      await page?.close();
      server.close();
      elsewhere.close();
      fs.rmSync(profile, { recursive: true, force: true });
    });

    test("the page starts and draws with WebGL, with no script error and under its strict policy", async () => {
      await openGame(page, address);
      await waitForScene(page, "StartMenu");
      assert.equal(await page.evaluate(() => !!window.tapfallProbe), true, "the probe runs first in the page");
      await new Promise((r) => setTimeout(r, 800));
      const picture = await page.screenshot();
      fs.writeFileSync(path.join(pictures, `${engine.name}-StartMenu.png`), picture);
      const colours = distinctColours(picture);
      assert.ok(colours >= 16, `${colours} colours, a blank picture`);
      assert.deepEqual(problems(), []);
      // The policy is there and holds: an inline script is refused, and said to be.
      const ran = await page.evaluate(() => {
        const inline = document.createElement("script");
        inline.textContent = "window.tapfallInlineRan = true";
        document.head.appendChild(inline);
        return window.tapfallInlineRan === true;
      });
      assert.equal(ran, false, "an inline script ran");
      const refusal = (p) => p.includes("Content-Security-Policy refused") && p.includes("script-src");
      await waitFor("the refusal's report", () => server.problems.some(refusal), 5000);
      // An engine may report one refusal more than once (script-src and script-src-elem): let
      // every report of it arrive before the next scenario counts its own.
      await new Promise((r) => setTimeout(r, 1000));
      assert.deepEqual(problems().filter((p) => !refusal(p)), []);
    });

    test("a tap on the start button enters the game, and the sound starts with it", async (t) => {
      // Silent before the tap, whatever the driver's own calls counted as; and whether the
      // tap asked for the sound, whether or not the machine can play it.
      await page.evaluate(async () => {
        const context = window.Module.SDL2.audioContext;
        if (context.state === "running") await context.suspend();
        const resume = context.resume.bind(context);
        context.resume = () => ((window.tapfallSoundAsked = true), resume());
      });
      await tapElement(page, "Canvas/MenuPanel/StartButton");
      await waitForScene(page, "ATE1");
      assert.equal(await page.evaluate(() => window.tapfallSoundAsked), true, "the tap asked for the sound");
      await t.test("the sound runs", async (t) => {
        if (engine.soundNeedsADevice && !fs.existsSync("/proc/asound/cards"))
          return t.skip(`${engine.name} plays no sound on a machine without an audio device`);
        await waitFor("the sound", async () => (await sound(page)) === "running", 5000);
      });
      assert.deepEqual(problems(), []);
    });

    test("coins earned survive a reload", async () => {
      await openGame(page, address + "?scene=ATE1");
      const least = await earn(page);
      await page.reload();
      await started(page);
      await waitForScene(page, "ATE1");
      const balance = Number(await coins(page));
      assert.ok(balance >= least, `${balance} coins after a reload, at least ${least} before`);
      assert.deepEqual(problems(), []);
    });

    // In WebKit the page left behind stays in the back/forward cache: it must hold nothing
    // that keeps the next page's saves from IndexedDB, nor its start.
    test("coins saved after a navigation within the site survive a visit to another site", async () => {
      await openGame(page, address);
      await waitForScene(page, "StartMenu");
      await openGame(page, address + "?scene=ATE1");
      await waitForScene(page, "ATE1");
      const least = await earn(page);
      await page.goto(`http://localhost:${elsewhere.address().port}/`);
      await waitFor("the other site", () => page.evaluate(() => document.title === "elsewhere"));
      await openGame(page, address + "?scene=ATE1");
      await waitForScene(page, "ATE1");
      const balance = Number(await coins(page));
      assert.ok(balance >= least, `${balance} coins on coming back, at least ${least} before`);
      assert.deepEqual(problems(), []);
    });

    test("a second visit plays with the network off, and the start menu knows it", async (t) => {
      if (!page.offline) return t.skip(engine.cannotGoOffline);
      await openGame(page, address);
      await waitFor("the service worker to hold the page", () => page.evaluate(() => navigator.serviceWorker.controller !== null), 20000);
      await page.offline(true);
      try {
        await openGame(page, address);
        await waitForScene(page, "StartMenu");
        await waitFor("the line of no connection", async () => (await page.lines()).includes("0 info No internet connection"), 5000);
        await tapElement(page, "Canvas/MenuPanel/StartButton");
        await waitForScene(page, "ATE1");
      } finally {
        await page.offline(false);
      }
      // Offline, the probe itself is not there to load: only the online pages report.
      problems();
    });
  });
}

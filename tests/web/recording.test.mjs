// Bug reports from a phone: a session recorded in the page, downloaded by its button, replays in
// the headless runner to the same end from the saved files it carries, with no file written by
// hand; the saves moved between phones by the page's export and import; and the page's recording
// button clear of the hub.
//   node --test tests/web/recording.test.mjs     (after tools/web and the dev build)

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ask, open, tapElement, tapGift, waitFor, waitForScene, withPhone } from "./phone.mjs";
import { serveSite } from "./serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.join(root, "build/web/site");
const runner = path.join(root, "build/dev/tapfall-run");

let server;
let address;
const scratch = [];

before(async () => {
  server = await serveSite(site);
  address = `http://127.0.0.1:${server.address().port}/`;
});

after(() => {
  server.close();
  for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
});

function newFolder(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `tapfall-${name}-`));
  scratch.push(dir);
  return dir;
}

const coins = (page) => ask(page, "tapfall_text", "Canvas/CoinsText");

async function saved(page) {
  await page.waitForFunction(() => window.Module.tapfallSaved(), null, { timeout: 10000 });
}

test("a session recorded on a phone with coins of its own replays headless to the same end from the recording alone", () =>
  withPhone(newFolder("profile"), async ({ page }) => {
    // A phone that has played before: 1000 coins in its store.
    await open(page, address);
    await waitForScene(page, "StartMenu");
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    await waitForScene(page, "ATE1");
    await tapGift(page);
    await waitFor("the balance of 1000", async () => (await coins(page)) === "1000");
    await saved(page);

    // The session of the bug report, from those coins: 100 of them paid.
    await open(page, address, "?record=report.json");
    await waitForScene(page, "StartMenu");
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    await waitForScene(page, "ATE1");
    await waitFor("the balance of 1000", async () => (await coins(page)) === "1000");
    await tapElement(page, "Canvas/Pay100Button");
    await waitFor("the balance of 900", async () => (await coins(page)) === "900");
    await saved(page);
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-recording")]);
    assert.equal(download.suggestedFilename(), "report.json");

    const files = newFolder("report");
    const report = path.join(files, "report.json");
    await download.saveAs(report);
    const start = JSON.parse(fs.readFileSync(report, "utf8"))[0].start;
    assert.equal(start.store.PlayerCoins, 1000);

    // Replayed on an empty data folder: the recording's own store is where it starts.
    const tree = path.join(files, "tree.json");
    const prefs = path.join(files, "prefs.json");
    const replay = spawnSync(runner, [
      "--input", report, "--data", path.join(files, "data"), "--dump-tree", tree, "--dump-prefs", prefs,
    ], { encoding: "utf8", timeout: 120000 });
    assert.equal(replay.status, 0, replay.stderr);
    // The page plays the same content folder as the runner.
    assert.doesNotMatch(replay.stderr, /other content/);
    assert.equal(JSON.parse(fs.readFileSync(tree, "utf8")).scene, "ATE1");
    assert.equal(JSON.parse(fs.readFileSync(prefs, "utf8")).PlayerCoins, 900);
  }));

test("the saves of one phone move to another by an export and an import, and a wrong import is refused", async () => {
  const exported = await withPhone(newFolder("profile"), async ({ page }) => {
    await open(page, address);
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    await waitForScene(page, "ATE1");
    await tapGift(page);
    await waitFor("the balance of 1000", async () => (await coins(page)) === "1000");
    await saved(page);
    return page.evaluate(() => window.Module.tapfallExportSaves());
  });
  const doc = JSON.parse(exported);
  assert.equal(doc.store.PlayerCoins, 1000);

  await withPhone(newFolder("profile"), async ({ page }) => {
    await open(page, address);
    const refusals = [
      ["not JSON", "{", /not valid JSON/],
      ["a store entry the store cannot keep", JSON.stringify({ store: { PlayerCoins: [1000] } }), /"store": entry "PlayerCoins"/],
      ["no store", JSON.stringify({ save: null }), /expected \{"store"/],
      ["a save file that is none", JSON.stringify({ store: {}, save: "AAEAAAD/////" }), /"save": not an arcade save file/],
      ["an unknown member", JSON.stringify({ ...doc, path: "../../etc" }), /"path": unknown key/],
      ["too long", JSON.stringify({ store: { Note: "x".repeat(1 << 20) } }), /more than the/],
    ];
    for (const [what, text, said] of refusals)
      assert.match(await page.evaluate((t) => window.Module.tapfallImportSaves(t), text), said, what);
    // Nothing was written: the new phone's game still starts from nothing.
    await open(page, address);
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    await waitForScene(page, "ATE1");
    assert.equal(await coins(page), "0");

    // The export taken: the page reloads with the first phone's coins, and keeps them.
    await Promise.all([
      page.waitForEvent("load"),
      page.evaluate((t) => window.Module.tapfallImportSaves(t), exported).catch(() => ""),
    ]);
    for (let visit = 0; visit < 2; visit++) {
      await open(page, address);
      await tapElement(page, "Canvas/MenuPanel/StartButton");
      await waitForScene(page, "ATE1");
      await waitFor("the imported balance of 1000", async () => (await coins(page)) === "1000");
      await saved(page);
    }
    assert.equal(await page.evaluate(() => window.Module.tapfallExportSaves()), exported);
  });
});

// Where a UI element lies on the page, in CSS pixels (the game's screen points have y up).
async function pageRect(page, objectPath) {
  const [x, y, w, h, screenWidth, screenHeight] = (await ask(page, "tapfall_screen_rect", objectPath)).split(" ").map(Number);
  const box = await page.locator("#canvas").boundingBox();
  const sx = box.width / screenWidth, sy = box.height / screenHeight;
  return { x: box.x + x * sx, y: box.y + (screenHeight - y - h) * sy, width: w * sx, height: h * sy };
}

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test("the recording's button covers neither the hub's title nor any of its buttons", () =>
  withPhone(newFolder("profile"), async ({ page }) => {
    await open(page, address, "?record=report.json");
    await tapElement(page, "Canvas/MenuPanel/StartButton");
    await waitForScene(page, "ATE1");
    await waitFor("the hub's title", async () => (await ask(page, "tapfall_screen_rect", "Canvas/Title")) !== "");
    const button = await page.locator("#save-recording").boundingBox();
    assert.ok(button && button.width > 0, "the button is shown");
    // Every element the hub shows on its canvas: its title, its buttons, its captions.
    const scene = JSON.parse(fs.readFileSync(path.join(root, "content/scenes/ATE1.json"), "utf8"));
    const canvas = scene.objects.find((o) => o.name === "Canvas");
    let shown = 0;
    for (const child of canvas.children) {
      const objectPath = `Canvas/${child.name}`;
      if ((await ask(page, "tapfall_screen_rect", objectPath)) === "") continue; // hidden
      const rect = await pageRect(page, objectPath);
      const box = await page.locator("#canvas").boundingBox();
      if (rect.width >= box.width && rect.height >= box.height) continue; // the backdrop
      shown++;
      assert.ok(!overlap(button, rect), `the button covers ${objectPath}`);
    }
    assert.ok(shown > 10, `only ${shown} elements of the hub were looked at`);
  }));

// Thumb-sized and readable on a small phone: every scene on a 360 × 800 CSS-pixel phone at a
// pixel ratio of 3 (a 1080 × 2400 screen), played for a moment by the runner for node
// (build/web/node/tapfall-run.js, the game the page runs, files straight from the disk) and
// measured from its tree dump: every text at least 12 CSS pixels and every button at least 44
// tall. Every element is measured where it is laid out, shown or not, so the panels that a scene
// opens later (settings, shop, goals, loading screens) count as well as what shows at once. On
// a phone turned on its side (844 × 390) every scene asks the player to turn it upright, in
// text as large.
//   node --test tests/web/     (after tools/web)
//
// The dump and not the page: the rectangles and font sizes are the game's own numbers, the same
// in the browser (the runners' test shows the dumps equal), and a run takes a second where a
// browser takes many; the page's own scaling to CSS pixels is the pixel ratio, which is fixed.

import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const runner = path.join(root, "build/web/node/tapfall-run.js");
const scenes = JSON.parse(fs.readFileSync(path.join(root, "content/scenes.json"))).scenes;
const ratio = 3;
const smallestText = 12;
const smallestButton = 44;

// The tree dump of `scene` after a few frames on a screen of `width` × `height` CSS pixels.
function dump(scene, width, height) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-sizes-"));
  try {
    const tree = path.join(scratch, "tree.json");
    const done = spawnSync(process.execPath, [
      runner, "--scene", scene, "--frames", "5", "--now", "2026-03-01 09:00:00",
      "--data", path.join(scratch, "data"), "--screen", `${width * ratio}x${height * ratio}`,
      "--dump-tree", tree,
    ], { encoding: "utf8", timeout: 120000 });
    assert.equal(done.status, 0, done.stderr);
    return JSON.parse(fs.readFileSync(tree, "utf8"));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

const component = (o, cls) => (o.details || []).find((d) => d.class === cls);

// The canvas's scale on a screen: the 1080 × 1920 canvas fitted into it.
const scaleOn = (width, height) => Math.min((width * ratio) / 1080, (height * ratio) / 1920);

// What the player reads and taps on that screen, in CSS pixels.
function measure(tree, width, height) {
  const scale = scaleOn(width, height);
  const texts = [];
  const buttons = [];
  for (const o of tree.objects) {
    const label = component(o, "TextLabel");
    if (label && label.fields.text.trim() !== "")
      texts.push({ path: o.path, px: (label.fields.fontSize * scale) / ratio });
    if (component(o, "Button") && o.rect) buttons.push({ path: o.path, px: o.rect[3] / ratio });
  }
  const smallest = (list) => list.reduce((a, b) => (b.px < a.px ? b : a), { px: Infinity });
  return { texts, buttons, text: smallest(texts), button: smallest(buttons) };
}
const list = (items) => items.map((i) => `${i.path} ${i.px.toFixed(1)} px`).join(", ");

for (const scene of scenes) {
  test(`${scene}: texts and buttons are large enough on a 360-wide phone`, () => {
    const m = measure(dump(scene, 360, 800), 360, 800);
    const small = m.texts.filter((t) => t.px < smallestText);
    const short = m.buttons.filter((b) => b.px < smallestButton);
    assert.deepEqual(small, [], `texts under ${smallestText} px: ${list(small)}`);
    assert.deepEqual(short, [], `buttons under ${smallestButton} px tall: ${list(short)}`);
  });

  test(`${scene}: a phone on its side is asked to turn upright`, () => {
    const hint = (tree) => {
      const all = tree.objects;
      const holders = all.filter((o) => component(o, "TurnUpright"));
      assert.equal(holders.length, 1, "one upright hint");
      return all.find((o) => o.path === `${holders[0].path}/Overlay`);
    };
    assert.equal(hint(dump(scene, 360, 800)).activeInHierarchy, false, "shown on an upright phone");
    const tree = dump(scene, 844, 390);
    const overlay = hint(tree);
    assert.ok(overlay.activeInHierarchy, "not shown on a phone on its side");
    // It fills the screen and is the last thing drawn, so nothing shows or takes a tap past it.
    assert.deepEqual(overlay.rect.map(Math.round), [0, 0, 844 * ratio, 390 * ratio]);
    const last = tree.objects.filter((o) => o.activeInHierarchy && o.rect).at(-1);
    assert.ok(last.path.startsWith(overlay.path), `${last.path} is drawn over the hint`);
    const inside = tree.objects.filter((o) => o.path.startsWith(overlay.path));
    const m = measure({ objects: inside }, 844, 390);
    assert.ok(m.text.px >= smallestText, `the hint's text is ${m.text.px.toFixed(1)} px`);
  });
}

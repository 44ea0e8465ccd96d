// The headless runner compiled for node (build/web/node/tapfall-run.js, files straight from the disk)
// against the native one (build/dev/tapfall-run): the same scenario of every scene gives the
// same exit status, log, store dump and object-tree dump, byte for byte.
//   node --test tests/web/     (after tools/web and the dev build)

import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const native = [path.join(root, "build/dev/tapfall-run")];
const browser = [process.execPath, path.join(root, "build/web/node/tapfall-run.js")];

// Each scene's scenario: a few seconds of its own input, a second run on the same data folder
// where what the first saved matters.
const scenarios = {
  StartMenu: { seconds: 10, input: JSON.parse(fs.readFileSync(path.join(root, "tools/demo-input.json"))) },
  ATE1: {
    seconds: 6,
    input: [
      { frame: 20, click: "Canvas/Add1000Button" },
      { frame: 60, click: "Canvas/Pay500Button" },
      { frame: 100, tap: [292, 1344] },
      { frame: 140, click: "Canvas/Pay10000Button" },
    ],
    again: true,
  },
  NextScene: { seconds: 4, input: [{ frame: 30, tap: [540, 960] }] },
  TapSandbox: { seconds: 6, input: [{ frame: 30, tap: [540, 960] }, { frame: 90, tap: [300, 700] }] },
  ProximitySandbox: {
    seconds: 6,
    input: [{ frame: 20, down: [540, 700] }, { frame: 40, move: [700, 900] }, { frame: 60, up: [700, 900] }],
  },
  ContactSandbox: {
    seconds: 6,
    input: [{ frame: 10, axis: { Horizontal: 1 } }, { frame: 120, axis: { Horizontal: 0, Vertical: 1 } }],
  },
  SignIn: { seconds: 4, input: [{ frame: 30, tap: [540, 960] }], again: true },
  Arcade: { seconds: 20, input: [{ frame: 5, tap: [800, 960] }, { frame: 600, tap: [280, 960] }], again: true },
};
// Something else than a file where each saved file should be: said to be unreadable and left
// where it is, launch after launch, never set aside as a damaged file.
const inTheWay = [
  { what: "a folder", said: "not a regular file", put: (file) => fs.mkdirSync(file) },
  { what: "a link", said: "a symbolic link", put: (file) => fs.symlinkSync("kept-elsewhere", file) },
];
const savedFiles = ["GameInfo.dat", "preferences.json"];

// One run of a runner in a scratch folder: status, standard output and error, and the dumps.
function run(runner, scene, scenario, data, scratch) {
  const input = path.join(scratch, "input.json");
  fs.writeFileSync(input, JSON.stringify(scenario.input));
  const prefs = path.join(scratch, "prefs.json");
  const tree = path.join(scratch, "tree.json");
  const args = [
    ...runner.slice(1),
    "--scene", scene, "--seconds", String(scenario.seconds), "--seed", "7",
    "--now", "2026-03-01 09:00:00", "--data", data, "--input", input,
    "--dump-prefs", prefs, "--dump-tree", tree,
  ];
  const done = spawnSync(runner[0], args, { encoding: "utf8", timeout: 120000 });
  const read = (f) => (fs.existsSync(f) ? fs.readFileSync(f, "utf8") : null);
  // The log names the data folder, which is each runner's own.
  const logged = (text) => text.split(data).join("DATA");
  return { status: done.status, out: logged(done.stdout), err: logged(done.stderr), prefs: read(prefs), tree: read(tree) };
}

// Both runners on a data folder of their own, launched once or twice; returns their results.
function compare(scene, scenario) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-runners-"));
  try {
    const results = [native, browser].map((runner, i) => {
      const data = path.join(scratch, `data-${i}`);
      if (scenario.prepare) scenario.prepare(data);
      const first = run(runner, scene, scenario, data, scratch);
      const launches = scenario.again ? [first, run(runner, scene, scenario, data, scratch)] : [first];
      return { launches, files: fs.readdirSync(data).sort() };
    });
    results[0].launches.forEach((expected, launch) => {
      const got = results[1].launches[launch];
      assert.equal(expected.status, 0, expected.err);
      for (const what of ["status", "out", "err", "prefs", "tree"])
        assert.equal(got[what], expected[what], `${scene}, launch ${launch + 1}: ${what}`);
    });
    assert.deepEqual(results[1].files, results[0].files, `${scene}: the data folder`);
    return results[0];
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

for (const [scene, scenario] of Object.entries(scenarios))
  test(`${scene}: the runner for node plays as the native one`, () => compare(scene, scenario));

for (const { what, said, put } of inTheWay)
  test(`${what} in the place of a saved file is left standing by both runners`, () => {
    const scenario = {
      seconds: 4,
      input: [{ frame: 5, tap: [800, 960] }],
      again: true,
      prepare: (data) => {
        fs.mkdirSync(data);
        for (const name of savedFiles) put(path.join(data, name));
      },
    };
    const { launches, files } = compare("Arcade", scenario);
    assert.deepEqual(files, savedFiles);
    for (const { out } of launches)
      for (const name of savedFiles) assert.ok(out.includes(`"DATA/${name}" cannot be read (${said})`), out);
  });

// A session recorded in the desktop player, which tools/record-replay leaves behind, replays in
// the runner for node as in the native one: the same log and dumps, and the same saved files.
const recording = path.join(root, "build/dev/record-replay/session.json");
test(
  "a session recorded in the desktop player replays in the runner for node as in the native one",
  { skip: !fs.existsSync(recording) && "no recording here: tools/record-replay makes one" },
  () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-replays-"));
    try {
      const [expected, got] = [native, browser].map((runner, i) => {
        const data = path.join(scratch, `data-${i}`);
        const tree = path.join(scratch, `tree-${i}.json`);
        const prefs = path.join(scratch, `prefs-${i}.json`);
        const args = [...runner.slice(1), "--input", recording, "--data", data,
          "--dump-prefs", prefs, "--dump-tree", tree];
        const done = spawnSync(runner[0], args, { encoding: "utf8", timeout: 120000 });
        const saved = Object.fromEntries(
          fs.readdirSync(data).sort().map((name) => [name, fs.readFileSync(path.join(data, name)).toString("base64")]));
        return { status: done.status, out: done.stdout, err: done.stderr, saved,
          prefs: fs.readFileSync(prefs, "utf8"), tree: fs.readFileSync(tree, "utf8") };
      });
      assert.equal(expected.status, 0, expected.err);
      assert.ok(Object.keys(expected.saved).includes("GameInfo.dat"), "the session played the arcade");
      for (const what of ["status", "out", "err", "prefs", "tree"])
        assert.equal(got[what], expected[what], what);
      assert.deepEqual(got.saved, expected.saved, "the data folder");
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  },
);

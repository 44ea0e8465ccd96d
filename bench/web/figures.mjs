// The browser build's figures (docs/performance.md), on the build of tools/web and the desktop
// player of the dev build:
//   download    everything a first visit downloads, each file gzip-compressed
//   first_frame from the navigation to the first frame drawn, headless Chromium with
//               SwiftShader over 127.0.0.1, a fresh profile each time (median of 5)
//   frame       each scene's mean frame work in the browser (the game's step and drawing,
//               without the wait for the next animation frame), and the busiest one's against
//               the desktop player's frame under Xvfb in the same run; and the same scene's
//               game step alone, the runner for node against the native runner
//   node bench/web/figures.mjs
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { ask, open, waitFor, withPhone } from "../../tests/web/phone.mjs";
import { serveSite } from "../../tests/web/serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.join(root, "build/web/site");
const scenes = JSON.parse(fs.readFileSync(path.join(root, "content/scenes.json"), "utf8")).scenes;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function downloadBytes() {
  let bytes = 0;
  for (const name of fs.readdirSync(site))
    bytes += zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
  return bytes;
}

async function onFreshPhone(run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-figures-"));
  try {
    return await withPhone(profile, ({ page }) => run(page));
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function firstFrameMs(address) {
  return onFreshPhone(async (page) => {
    await page.goto(address);
    await page.waitForFunction(() => window.tapfallFirstFrameMs !== undefined, null, { timeout: 30000 });
    return page.evaluate(() => window.tapfallFirstFrameMs);
  });
}

// The mean work of 300 frames of a scene, after its first second.
async function browserFrameMs(address, scene) {
  return onFreshPhone(async (page) => {
    await open(page, address, `?scene=${scene}`);
    const frames = async () => Number((await ask(page, "tapfall_frame_ms")).split(" ")[1]);
    await waitFor("the first second", async () => (await frames()) >= 60, 30000);
    const [mean0, n0] = (await ask(page, "tapfall_frame_ms")).split(" ").map(Number);
    await waitFor("300 frames", async () => (await frames()) >= n0 + 300, 60000);
    const [mean1, n1] = (await ask(page, "tapfall_frame_ms")).split(" ").map(Number);
    return (mean1 * n1 - mean0 * n0) / (n1 - n0);
  });
}

// The desktop player's frame in a scene: the wall time of 660 frames less that of 60, over
// 600, with a fixed frame time so that it runs as fast as it can.
function nativeFrameMs(scene) {
  const player = path.join(root, "build/dev/tapfall");
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-figures-"));
  const time = (frames) => {
    const start = process.hrtime.bigint();
    const done = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", player, "--scene", scene,
      "--data", data, "--window", "390x844", "--dt", "0.0166667", "--frames", String(frames)], {
      env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: "1" },
    });
    if (done.status !== 0) throw new Error(`the desktop player failed: ${done.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  try {
    return (median([1, 2, 3].map(() => time(660))) - median([1, 2, 3].map(() => time(60)))) / 600;
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The headless runner's step of a scene, wasm under node against native: 3660 frames less 60.
function runnerStepMs(command, scene) {
  const time = (frames) => {
    const start = process.hrtime.bigint();
    const done = spawnSync(command[0], [...command.slice(1), "--scene", scene, "--frames", String(frames)]);
    if (done.status !== 0) throw new Error(`the runner failed: ${done.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  return (median([1, 2, 3].map(() => time(3660))) - median([1, 2, 3].map(() => time(60)))) / 3600;
}

const server = await serveSite(site);
const address = `http://127.0.0.1:${server.address().port}/`;
try {
  console.log(`download      ${(downloadBytes() / 1e6).toFixed(3)} MB gzip-compressed`);
  const firsts = [];
  for (let i = 0; i < 5; i++) firsts.push(await firstFrameMs(address));
  console.log(`first_frame   ${median(firsts).toFixed(0)} ms (${firsts.map((t) => t.toFixed(0)).join(", ")})`);
  const frames = {};
  for (const scene of scenes) {
    frames[scene] = await browserFrameMs(address, scene);
    console.log(`frame         ${scene}: ${frames[scene].toFixed(2)} ms in the browser`);
  }
  const busiest = Object.keys(frames).reduce((a, b) => (frames[a] >= frames[b] ? a : b));
  const native = nativeFrameMs(busiest);
  console.log(`frame         ${busiest}: ${frames[busiest].toFixed(2)} ms in the browser, ` +
    `${native.toFixed(2)} ms in the desktop player: ${(frames[busiest] / native).toFixed(2)}x`);
  const wasm = runnerStepMs([process.execPath, path.join(root, "build/web/node/tapfall-run.js")], busiest);
  const step = runnerStepMs([path.join(root, "build/dev/tapfall-run")], busiest);
  console.log(`step          ${busiest}: ${wasm.toFixed(3)} ms in WebAssembly (node), ` +
    `${step.toFixed(3)} ms native: ${(wasm / step).toFixed(2)}x`);
} finally {
  server.close();
}

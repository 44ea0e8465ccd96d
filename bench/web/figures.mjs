// The browser build's figures (docs/performance.md), on the build of tools/web and the desktop
// player and runner of the dev build:
//   download    everything a first visit downloads, as tools/play --web serves it to Chromium
//               (node bench/web/sizes.mjs gives it part by part)
//   first_frame from the navigation to the first frame drawn, headless Chromium with
//               SwiftShader over 127.0.0.1, a fresh profile each time (median of 5); and the
//               same on the slow phone network that Chromium emulates (1.6 Mbps down, 750 kbps
//               up, 150 ms round trip: Lighthouse's mobile network; median of 3)
//   frame       each scene's mean frame work in the browser (the game's step and drawing,
//               without the wait for the next animation frame), and the busiest one's against
//               the desktop player's frame under Xvfb in the same run (the game's step alone,
//               WebAssembly against native: bench/web/step-ratio.mjs)
//   node bench/web/figures.mjs [--network-only] [SITE]     (SITE: build/web/site)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ask, open, waitFor, withPhone } from "../../tests/web/phone.mjs";
import { serveSite } from "../../tests/web/serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.resolve(process.argv.slice(2).find((a) => !a.startsWith("--")) || path.join(root, "build/web/site"));
const scenes = JSON.parse(fs.readFileSync(path.join(root, "content/scenes.json"), "utf8")).scenes;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const slowNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

async function onFreshPhone(run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-figures-"));
  try {
    return await withPhone(profile, ({ page }) => run(page));
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The first frame, and the bytes that came over the network for it, by content coding.
async function firstFrame(address, network) {
  return onFreshPhone(async (page) => {
    const bytes = {};
    if (network) {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", network);
    }
    page.on("response", async (r) => {
      const coding = (await r.allHeaders())["content-encoding"] || "none";
      const sizes = await r.request().sizes().catch(() => null);
      if (sizes) bytes[coding] = (bytes[coding] || 0) + sizes.responseBodySize + sizes.responseHeadersSize;
    });
    await page.goto(address);
    await page.waitForFunction(() => window.tapfallFirstFrameMs !== undefined, null, { timeout: 120000 });
    return { ms: await page.evaluate(() => window.tapfallFirstFrameMs), bytes };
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

const networkOnly = process.argv.includes("--network-only");
const server = await serveSite(site);
const address = `http://127.0.0.1:${server.address().port}/`;
try {
  for (const [what, network, runs] of [["first_frame", null, 5], ["first_frame", slowNetwork, 3]]) {
    const firsts = [];
    for (let i = 0; i < runs; i++) firsts.push(await firstFrame(address, network));
    const times = firsts.map((f) => f.ms);
    const middle = firsts.find((f) => f.ms === median(times));
    if (!network) {
      const total = Object.values(middle.bytes).reduce((a, b) => a + b, 0);
      const codings = Object.entries(middle.bytes).map(([c, b]) => `${(b / 1e3).toFixed(0)} kB ${c}`).join(", ");
      console.log(`download      ${(total / 1e6).toFixed(3)} MB as served to the first frame (${codings})`);
    }
    console.log(`${what}   ${median(times).toFixed(0)} ms${network ? " on the slow network" : ""} ` +
      `(${times.map((t) => t.toFixed(0)).join(", ")})`);
  }
  if (!networkOnly) {
    const frames = {};
    for (const scene of scenes) {
      frames[scene] = await browserFrameMs(address, scene);
      console.log(`frame         ${scene}: ${frames[scene].toFixed(2)} ms in the browser`);
    }
    const busiest = Object.keys(frames).reduce((a, b) => (frames[a] >= frames[b] ? a : b));
    const native = nativeFrameMs(busiest);
    console.log(`frame         ${busiest}: ${frames[busiest].toFixed(2)} ms in the browser, ` +
      `${native.toFixed(2)} ms in the desktop player: ${(frames[busiest] / native).toFixed(2)}x`);
  }
} finally {
  server.close();
}

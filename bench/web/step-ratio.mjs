// The game's step in WebAssembly against native: the headless runner for node
// (build/web/node/tapfall-run.js, or the one given) and the native runner (build/dev/tapfall-run)
// play the same scenes, the arcade and a scene of 10,000 objects each turned about its vertical
// axis by its AutoRotate; each step is the wall time of N + 60 frames less that of 60, over N
// (medians of 5; N is 36,000 in the arcade, whose step is short, 3,600 in the other), so
// loading and start-up are left out.
//   node bench/web/step-ratio.mjs [NODE_RUNNER.js [NATIVE_RUNNER]]   (another build's, to compare)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const nodeRunner = path.resolve(process.argv[2] || path.join(root, "build/web/node/tapfall-run.js"));
const nativeRunner = path.resolve(process.argv[3] || path.join(root, "build/dev/tapfall-run"));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function stepMs(command, args, frames) {
  const time = (frames) => {
    const start = process.hrtime.bigint();
    const done = spawnSync(command[0], [...command.slice(1), ...args, "--frames", String(frames)]);
    if (done.status !== 0) throw new Error(`the runner failed: ${done.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const runs = [1, 2, 3, 4, 5];
  return (median(runs.map(() => time(frames + 60))) - median(runs.map(() => time(60)))) / frames;
}

// A content folder of one scene: 10,000 objects, each turned at 30 degrees a second.
function turningContent() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-turning-"));
  fs.mkdirSync(path.join(folder, "scenes"));
  fs.writeFileSync(path.join(folder, "scenes.json"), '{"scenes": ["Turning"]}\n');
  const objects = Array.from({ length: 10000 }, (_, i) => ({
    name: `Turning${i}`,
    components: [{ class: "AutoRotate", rotationSpeed: 30 }],
  }));
  fs.writeFileSync(path.join(folder, "scenes/Turning.json"), JSON.stringify({ objects }));
  return folder;
}

const turning = turningContent();
try {
  for (const [what, args, frames] of [
    ["Arcade", ["--scene", "Arcade"], 36000],
    ["10,000 turning objects", ["--content", turning, "--scene", "Turning"], 3600],
  ]) {
    const wasm = stepMs([process.execPath, nodeRunner], args, frames);
    const native = stepMs([nativeRunner], args, frames);
    console.log(`step  ${what}: ${wasm.toFixed(4)} ms in WebAssembly (node), ${native.toFixed(4)} ms native: ` +
      `${(wasm / native).toFixed(2)}x`);
  }
} finally {
  fs.rmSync(turning, { recursive: true, force: true });
}

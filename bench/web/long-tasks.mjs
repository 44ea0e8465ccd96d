// The page's long tasks at start-up, as the page itself counts them (a `longtask` observer),
// with Chromium slowing the CPU four times, as Lighthouse's mobile defaults have it (Lighthouse
// simulates the slower CPU instead, scaling the tasks as they ran: on a loaded machine its
// blocking time moves more than a change of a few tens of milliseconds). Prints, for each
// load of the page on a fresh profile, the time over 50 ms of each task summed, and each task
// as DURATION@START in milliseconds.
//   node bench/web/long-tasks.mjs [LOADS [SITE]]     (3 loads; SITE: build/web/site)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, open } from "../../tests/web/phone.mjs";
import { serveSite } from "../../tests/web/serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const loads = Number(process.argv[2] || 3);
const server = await serveSite(path.resolve(process.argv[3] || path.join(root, "build/web/site")));
try {
  for (let i = 0; i < loads; i++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-long-tasks-"));
    const { context, page } = await launch(profile);
    try {
      await page.addInitScript(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.longTasks.push([Math.round(e.duration), Math.round(e.startTime)]);
        }).observe({ type: "longtask", buffered: true });
      });
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      await open(page, `http://127.0.0.1:${server.address().port}/`);
      await page.waitForTimeout(1500); // the first frames after the start
      const tasks = await page.evaluate(() => window.longTasks);
      const blocking = tasks.reduce((sum, [duration]) => sum + Math.max(0, duration - 50), 0);
      console.log(`load ${i + 1}: blocking ${blocking} ms; tasks ${tasks.map(([d, s]) => `${d}@${s}`).join(" ")}`);
    } finally {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.close();
}

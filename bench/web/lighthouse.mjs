// Lighthouse's four scores for the page as tools/play --web serves it (the build of tools/web),
// with Lighthouse's mobile defaults: a phone's screen, a slow 4G network and a CPU four times
// slower, simulated; on Debian's Chromium (headless, WebGL drawn by SwiftShader). Prints the
// scores, the figures behind the performance score and what Lighthouse would have done better.
//   node bench/web/lighthouse.mjs [RUNS [SITE]]     (3 runs, the median by performance shown;
//                                                   SITE: build/web/site)
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serveSite } from "../../tests/web/serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const runs = Number(process.argv[2] || 3);
const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
// Chromium's sandbox needs a user other than root.
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  ...(process.getuid() === 0 ? ["--no-sandbox"] : [])];

// One run into a report file (Chromium's crash handler outlives the run and would hold a pipe
// open, so the output goes to files), while this process serves the page.
async function lighthouse(address) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-lighthouse-"));
  try {
    const log = fs.openSync(path.join(folder, "log"), "w");
    const run = spawn(path.join(root, "node_modules/.bin/lighthouse"), [address, `--chrome-path=${chromium}`,
      `--chrome-flags=${flags.join(" ")}`, "--output=json", `--output-path=${path.join(folder, "report.json")}`,
      "--only-categories=performance,accessibility,best-practices,seo"], { stdio: ["ignore", log, log] });
    const status = await new Promise((resolve) => run.on("exit", resolve));
    fs.closeSync(log);
    if (status !== 0) throw new Error(`lighthouse failed: ${fs.readFileSync(path.join(folder, "log"), "utf8").slice(-2000)}`);
    return JSON.parse(fs.readFileSync(path.join(folder, "report.json"), "utf8"));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const server = await serveSite(path.resolve(process.argv[3] || path.join(root, "build/web/site")));
try {
  const reports = [];
  for (let i = 0; i < runs; i++) reports.push(await lighthouse(`http://127.0.0.1:${server.address().port}/`));
  const performance = (r) => r.categories.performance.score;
  const report = [...reports].sort((a, b) => performance(a) - performance(b))[Math.floor(runs / 2)];
  const score = (id) => Math.round(report.categories[id].score * 100);
  console.log(`performance ${score("performance")}, accessibility ${score("accessibility")}, ` +
    `best practices ${score("best-practices")}, SEO ${score("seo")}` +
    ` (performance in ${runs} runs: ${reports.map((r) => Math.round(performance(r) * 100)).join(", ")})`);
  for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index",
    "cumulative-layout-shift", "total-byte-weight", "bootup-time", "mainthread-work-breakdown"])
    console.log(`  ${report.audits[id].title}: ${report.audits[id].displayValue}`);
  // What is left to do: every audit that did not pass, with what it would save.
  for (const [id, category] of Object.entries(report.categories))
    for (const ref of category.auditRefs) {
      const audit = report.audits[ref.id];
      if (audit.score === null || audit.score >= 0.9 || ref.weight === 0 && id !== "performance") continue;
      if (audit.scoreDisplayMode === "informative" || audit.scoreDisplayMode === "manual") continue;
      console.log(`  not passed (${id}): ${audit.title}${audit.displayValue ? ": " + audit.displayValue : ""}`);
    }
} finally {
  server.close();
}

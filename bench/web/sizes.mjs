// What a first visit downloads, part by part, on the build of tools/web: each file as served
// (its brotli copy, its gzip copy, as it is), the WebAssembly's sections and where its code
// comes from (by the names of tools/web's symbol map), its largest functions, and the data
// file's parts (the scenes and templates, the sounds, the sprites, the font).
//   node bench/web/sizes.mjs [SITE]     (SITE: build/web/site)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const symbols = path.join(site, "../tapfall.symbols");

const brotli = (bytes) =>
  zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24 },
  }).length;
const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kb = (n) => (n / 1000).toFixed(1).padStart(8);
const row = (name, raw, br, gz) => console.log(`${name.padEnd(34)} ${kb(raw)} ${kb(br)}${gz === undefined ? "" : kb(gz)}`);

// The files a first visit fetches: the service worker's list, which holds every file.
const worker = fs.readFileSync(path.join(site, "sw.js"), "utf8");
const files = ["sw.js", ...JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]).filter((f) => f !== "./")];

function served(name) {
  const file = path.join(site, name);
  const size = (suffix) => (fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size : fs.statSync(file).size);
  return { raw: fs.statSync(file).size, br: size(".br"), gz: size(".gz") };
}

console.log(`${"file, as served (kB)".padEnd(34)} ${"as is".padStart(8)} ${"brotli".padStart(8)} ${"gzip".padStart(8)}`);
const total = { raw: 0, br: 0, gz: 0 };
for (const name of files) {
  const s = served(name);
  row(name, s.raw, s.br, s.gz);
  for (const k of Object.keys(total)) total[k] += s[k];
}
row("first visit", total.raw, total.br, total.gz);

// The WebAssembly's sections, and each function's body.
function leb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (b < 0x80) return [value, at];
  }
}
const sectionNames = ["custom", "type", "import", "function", "table", "memory", "global", "export", "start", "element", "code", "data", "data count", "tag"];
const wasm = fs.readFileSync(path.join(site, "tapfall.wasm"));
const sections = [];
const bodies = [];
let imported = 0;
for (let at = 8; at < wasm.length; ) {
  const id = wasm[at];
  const [size, start] = leb(wasm, at + 1);
  sections.push({ name: sectionNames[id] || String(id), bytes: wasm.subarray(start, start + size) });
  if (id === 2) {
    // Imports: only the count of functions matters, for the numbering of the bodies.
    let [count, p] = leb(wasm, start);
    for (; count > 0; count--) {
      for (let s = 0; s < 2; s++) {
        const [n, q] = leb(wasm, p);
        p = q + n;
      }
      const kind = wasm[p++];
      if (kind === 0) [, p] = leb(wasm, p), imported++;
      else if (kind === 1) {
        let flags;
        [flags, p] = leb(wasm, p + 1);
        [, p] = leb(wasm, p);
        if (flags & 1) [, p] = leb(wasm, p);
      } else if (kind === 2) {
        let flags;
        [flags, p] = leb(wasm, p);
        [, p] = leb(wasm, p);
        if (flags & 1) [, p] = leb(wasm, p);
      } else if (kind === 3) p += 2;
      else if (kind === 4) [, p] = leb(wasm, p + 1);
    }
  }
  if (id === 10) {
    let [count, p] = leb(wasm, start);
    for (; count > 0; count--) {
      const [n, q] = leb(wasm, p);
      bodies.push(wasm.subarray(q, q + n));
      p = q + n;
    }
  }
  at = start + size;
}
console.log(`\n${"WebAssembly section (kB)".padEnd(34)} ${"as is".padStart(8)} ${"brotli".padStart(8)}`);
for (const s of sections.filter((s) => s.bytes.length > 1000)) row(s.name, s.bytes.length, brotli(s.bytes));

// Where the code comes from, by the functions' names (demangled, as the map gives them).
const origins = [
  ["the game: std::function pieces", (n) => /^std::__2::__function::.*tapfall/.test(n)],
  ["the game", (n) => /tapfall::/.test(n)],
  ["Bullet", (n) => /\bbt[A-Z]|^gDebugDraw|^InplaceSolverIslandCallback/.test(n)],
  ["Box2D", (n) => /\bb2[A-Z]/.test(n)],
  ["nlohmann-json", (n) => /nlohmann::/.test(n)],
  ["SDL2", (n) => /SDL|^Emscripten_|^Blit|^[A-Z]+_[A-Z][a-z]\w*$/.test(n)],
  ["stb (images, fonts)", (n) => /^stb/.test(n)],
  ["C++ library", (n) => /^std::|^__cxa|^__cxxabi|^operator (new|delete)/.test(n)],
  ["C library, GL and the rest", () => true],
];
if (fs.existsSync(symbols)) {
  const names = new Map(
    fs.readFileSync(symbols, "utf8").split("\n").filter(Boolean).map((line) => {
      const colon = line.indexOf(":");
      const name = line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
      return [Number(line.slice(0, colon)), name];
    }),
  );
  const groups = origins.map(([name]) => ({ name, parts: [], count: 0 }));
  const functions = bodies.map((body, i) => ({ body, name: names.get(imported + i) || `#${imported + i}` }));
  for (const f of functions) {
    const group = groups[origins.findIndex(([, test]) => test(f.name))];
    group.parts.push(f.body);
    group.count++;
  }
  console.log(`\n${"code, by origin (kB)".padEnd(34)} ${"as is".padStart(8)} ${"brotli".padStart(8)}  functions`);
  for (const g of groups) {
    const bytes = Buffer.concat(g.parts);
    console.log(`${g.name.padEnd(34)} ${kb(bytes.length)} ${kb(brotli(bytes))}  ${g.count}`);
  }
  const largest = functions.sort((a, b) => b.body.length - a.body.length).slice(0, 15);
  console.log("\nlargest functions (bytes)");
  for (const f of largest) console.log(`${String(f.body.length).padStart(8)}  ${f.name.slice(0, 110)}`);
} else console.log(`\n(no ${path.relative(root, symbols)}: no code by origin)`);

// The data file's parts, from the list its loader carries.
const loader = fs.readFileSync(path.join(site, "tapfall.js"), "utf8");
const packed = JSON.parse(/loadPackage\((\{"files":.*?\]),"remote_package_size"/.exec(loader)[1] + "}").files;
const data = fs.readFileSync(path.join(site, "tapfall.data"));
const parts = [
  ["font", (f) => /\.(ttf|ttc|otf)$/.test(f)],
  ["sounds", (f) => /\.wav$/.test(f)],
  ["sprites", (f) => /\.png$/.test(f)],
  ["scenes, templates and lists", (f) => /\.json$/.test(f)],
  ["the rest", () => true],
];
console.log(`\n${"data file part (kB)".padEnd(34)} ${"as is".padStart(8)} ${"brotli".padStart(8)}  files`);
for (const [name, test] of parts) {
  const mine = packed.filter((f) => test(f.filename) && !f.taken);
  mine.forEach((f) => (f.taken = true));
  if (mine.length === 0) continue;
  const bytes = Buffer.concat(mine.map((f) => data.subarray(f.start, f.end)));
  console.log(`${name.padEnd(34)} ${kb(bytes.length)} ${kb(brotli(bytes))}  ${mine.length}`);
}
const sounds = packed.filter((f) => /\.wav$/.test(f.filename)).sort((a, b) => b.end - b.start - (a.end - a.start));
console.log(`largest sounds: ${sounds.slice(0, 3).map((f) => `${path.basename(f.filename)} ${kb(f.end - f.start).trim()} kB`).join(", ")}`);

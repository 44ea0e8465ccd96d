#!/usr/bin/env node
// Writes a brotli and a gzip copy beside each file of the site (NAME.br, NAME.gz), at the
// highest levels: it is done once per build, and the server sends them as they are. Images are
// compressed already and get none; a copy whose file is gone is deleted.
//   node tools/compress-site.mjs FOLDER
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { codings } from "./serve-site.mjs";

const compress = {
  br: (bytes) =>
    zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  gzip: (bytes) => zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION, memLevel: 9 }),
};

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node tools/compress-site.mjs FOLDER");
  process.exit(2);
}
const names = fs.readdirSync(folder);
const copy = (name) => codings.find((c) => name.endsWith(c.suffix));
for (const name of names) {
  const file = path.join(folder, name);
  const coding = copy(name);
  if (coding) {
    if (!names.includes(name.slice(0, -coding.suffix.length))) fs.rmSync(file);
    continue;
  }
  if (!fs.statSync(file).isFile() || path.extname(name) === ".png") continue;
  const bytes = fs.readFileSync(file);
  for (const c of codings) fs.writeFileSync(file + c.suffix, compress[c.name](bytes));
}

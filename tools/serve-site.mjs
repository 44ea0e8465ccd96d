#!/usr/bin/env node
// Serves the site of tools/web: each file with its type (WebAssembly as application/wasm, so
// that the browser compiles it while it downloads), the brotli or gzip copy that tools/web wrote
// beside it to a browser that accepts one, and caching headers that fit the service worker: the
// names stay the same from build to build, so every answer may be kept but is asked again
// ("no-cache"), and an unchanged file comes back as "not modified" by its ETag. Nothing outside
// the folder is served, whatever the address asks for. The page's Content-Security-Policy (its
// meta tag) is sent as a header too, where the header alone is obeyed.
//   node tools/serve-site.mjs FOLDER [--host ADDRESS] [--port N]
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// The copies beside a file, the smaller kind first.
export const codings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// Whether an Accept-Encoding header takes the coding (a q of 0 refuses it).
export function accepts(header, coding) {
  let star = false;
  for (const part of (header || "").split(",")) {
    const [token, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    const wanted = !q || Number(q.slice(2)) > 0;
    if (token === coding) return wanted;
    if (token === "*") star = wanted;
  }
  return star;
}

// The policy of a page's <meta http-equiv="Content-Security-Policy" content="...">, or null.
export function metaPolicy(html) {
  for (const [tag] of html.matchAll(/<meta\b[^>]*>/gi)) {
    if (!/http-equiv\s*=\s*["']?content-security-policy["'\s>]/i.test(tag)) continue;
    const content = /\bcontent\s*=\s*(?:"([^"]*)"|'([^']*)')/i.exec(tag);
    if (!content) return null;
    const policy = (content[1] ?? content[2])
      .replace(/&quot;/g, '"')
      .replace(/&#39;|&apos;/g, "'")
      .replace(/&lt;/g, "<")
      .replace(/&gt;/g, ">")
      .replace(/&amp;/g, "&")
      .replace(/\s+/g, " ")
      .trim();
    return policy || null;
  }
  return null;
}

// The file an address names inside the folder, or null when it names nothing there.
export function fileFor(folder, address) {
  let name;
  try {
    name = decodeURIComponent(new URL(address, "http://site").pathname);
  } catch {
    return null;
  }
  if (name.includes("\0")) return null;
  const file = path.resolve(folder, "." + path.posix.normalize("/" + name));
  if (file !== folder && !file.startsWith(folder + path.sep)) return null;
  return name.endsWith("/") ? path.join(file, "index.html") : file;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The copy to send: a compressed one the browser accepts, when it is as new as the file itself
// (a copy older than its file is left alone: the file was changed after the build).
function chooseCopy(file, stat, acceptEncoding) {
  for (const coding of codings) {
    if (!accepts(acceptEncoding, coding.name)) continue;
    const copy = statFile(file + coding.suffix);
    if (copy && copy.mtimeMs >= stat.mtimeMs) return { file: file + coding.suffix, stat: copy, coding: coding.name };
  }
  return { file, stat, coding: null };
}

// Answers one request for a file of the folder (an absolute path).
export function answer(folder, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  const file = fileFor(folder, request.url);
  const stat = file && statFile(file);
  if (!stat) {
    response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
    return;
  }
  const compressed = codings.some((c) => statFile(file + c.suffix));
  const sent = chooseCopy(file, stat, request.headers["accept-encoding"]);
  const tag = `"${sent.stat.size.toString(16)}-${Math.floor(sent.stat.mtimeMs).toString(16)}${sent.coding ? "-" + sent.coding : ""}"`;
  const headers = {
    "Cache-Control": "no-cache",
    ETag: tag,
    "X-Content-Type-Options": "nosniff",
  };
  if (compressed) headers.Vary = "Accept-Encoding";
  if (path.extname(file) === ".html") {
    const policy = metaPolicy(fs.readFileSync(file, "utf8"));
    if (policy) headers["Content-Security-Policy"] = policy;
  }
  const known = (request.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
  if (known.includes(tag)) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Type"] = types[path.extname(file)] || "application/octet-stream";
  headers["Content-Length"] = sent.stat.size;
  if (sent.coding) headers["Content-Encoding"] = sent.coding;
  response.writeHead(200, headers);
  if (request.method === "HEAD") response.end();
  else fs.createReadStream(sent.file).pipe(response);
}

// Serves the folder on host:port (port 0: a free one); resolves to the listening server.
export function serveSite(folder, { host = "127.0.0.1", port = 0 } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => answer(root, request, response));
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

// The addresses a phone on the same network can use, when the server listens on all of them.
function localNetworkAddresses() {
  return Object.values(os.networkInterfaces())
    .flat()
    .filter((a) => a.family === "IPv4" && !a.internal)
    .map((a) => a.address);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, ...rest] = process.argv.slice(2);
  const options = {};
  for (let i = 0; i < rest.length; i += 2) {
    if (rest[i] === "--host") options.host = rest[i + 1];
    else if (rest[i] === "--port") options.port = Number(rest[i + 1]);
    else {
      console.error(`serve-site: unknown argument "${rest[i]}"`);
      process.exit(2);
    }
  }
  if (!folder || !statFile(path.join(folder, "index.html"))) {
    console.error("usage: node tools/serve-site.mjs FOLDER [--host ADDRESS] [--port N] (FOLDER with an index.html)");
    process.exit(2);
  }
  serveSite(folder, options).then(
    (server) => {
      const { port } = server.address();
      const everywhere = options.host === "0.0.0.0";
      console.log(`Serving the game at http://${everywhere ? "127.0.0.1" : server.address().address}:${port}/ (Ctrl-C stops)`);
      if (everywhere)
        for (const address of localNetworkAddresses()) console.log(`  on the local network: http://${address}:${port}/`);
    },
    (e) => {
      console.error(`serve-site: cannot serve on ${options.host ?? "127.0.0.1"}:${options.port ?? 0}: ${e.message}`);
      process.exit(1);
    },
  );
}

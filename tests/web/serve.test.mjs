// The server of tools/play --web: the compressed copies of the built site to a browser that
// accepts them, the file itself to one that does not, the types and caching headers the page
// and its service worker rely on, the page's own security policy as a header, and nothing from
// outside the site's folder.
//   node --test tests/web/     (after tools/web)

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { serveSite } from "../../tools/serve-site.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.join(root, "build/web/site");
const wasm = fs.readFileSync(path.join(site, "tapfall.wasm"));

let server;
let port;
before(async () => {
  server = await serveSite(site);
  port = server.address().port;
});
after(() => server.close());

// One request with exactly these headers (no client's own Accept-Encoding), the path sent as
// written; resolves to the status, the headers and the body's bytes as they came.
function get(target, requestPath, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: "127.0.0.1", port: target, path: requestPath, method, headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on("error", reject);
    request.end();
  });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };

test("the WebAssembly comes compressed where the browser takes it, and as it is where not", async () => {
  const cases = [
    { accept: undefined, coding: undefined },
    { accept: "identity", coding: undefined },
    { accept: "gzip, deflate, br, zstd", coding: "br" },
    { accept: "gzip, deflate", coding: "gzip" },
    { accept: "br;q=0, gzip;q=0.8", coding: "gzip" },
    { accept: "*", coding: "br" },
    { accept: "br;q=0, gzip;q=0", coding: undefined },
  ];
  const tags = new Set();
  for (const { accept, coding } of cases) {
    const { status, headers, body } = await get(port, "/tapfall.wasm", accept ? { "Accept-Encoding": accept } : {});
    const what = `Accept-Encoding: ${accept}`;
    assert.equal(status, 200, what);
    assert.equal(headers["content-type"], "application/wasm", what);
    assert.equal(headers["content-encoding"], coding, what);
    assert.equal(headers.vary, "Accept-Encoding", what);
    assert.equal(headers["cache-control"], "no-cache", what);
    assert.equal(Number(headers["content-length"]), body.length, what);
    if (coding) assert.ok(body.length < wasm.length / 2, `${what}: ${body.length} bytes of ${wasm.length}`);
    assert.ok(decode[coding](body).equals(wasm), `${what}: the bytes decode to the WebAssembly`);
    tags.add(headers.etag);
  }
  // One tag per form sent, so a cache never takes one form for another.
  assert.equal(tags.size, 3);
});

test("an unchanged file is answered 'not modified' by its tag, in the form it was sent", async () => {
  for (const accept of ["br", "gzip", "identity"]) {
    const first = await get(port, "/tapfall.wasm", { "Accept-Encoding": accept });
    const again = await get(port, "/tapfall.wasm", { "Accept-Encoding": accept, "If-None-Match": first.headers.etag });
    assert.equal(again.status, 304, accept);
    assert.equal(again.body.length, 0, accept);
    assert.equal(again.headers.etag, first.headers.etag, accept);
    const other = await get(port, "/tapfall.wasm", { "Accept-Encoding": accept, "If-None-Match": '"something-else"' });
    assert.equal(other.status, 200, accept);
  }
});

test("every file of the site has its type, and the page and its scripts come compressed", async () => {
  const expected = {
    "/": ["text/html; charset=utf-8", "br"],
    "/index.html?scene=Arcade": ["text/html; charset=utf-8", "br"],
    "/game.js": ["text/javascript; charset=utf-8", "br"],
    "/tapfall.js": ["text/javascript; charset=utf-8", "br"],
    "/sw.js": ["text/javascript; charset=utf-8", "br"],
    "/tapfall.data": ["application/octet-stream", "br"],
    "/manifest.webmanifest": ["application/manifest+json", "br"],
    "/icon-192.png": ["image/png", undefined],
  };
  for (const [address, [type, coding]] of Object.entries(expected)) {
    const { status, headers } = await get(port, address, { "Accept-Encoding": "gzip, br" });
    assert.equal(status, 200, address);
    assert.equal(headers["content-type"], type, address);
    assert.equal(headers["content-encoding"], coding, address);
    assert.equal(headers["x-content-type-options"], "nosniff", address);
  }
  const head = await get(port, "/tapfall.wasm", { "Accept-Encoding": "br" }, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(Number(head.headers["content-length"]), fs.statSync(path.join(site, "tapfall.wasm.br")).size);
  assert.equal((await get(port, "/tapfall.wasm", {}, "POST")).status, 405);
  assert.equal((await get(port, "/no-such-file.js")).status, 404);
});

test("on a folder of its own: nothing outside it is served, a stale copy is passed over, the page's policy is a header", async () => {
  const outer = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-serve-"));
  const folder = path.join(outer, "site");
  fs.mkdirSync(path.join(folder, "sub"), { recursive: true });
  fs.writeFileSync(path.join(outer, "secret.txt"), "not for the network");
  fs.writeFileSync(path.join(folder, "sub", "index.html"), "<p>no policy here</p>");
  const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
  fs.writeFileSync(
    path.join(folder, "index.html"),
    `<meta charset="utf-8">\n<meta content="${policy.replace(/'/g, "&#39;")}"\n  http-equiv="Content-Security-Policy">`,
  );
  // A copy older than its file (the file was changed after the build) is not sent.
  fs.writeFileSync(path.join(folder, "game.js.gz"), zlib.gzipSync("old"));
  fs.utimesSync(path.join(folder, "game.js.gz"), new Date(2000, 0, 1), new Date(2000, 0, 1));
  fs.writeFileSync(path.join(folder, "game.js"), "new");
  const own = await serveSite(folder);
  try {
    const ownPort = own.address().port;
    for (const address of [
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/..%2fsecret.txt",
      "/sub/..%2f..%2fsecret.txt",
      "//../secret.txt",
      "/%2e%2e%5csecret.txt",
      `/..%2f..%2f..%2f..%2f..%2f..%2f..%2f..${outer.replace(/\//g, "%2f")}%2fsecret.txt`,
      "http://elsewhere/../secret.txt",
      "/%00",
      "/%E0%A4%A",
    ]) {
      const { status, body } = await get(ownPort, address);
      assert.ok(status === 404 || status === 400, `${address}: ${status}`);
      assert.doesNotMatch(body.toString(), /not for the network/, address);
    }
    const stale = await get(ownPort, "/game.js", { "Accept-Encoding": "gzip" });
    assert.equal(stale.headers["content-encoding"], undefined);
    assert.equal(stale.body.toString(), "new");

    const page = await get(ownPort, "/");
    assert.equal(page.headers["content-security-policy"], policy);
    const plain = await get(ownPort, "/sub/");
    assert.equal(plain.status, 200);
    assert.equal(plain.headers["content-security-policy"], undefined);
  } finally {
    own.close();
    fs.rmSync(outer, { recursive: true, force: true });
  }
});

test("the command tools/play --web runs serves the site at the address it prints", async () => {
  const child = spawn(process.execPath, [path.join(root, "tools/serve-site.mjs"), site, "--port", "0"]);
  try {
    const line = await new Promise((resolve, reject) => {
      child.stdout.once("data", (d) => resolve(d.toString()));
      child.once("exit", (code) => reject(new Error(`the server ended (${code})`)));
    });
    const address = /Serving the game at http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
    assert.ok(address, line);
    const { status, headers, body } = await get(Number(address[1]), "/tapfall.wasm", { "Accept-Encoding": "br" });
    assert.equal(status, 200);
    assert.equal(headers["content-encoding"], "br");
    assert.ok(zlib.brotliDecompressSync(body).equals(wasm));
  } finally {
    child.kill();
  }
});

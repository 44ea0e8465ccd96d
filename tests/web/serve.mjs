// The site of tools/web served from 127.0.0.1 on a free port, for the browser tests: the files
// as they are, with the types a browser wants (WebAssembly compiled as it streams in). With
// `probe`, the page starts with probe.js, and what it reports gathers in `server.problems`.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
const probeFile = new URL("probe.js", import.meta.url).pathname;

export function serveSite(folder, { probe = false } = {}) {
  const problems = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (probe && request.method === "POST" && name === "/tapfall-probe") {
      let text = "";
      request.on("data", (chunk) => (text += chunk));
      request.on("end", () => {
        problems.push(text);
        response.writeHead(204).end();
      });
      return;
    }
    const file = probe && name === "/tapfall-probe.js" ? probeFile : path.join(folder, name.endsWith("/") ? name + "index.html" : name);
    if (file !== probeFile && (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory())) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    });
    if (probe && file.endsWith(".html"))
      response.end(fs.readFileSync(file, "utf8").replace("<head>", '<head>\n<script src="tapfall-probe.js"></script>'));
    else fs.createReadStream(file).pipe(response);
  });
  server.problems = problems;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The site of tools/web served from 127.0.0.1 on a free port, for the browser tests and the
// browser's figures: the server of tools/play --web, compressed copies and all. With `probe`,
// each page starts with probe.js, and what it reports gathers in `server.problems`; the page
// keeps its policy header, so the probe must obey the policy as the page's own scripts do.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { answer, fileFor, metaPolicy, types } from "../../tools/serve-site.mjs";

const probeFile = new URL("probe.js", import.meta.url).pathname;

export function serveSite(folder, { probe = false } = {}) {
  const root = path.resolve(folder);
  const problems = [];
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://localhost").pathname;
    if (probe && request.method === "POST" && name === "/tapfall-probe") {
      let text = "";
      request.on("data", (chunk) => (text += chunk));
      request.on("end", () => {
        problems.push(text);
        response.writeHead(204).end();
      });
      return;
    }
    if (probe && name === "/tapfall-probe.js") {
      response.writeHead(200, { "Content-Type": types[".js"], "Cache-Control": "no-cache" });
      fs.createReadStream(probeFile).pipe(response);
      return;
    }
    const file = probe && path.extname(name === "/" || name.endsWith("/") ? "index.html" : name) === ".html" && fileFor(root, request.url);
    if (file && fs.existsSync(file)) {
      const html = fs.readFileSync(file, "utf8");
      const headers = { "Content-Type": types[".html"], "Cache-Control": "no-cache" };
      const policy = metaPolicy(html);
      if (policy) headers["Content-Security-Policy"] = policy;
      response.writeHead(200, headers).end(html.replace("<head>", '<head>\n<script src="tapfall-probe.js"></script>'));
      return;
    }
    answer(root, request, response);
  });
  server.problems = problems;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

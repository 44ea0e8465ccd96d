// The site of tools/web served from 127.0.0.1 on a free port, for the browser tests and the
// browser's figures: the server of tools/play --web, compressed copies and all.
export { serveSite } from "../../tools/serve-site.mjs";

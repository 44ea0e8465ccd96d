// A virtual X screen (Xvfb) for the engines that draw WebGL only in a window: tall enough for
// a phone's page at a pixel ratio of 3. Stopped by the one who started it.
import { spawn } from "node:child_process";

export async function startVirtualScreen() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x2800x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "inherit", "pipe"],
  });
  const display = await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.once("exit", (code) => reject(new Error(`Xvfb ended (${code}) before it had a screen`)));
    server.stdio[3].once("data", (d) => resolve(":" + String(d).trim()));
  });
  server.removeAllListeners("exit");
  return {
    display,
    stop() {
      server.kill();
    },
  };
}

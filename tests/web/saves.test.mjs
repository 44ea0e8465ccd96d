// Saves in the browser when its storage misbehaves, and two tabs on one browser profile:
// Debian's Chromium as a phone (phone.mjs) on the build of tools/web.
//   node --test tests/web/saves.test.mjs     (after tools/web)

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ask, browserProcess, launch, open, profileFolders, saved, tapGift, waitFor, waitForScene, withPhone } from "./phone.mjs";
import { serveSite } from "./serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
let server;
let address;
const profiles = profileFolders("tapfall-saves-");
const newProfile = () => profiles.make();

before(async () => {
  server = await serveSite(path.join(root, "build/web/site"));
  address = `http://127.0.0.1:${server.address().port}/`;
});

after(() => {
  server.close();
  profiles.removeAll();
});


// The coins scene's balance; its timer adds 10 every few seconds besides what a test earns.
const coins = async (page) => Number(await ask(page, "tapfall_text", "Canvas/CoinsText"));
const isSaved = (page) => page.evaluate(() => window.Module.tapfallSaved());
const saidTimes = (lines, words) => lines.filter((l) => l.includes(words)).length;
const notice = (page) =>
  page.evaluate(() => {
    const box = document.getElementById("notice");
    return box.hidden || box.style.opacity === "0" ? "" : box.textContent;
  });

// The designer's gift of +1000; the balance after it.
async function earn(page) {
  const before = await coins(page);
  await tapGift(page);
  let now;
  await waitFor(`the balance of ${before} + 1000`, async () => (now = await coins(page)) >= before + 1000);
  return now;
}


// Before the page's own scripts: IndexedDB's put fails while window.tapfallPutFault says so,
// by failing its request (a second entry under the same key fails, and the copy with it), by
// refusing at once as a full storage does, or by a transaction that never tells its end; and a
// count of the asks for persistent storage.
function faultyStorage() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const fault = window.tapfallPutFault;
    if (fault === "full") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    const request = put.call(this, value, key);
    if (fault === "fails") this.add(value, key);
    if (fault === "hangs") this.transaction.oncomplete = this.transaction.onabort = null;
    return request;
  };
  window.tapfallKeepAsked = 0;
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = () => {
    window.tapfallKeepAsked++;
    return persist();
  };
}

const faults = [
  { fault: "fails", what: "fails", shown: /^现在无法保存 · The game cannot save in this browser right now$/, logged: "(ConstraintError" },
  { fault: "hangs", what: "never ends", shown: /^现在无法保存/, logged: "(no answer within 5 seconds)" },
  { fault: "full", what: "finds the storage full", shown: /Storage full: the game cannot save/, logged: "(storage full: QuotaExceededError" },
];
for (const { fault, what, shown, logged } of faults)
  test(`a copy to IndexedDB that ${what} is said once, tried again at each save, and every coin after it is kept`, async () => {
    const profile = newProfile();
    let kept;
    await withPhone(profile, async ({ page, problems, lines }) => {
      await page.addInitScript(faultyStorage);
      await open(page, address, "?scene=ATE1");
      await waitForScene(page, "ATE1");
      await earn(page);
      await saved(page);
      assert.equal(await page.evaluate(() => window.tapfallKeepAsked), 1, "persistent storage asked for at the first save");

      await page.evaluate((fault) => (window.tapfallPutFault = fault), fault);
      await earn(page);
      await waitFor("the notice", async () => shown.test(await notice(page)));
      await earn(page);
      await page.waitForTimeout(500);
      assert.equal(await isSaved(page), false);
      const failed = lines.filter((l) => l.includes("The browser did not keep the saved files"));
      assert.equal(failed.length, 1, lines.join("\n"));
      assert.ok(failed[0].includes(logged), failed[0]);

      await page.evaluate(() => (window.tapfallPutFault = null));
      await earn(page);
      await saved(page);
      await waitFor("the notice to go", async () => (await notice(page)) === "");
      kept = await earn(page);
      await saved(page);
      assert.equal(saidTimes(lines, "The browser keeps the saved files again"), 1, lines.join("\n"));
      assert.equal(saidTimes(lines, "The browser did not keep the saved files"), 1);
      assert.equal(await page.evaluate(() => window.tapfallKeepAsked), 1);
      assert.deepEqual(problems, []);
    });
    await withPhone(profile, async ({ page }) => {
      await open(page, address, "?scene=ATE1");
      await waitForScene(page, "ATE1");
      assert.ok((await coins(page)) >= kept);
    });
  });

test("when the first read of the saves never answers, the game plays on in memory and says so", () =>
  withPhone(newProfile(), async ({ page, lines }) => {
    await page.addInitScript(() => {
      indexedDB.open = () => ({}); // a request that never answers
    });
    await open(page, address, "?scene=ATE1");
    await waitForScene(page, "ATE1");
    assert.match(await notice(page), /Progress will not be kept/);
    await waitFor("the log line", async () => saidTimes(lines, "The browser's storage cannot be read (no answer within 5 seconds)") === 1);
    assert.equal(saidTimes(lines, "The browser keeps no saved files here"), 1);
    await earn(page);
  }));

// A real full storage: the profile on a small tmpfs of its own, filled after a first save and
// emptied again. Mounting it needs user namespaces, which some machines turn off.
const tmpfsMounts = (() => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tapfall-tmpfs-"));
  const tried = spawnSync("unshare", ["--user", "--map-root-user", "--mount", "mount", "-t", "tmpfs", "tmpfs", dir]);
  fs.rmSync(dir, { recursive: true, force: true });
  return tried.status === 0;
})();
test(
  "a full storage is said, and every coin earned once room returns is kept",
  { skip: !tmpfsMounts && "this machine lets no unprivileged user mount a tmpfs (user namespaces are off)" },
  async () => {
    const profile = newProfile();
    const { context, page, lines } = await launch(profile, {
      executablePath: path.join(root, "tests/web/chromium-on-tmpfs"),
      args: [`--disk-cache-dir=${newProfile()}`], // the page's download takes none of the room
    });
    try {
      await open(page, address, "?scene=ATE1");
      await waitForScene(page, "ATE1");
      await earn(page);
      await saved(page);
      // The profile's tmpfs, as the browser's process sees it.
      const tmpfs = `/proc/${browserProcess(profile)}/root${profile}`;
      assert.equal(fs.statfsSync(tmpfs).type, 0x01021994, "the profile is on a tmpfs");
      const filler = path.join(tmpfs, "filler");
      const fd = fs.openSync(filler, "w");
      assert.throws(() => {
        for (const size of [1 << 20, 1024, 1]) for (;;) fs.writeSync(fd, Buffer.alloc(size));
      }, /ENOSPC/);
      fs.closeSync(fd);

      await earn(page);
      await waitFor("the notice", async () => /Storage full/.test(await notice(page)));
      // The game's log line comes through the console, which may arrive after the notice.
      const said = (l) => l.includes("The browser did not keep the saved files");
      await waitFor("the log line", async () => lines.some(said));
      assert.match(lines.find(said), /storage full/);
      fs.rmSync(filler);
      await earn(page);
      await saved(page);
      await waitFor("the notice to go", async () => (await notice(page)) === "");
      assert.equal(saidTimes(lines, "The browser did not keep the saved files"), 1, lines.join("\n"));
      const kept = await earn(page);
      await saved(page);

      // A reopened page (the tmpfs lasts as long as this browser) finds them in IndexedDB.
      const again = await context.newPage();
      await page.close();
      await open(again, address, "?scene=ATE1");
      await waitForScene(again, "ATE1");
      assert.ok((await coins(again)) >= kept);
    } finally {
      await context.close();
    }
  },
);

const elsewhere = /The game is open in another tab/;
for (const locks of [true, false])
  test(`a second tab on the profile offers to play here, and taking over loses no coin${locks ? "" : " (no Web Locks)"}`, async () => {
    const { context, page: first } = await launch(newProfile());
    try {
      await context.addInitScript(faultyStorage);
      if (!locks) await context.addInitScript(() => delete Navigator.prototype.locks);
      await open(first, address, "?scene=ATE1");
      await waitForScene(first, "ATE1");
      assert.equal(await first.evaluate(() => !!navigator.locks), locks);
      await earn(first);
      await saved(first);

      const second = await context.newPage();
      await second.goto(address + "?scene=ATE1");
      await second.locator("#message").waitFor({ state: "visible" });
      assert.match(await second.locator("#message").innerText(), elsewhere);
      // The first plays on undisturbed, its last coins not copied yet when it is taken over.
      await first.evaluate(() => (window.tapfallPutFault = "fails"));
      await earn(first);
      await waitFor("the first's copy to fail", async () => (await notice(first)) !== "");
      await first.evaluate(() => (window.tapfallPutFault = null));
      assert.equal(await isSaved(first), false);
      assert.equal(await second.evaluate(() => window.tapfallStarted()), false);

      await second.locator("#message button").click();
      await second.waitForFunction(() => window.tapfallStarted(), null, { timeout: 30000 });
      await waitForScene(second, "ATE1");
      await first.locator("#message").waitFor({ state: "visible" });
      assert.match(await first.locator("#message").innerText(), /went on in another tab/);
      const left = await coins(first); // its game stopped with these
      assert.ok((await coins(second)) >= left && left >= 2000, "the second starts with the first's last coins");
      const kept = await earn(second);
      await saved(second);
      await second.close();

      const third = await context.newPage();
      await open(third, address, "?scene=ATE1");
      await waitForScene(third, "ATE1");
      assert.ok((await coins(third)) >= kept);
    } finally {
      await context.close();
    }
  });

// The game as a player comes back to it, in Chromium as a phone (tests/web/phone.mjs): a week of
// daily sign-ins across reloads of the page to the day-7 prize, coins earned in the arcade and
// spent in the hub on what the hub then shows after a reload, and an arcade round with stakes
// (hearts lost to misses, the pause button's tap that leaves the pipe alone, the wrap onto a
// lane). Saves go through IndexedDB, as a player's do.
//   node --test tests/web/player.test.mjs     (after tools/web)

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { ask, open, pagePoint, profileFolders, saved, tapElement, waitFor, waitForScene, withPhone } from "./phone.mjs";
import { serveSite } from "./serve.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.join(root, "build/web/site");

let server;
let address;
const profiles = profileFolders("tapfall-player-");
const newProfile = () => profiles.make();

before(async () => {
  server = await serveSite(site);
  address = `http://127.0.0.1:${server.address().port}/`;
});

after(async () => {
  server.close();
  profiles.removeAll();
});


const text = (page, objectPath) => ask(page, "tapfall_text", objectPath);
const shown = async (page, objectPath) => (await ask(page, "tapfall_rect", objectPath)) !== "";
const pipeX = async (page) => Number((await ask(page, "tapfall_position", "Pipe")).split(" ")[0]);


async function tapCanvas(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The arcade with a fixed frame time, so that its rounds play the same on every machine.
const arcade = "?scene=Arcade&seed=1&dt=0.0166667";

test("a week of sign-ins across reloads pays more each day and the seventh its prize; arcade coins buy what the hub then shows", () =>
  withPhone(newProfile(), async ({ page, problems }) => {
    const rewards = [50, 60, 70, 80, 100, 120, 500];
    let coins = 0;
    for (let day = 1; day <= 8; ++day) {
      const now = encodeURIComponent(`2026-12-${20 + day} 09:00:00`);
      await open(page, address, `?scene=SignIn&now=${now}`);
      await waitForScene(page, "SignIn");
      // Day 8 starts a new week instead of reading "day 8 of 7".
      if (day === 8) {
        assert.equal(await text(page, "Canvas/Main/StatusPanel/StreakText"), "第 1 天，共 7 天 Day 1 of 7");
        break;
      }
      await tapElement(page, "Canvas/Main/SignInButton");
      await waitFor(`day ${day}'s sign-in`, () => shown(page, "Canvas/Main/SuccessPanel"));
      coins += rewards[day - 1];
      const message = await text(page, "Canvas/Main/SuccessPanel/Message");
      if (day < 7) assert.match(message, new RegExp(`Signed in: \\+${rewards[day - 1]} coins`));
      else assert.equal(message, "第 7 天大奖！+500 金币\nDay 7 prize: +500 coins!");
      await waitFor(`the balance of ${coins}`, async () => (await text(page, "Canvas/Main/Calendar/Wallet/Coins")) === String(coins));
      for (let d = 1; d <= 7; ++d)
        assert.equal(await shown(page, `Canvas/Main/Calendar/Day${d}/Mark`), d <= day, `day ${d} marked on day ${day}`);
      await saved(page);
    }
    assert.equal(coins, 980);

    // A round of the arcade: the pipe slides right, under the green spawn point, and the round
    // is lost by misses; what it paid is on the game-over screen and in the balance.
    await open(page, address, arcade);
    await waitForScene(page, "Arcade");
    await tapCanvas(page, 800, 960);
    await waitFor("the end of the round", () => shown(page, "Canvas/GameOver"), 90000);
    await tapElement(page, "Canvas/GameOver/HubButton");
    await waitForScene(page, "ATE1");
    const afterArcade = Number(await text(page, "Canvas/CoinsText"));
    assert.ok(afterArcade > coins, `the arcade paid coins (${afterArcade} after ${coins})`);

    // The board (500) and the hat (200) bought with them, and seen after a reload.
    await tapElement(page, "Canvas/Pay500Button");
    await waitFor("the board bought", () => shown(page, "Canvas/BoardSlot/Board"));
    // The payment's panel closes on its own before the next tap.
    await waitFor("the payment's panel to close", async () => !(await shown(page, "Canvas/PaidPanel")), 10000);
    await tapElement(page, "Canvas/Pay200Button");
    await waitFor("the hat bought", () => shown(page, "Canvas/HatSlot/Hat"));
    await saved(page);
    await open(page, address, "?scene=ATE1");
    await waitForScene(page, "ATE1");
    assert.ok(await shown(page, "Canvas/BoardSlot/Board"));
    assert.ok(await shown(page, "Canvas/HatSlot/Hat"));
    assert.equal(await text(page, "Canvas/Pay200Button/Label"), "帽子 Hat ✓ 已有 Owned");
    assert.deepEqual(problems, []);
  }));

test("an arcade round is lost by misses as the hearts go; pause's tap leaves the pipe alone; the pipe wraps onto a lane", () =>
  withPhone(newProfile(), async ({ page, problems }) => {
    // No tap: the pipe stays between the spawn points and every animal gets past it.
    await open(page, address, arcade);
    await waitForScene(page, "Arcade");
    for (const heart of ["Heart0", "Heart1", "Heart2"]) assert.ok(await shown(page, `Canvas/InGame/Hearts/${heart}`));
    await waitFor("a heart lost", async () => !(await shown(page, "Canvas/InGame/Hearts/Heart2")), 30000);
    await waitFor("the end of the round", () => shown(page, "Canvas/GameOver"), 60000);
    assert.equal(await text(page, "Canvas/GameOver/Reason"), "漏接了三只小动物 Three animals got away");
    assert.ok(!(await shown(page, "Canvas/InGame/Hearts/Heart0")));

    // The pause button, on the right half where a tap would slide the pipe right.
    await open(page, address, arcade);
    await waitForScene(page, "Arcade");
    await tapElement(page, "Canvas/InGame/PauseButton");
    await waitFor("the pause screen", () => shown(page, "Canvas/Blackout"));
    await page.waitForTimeout(500);
    assert.equal(await pipeX(page), 0);

    // Five taps on the right, each once the pipe has come to rest: 1.5, 3, 4.5, then 6, which
    // rounds the edge onto the lane at -4.5, then -3.
    await open(page, address, arcade);
    await waitForScene(page, "Arcade");
    for (const lane of [1.5, 3, 4.5, -4.5, -3]) {
      await tapCanvas(page, 864, 960);
      await waitFor(`the pipe on the lane at ${lane}`, async () => Math.abs((await pipeX(page)) - lane) < 1e-3, 10000);
    }
    assert.deepEqual(problems, []);
  }));

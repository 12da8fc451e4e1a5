// The page of a panel fed by FlightGear (gaugeview serve --feed): the
// feed's state as it goes from no packet yet to live and, once the packets
// stop for a second, to lost; the packets refused counted; the variables
// the mapping feeds shown read-only, "from FlightGear", holding what the
// packets sent.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import dgram from "node:dgram";
import fs from "node:fs";
import path from "node:path";
import { startServer, stopServer, launchBrowser, openPage } from "./harness.mjs";

const PACKET_MS = 50;
// The first packet of the shipped flight: engine 1 at 1282 rpm, which the
// tachometer holds as 1282 x 8/3.
const TACHOMETER = "135";
const HELD = 1282 * 8 / 3;
const packet = fs.readFileSync(path.join(process.env.FLIGHTGEAR_DIR, "flight.fgrec"), "utf8")
  .split("\n")[2].split(" ")[1] + "\n";

let server;
let browser;
let page;
let feedPort;
const sender = dgram.createSocket("udp4");

async function waitForFeedPort() {
  for (let i = 0; i < 100; i++) {
    const found = server.output().match(/packets at udp:\/\/127\.0\.0\.1:(\d+)/);
    if (found) return Number(found[1]);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("gaugeview serve did not say where the feed listens");
}

function send(text) {
  return new Promise((resolve, reject) =>
    sender.send(text, feedPort, "127.0.0.1", (error) => (error ? reject(error) : resolve())));
}

const feedText = () => page.locator("#feed").innerText();

before(async () => {
  server = await startServer(["--feed", "flightgear:0"]);
  feedPort = await waitForFeedPort();
  browser = await launchBrowser();
  page = await openPage(browser, server.url);
});

after(async () => {
  sender.close();
  await browser.close();
  await stopServer(server);
});

test("before any packet the feed is named and lost, and what it holds is read-only", async () => {
  await page.locator("#feed").waitFor({ state: "visible" });
  await page.waitForFunction(() => document.querySelector("#feed-state").textContent === "feed lost");
  const text = await feedText();
  assert.match(text, new RegExp(`FlightGear at 127\\.0\\.0\\.1:${feedPort}`));
  assert.match(text, /no packet yet/);
  const fed = page.locator('input[data-variable="engine1_tachometer"]').first();
  assert.equal(await fed.isDisabled(), true);
  assert.equal(await fed.isVisible(), false);
  const row = page.locator(".variable", { has: page.locator('input[data-variable="engine1_tachometer"]') });
  assert.match(await row.innerText(), /from FlightGear/);
  // A variable the mapping does not feed stays settable.
  assert.equal(await page.locator('input[data-variable="engine2_tachometer"]').first().isDisabled(), false);
  assert.deepEqual(page.problems, []);
});

test("packets make the feed live, the fed variables hold their values, a bad one is counted", async () => {
  const sending = setInterval(() => send(packet), PACKET_MS);
  try {
    await page.waitForFunction(() => document.querySelector("#feed-state").textContent === "live");
    await page.waitForFunction(([token, held]) => Math.abs(window.gaugeviewLive.values[token] - held) < 1e-9,
      [TACHOMETER, HELD]);
    await send("1,2,3\n");
    await page.waitForFunction(() => /1 refused/.test(document.querySelector("#feed-counts").textContent));
    assert.match(await feedText(), /packets a second, last packet \d+\.\d s ago/);
  } finally {
    clearInterval(sending);
  }
});

test("a second without packets shows the feed lost, the values kept", async () => {
  await page.waitForFunction(() => document.querySelector("#feed-state").textContent === "feed lost",
    null, { timeout: 5000 });
  const kept = await page.evaluate((token) => window.gaugeviewLive.values[token], TACHOMETER);
  assert.ok(Math.abs(kept - HELD) < 1e-9, `${kept}`);
  assert.deepEqual(page.problems, []);
});

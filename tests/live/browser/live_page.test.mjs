// The live panel in a real browser: the page shows exactly the host's
// frame, and its controls, clicks, tooltips, lighting, sound, second pages,
// reloads and a restarted server behave as a user expects.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  openLivePanel, closeLivePanel, startServer, stopServer, openPage, pixelsDifferingFrom, snapshotBase64,
  waitUntilPageMatchesServer, panelPng, pagePoint, regionSignature, stats,
} from "./harness.mjs";

// Places on the twin-engine panel (examples/twin_panel/panel.cfg), in panel pixels.
const FUEL_LABEL_1 = { x: 936, y: 205 };
const FUEL_LABEL_3 = { x: 936, y: 129 };
const FUEL_KNOB = [916, 131, 78, 73];
const FUEL_DIAL = [880, 20, 150, 104];
const SUCTION = [235, 215, 125, 125];
const TACHOMETER = { x: 527, y: 60 };
const CABIN_SWITCH = { x: 204, y: 285 };

let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await openLivePanel());
});

after(async () => {
  await closeLivePanel({ server, browser });
});

test("the canvas is the host's own frame, and at rest the picture gaugeview panel draws", async () => {
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  assert.equal(await pixelsDifferingFrom(page, panelPng()), 0);
  assert.deepEqual(page.problems, []);
});

test("a variable's number field moves its needle on screen and the host holds the value", async () => {
  const before = await regionSignature(page, ...SUCTION);
  await page.getByLabel("suction value", { exact: true }).fill("8.5");
  await page.getByLabel("suction value", { exact: true }).press("Enter");
  await page.waitForFunction(() => window.gaugeviewLive.values["353"] === 8.5);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  assert.notEqual(await regionSignature(page, ...SUCTION), before);
  assert.equal(await pixelsDifferingFrom(page, panelPng(["suction=8.5"])), 0);
});

test("a slider sets its variable", async () => {
  const slider = page.getByLabel("suction", { exact: true });
  const box = await slider.boundingBox();
  await page.mouse.click(box.x + box.width * 0.25, box.y + box.height / 2);
  await page.waitForFunction(() => Math.abs(window.gaugeviewLive.values["353"] - 2.5) < 0.5);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
});

test("clicking next to label 3 of the fuel selector turns the knob and the needle follows that tank", async () => {
  await page.evaluate(() => window.gaugeviewLive.send(
    { type: "set", variable: "right_main_tank_level", value: 0.25 * 8388608 }));
  const knobBefore = await regionSignature(page, ...FUEL_KNOB);
  const dialBefore = await regionSignature(page, ...FUEL_DIAL);
  const at = await pagePoint(page, FUEL_LABEL_3.x, FUEL_LABEL_3.y);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => window.gaugeviewLive.lastClick?.answer);
  const answer = await page.evaluate(() => window.gaugeviewLive.lastClick.answer);
  assert.equal(answer.gauge, "fuel_gauge");
  assert.equal(answer.taken, true);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  assert.notEqual(await regionSignature(page, ...FUEL_KNOB), knobBefore);
  assert.notEqual(await regionSignature(page, ...FUEL_DIAL), dialBefore);
  // Back to label 1: the left main tank, still three quarters full.
  const back = await pagePoint(page, FUEL_LABEL_1.x, FUEL_LABEL_1.y);
  await page.mouse.click(back.x, back.y);
  await page.waitForFunction(() => window.gaugeviewLive.lastClick?.answer?.taken);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  assert.equal(await regionSignature(page, ...FUEL_KNOB), knobBefore);
});

test("hovering shows the help text, and the hand over a click area", async () => {
  const at = await pagePoint(page, TACHOMETER.x, TACHOMETER.y);
  await page.mouse.move(at.x, at.y);
  // The tooltip may still show the area an earlier test left the mouse over:
  // wait for the answer to this hover, not only for a tooltip.
  await page.waitForFunction(() => {
    const tooltip = document.getElementById("tooltip");
    return !tooltip.hidden && tooltip.textContent === "Tachometer";
  });
  assert.equal(await page.textContent("#tooltip"), "Tachometer");
  assert.equal(await page.evaluate(() => document.getElementById("panel").style.cursor), "default");
  const label = await pagePoint(page, FUEL_LABEL_3.x, FUEL_LABEL_3.y);
  await page.mouse.move(label.x, label.y);
  await page.waitForFunction(() => document.getElementById("tooltip").textContent === "Fuel quantity");
  await page.waitForFunction(() => document.getElementById("panel").style.cursor === "pointer");
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => document.getElementById("tooltip").hidden);
});

test("night dims all but the luminous parts, as gaugeview panel --night does", async () => {
  await page.click("#night");
  await page.waitForFunction(() => window.gaugeviewLive.state?.night === true);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  await page.evaluate(() => window.gaugeviewLive.send({ type: "reset" }));
  await page.waitForFunction(() => window.gaugeviewLive.values["353"] === 4);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  assert.equal(await pixelsDifferingFrom(page, panelPng([], ["--night"])), 0);
  await page.click("#night");
  await page.waitForFunction(() => window.gaugeviewLive.state?.night === false);
});

test("after Sound on, the cabin switch makes the sound counters advance with sound that is not silent", async () => {
  await page.click("#sound");
  await page.waitForFunction(() => window.gaugeviewLive.audio.on);
  const at = await pagePoint(page, CABIN_SWITCH.x, CABIN_SWITCH.y);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => window.gaugeviewLive.lastClick?.answer?.gauge === "cabin_sound");
  await page.waitForFunction(() => window.gaugeviewLive.audio.played > 44100 &&
    window.gaugeviewLive.audio.loudest > 0.02, null, { timeout: 20000 });
  const audio = await page.evaluate(() => window.gaugeviewLive.audio);
  assert.ok(audio.played > 0 && audio.loudest > 0.02, JSON.stringify(audio));
  await page.mouse.click(at.x, at.y);  // and off again
  await page.click("#sound");
});

test("two pages see the same change", async () => {
  const second = await openPage(browser, server.url);
  await page.evaluate(() => window.gaugeviewLive.send({ type: "set", variable: "bearing2", value: 90 }));
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  assert.equal(await waitUntilPageMatchesServer(second, server), 0);
  await second.close();
});

test("a reload reconnects, and a server started again is found again", async () => {
  await page.reload();
  await page.waitForFunction(() => window.gaugeviewLive?.connected && window.gaugeviewLive.frame >= 0);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
  // The pages gone (the second, the one before the reload) freed their
  // sockets: the reloaded page's view and control sockets are all that is open.
  for (let i = 0; i < 50 && (await stats(server)).websockets > 2; ++i) {
    await page.waitForTimeout(100);
  }
  assert.equal((await stats(server)).websockets, 2);

  const port = server.port;
  assert.equal(await stopServer(server, "SIGTERM"), 0);
  await page.waitForFunction(() => !window.gaugeviewLive.connected);
  assert.equal(await page.isVisible("#banner"), true);
  server = await startServer([], port);
  await page.waitForFunction(() => window.gaugeviewLive.connected, null, { timeout: 20000 });
  assert.equal(await page.isVisible("#banner"), false);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
});

test("the server stops cleanly on Ctrl-C", async () => {
  assert.equal(await stopServer(server, "SIGINT"), 0);
  server = null;
});

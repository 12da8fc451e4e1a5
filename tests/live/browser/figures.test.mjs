// The live panel's figures, measured in a real browser and reported as
// counts and ratios (no timed assertion): bytes sent during the cruise
// scenario against full frames at the same rate, time from a click to the
// changed pixels on the page, sound underruns over a minute of the cabin
// drone, and the server's processor time per frame against the host's
// drawing of it. The report goes to standard output and to FIGURES_DIR.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startServer, stopServer, launchBrowser, openPage, pagePoint, stats } from "./harness.mjs";

const CRUISE_SECONDS = Number(process.env.LIVE_CRUISE_SECONDS || 20);
const SOUND_SECONDS = Number(process.env.LIVE_SOUND_SECONDS || 60);
const CLICKS = 12;
const FUEL_LABELS = [{ x: 936, y: 205 }, { x: 936, y: 129 }];
const FUEL_KNOB = [916, 131, 78, 73];
const CABIN_SWITCH = { x: 204, y: 285 };
const TICK_MS = 1000 / 18;

let server;
let browser;
let page;
const report = [];

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  page = await openPage(browser, server.url);
});

after(async () => {
  await browser.close();
  await stopServer(server);
  const text = report.join("\n") + "\n";
  console.log("\nLive panel figures\n" + text);
  if (process.env.FIGURES_DIR) {
    fs.mkdirSync(process.env.FIGURES_DIR, { recursive: true });
    fs.writeFileSync(path.join(process.env.FIGURES_DIR, "live-figures.txt"), text);
  }
});

const delta = (a, b, key) => b[key] - a[key];

test("bytes sent during cruise against full frames, and processor time per frame", async () => {
  await page.evaluate(() => {
    window.gaugeviewLive.send({ type: "scenario", action: "example", name: "cruise" });
    window.gaugeviewLive.send({ type: "scenario", action: "loop", loop: true });
    window.gaugeviewLive.send({ type: "scenario", action: "play" });
  });
  await page.waitForFunction(() => window.gaugeviewLive.state?.scenario?.state === "playing");
  await page.waitForTimeout(3000);
  const start = await stats(server);
  const started = Date.now();
  await page.waitForTimeout(CRUISE_SECONDS * 1000);
  const end = await stats(server);
  const seconds = (Date.now() - started) / 1000;
  const sent = delta(start, end, "frame_bytes");
  const full = delta(start, end, "full_frame_bytes");
  const messages = delta(start, end, "frame_messages");
  const ticks = delta(start, end, "ticks");
  const published = delta(start, end, "frames_published");
  const serverCpu = delta(start, end, "tick_cpu_ns") + delta(start, end, "frame_send_cpu_ns");
  const drawCpu = delta(start, end, "draw_cpu_ns");
  assert.ok(messages > 0 && full > 0 && published > 0);
  report.push(
    `cruise, ${seconds.toFixed(1)} s: ${messages} frames sent of ${published} changed in ${ticks} ticks`,
    `  bytes sent: ${(sent / seconds / 1024).toFixed(1)} KiB/s; the same frames sent whole: ` +
      `${(full / seconds / 1024).toFixed(1)} KiB/s; ratio ${(100 * sent / full).toFixed(2)} % (target at most 5 %)`,
    `  server processor time per frame: ${(serverCpu / published / 1e6).toFixed(2)} ms (update, draw, ` +
      `copy, encoding); the host's drawing alone ${(drawCpu / ticks / 1e6).toFixed(2)} ms; ` +
      `ratio ${(serverCpu / published / (drawCpu / ticks)).toFixed(2)}`);
  await page.evaluate(() => window.gaugeviewLive.send({ type: "scenario", action: "stop" }));
  await page.evaluate(() => window.gaugeviewLive.send({ type: "reset" }));
});

test("time from a click to the changed pixels on the page", async () => {
  await page.waitForTimeout(1000);
  const times = [];
  for (let i = 0; i < CLICKS; ++i) {
    const label = FUEL_LABELS[(i + 1) % 2];
    const at = await pagePoint(page, label.x, label.y);
    // In the page: the time from the click to the animation frame at which
    // the knob's pixels differ.
    const waiting = page.evaluate(([x, y, w, h]) => new Promise((resolve) => {
      const signature = () => {
        const data = window.gaugeviewLive.pixels();
        let sum = 0;
        for (let j = y; j < y + h; ++j) for (let k = x; k < x + w; ++k) sum += data.data[(j * data.width + k) * 4 + 1];
        return sum;
      };
      const before = signature();
      document.getElementById("panel").addEventListener("click", () => {
        const clicked = performance.now();
        const look = () => {
          if (signature() !== before) return resolve(performance.now() - clicked);
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, { once: true });
    }), FUEL_KNOB);
    await page.waitForTimeout(50);
    await page.mouse.click(at.x, at.y);
    times.push(await waiting);
    await page.waitForTimeout(300 + (i * 37) % 50);
  }
  times.sort((a, b) => a - b);
  const bound = TICK_MS + 1000 / 60;
  report.push(
    `click to changed pixels, ${CLICKS} clicks on the fuel selector: median ${times[CLICKS >> 1].toFixed(1)} ms, ` +
      `most ${times[CLICKS - 1].toFixed(1)} ms; one tick plus one page frame is ${bound.toFixed(1)} ms ` +
      `(median ratio ${(times[CLICKS >> 1] / bound).toFixed(2)}, most ${(times[CLICKS - 1] / bound).toFixed(2)})`);
  assert.equal(times.length, CLICKS);
});

test("sound underruns over a minute of the cabin drone", async () => {
  await page.click("#sound");
  await page.waitForFunction(() => window.gaugeviewLive.audio.on);
  const at = await pagePoint(page, CABIN_SWITCH.x, CABIN_SWITCH.y);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => window.gaugeviewLive.audio.played > 0, null, { timeout: 20000 });
  const start = await page.evaluate(() => ({ ...window.gaugeviewLive.audio }));
  const serverStart = await stats(server);
  await page.waitForTimeout(SOUND_SECONDS * 1000);
  const end = await page.evaluate(() => ({ ...window.gaugeviewLive.audio }));
  const serverEnd = await stats(server);
  const played = (end.played - start.played) / end.rate;
  report.push(
    `cabin drone, ${SOUND_SECONDS} s: ${played.toFixed(2)} s played at ${end.rate} Hz, ` +
      `${end.underruns - start.underruns} underruns (target 0), ${end.dropped - start.dropped} frames let go ` +
      `for clock drift, ${delta(serverStart, serverEnd, "sound_chunks_dropped")} chunks dropped by the server, ` +
      `loudest sample ${end.loudest.toFixed(3)} of full scale`);
  assert.ok(played > 0);
  await page.mouse.click(at.x, at.y);
});

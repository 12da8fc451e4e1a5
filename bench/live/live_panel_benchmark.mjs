// The live panel's timed figures, measured in a real browser (Debian's
// chromium driven by playwright-core, as the browser tests drive it): the
// cruise scenario's bytes and the server's processor time per frame against
// the host's drawing of it, the time from a click to the changed pixels on
// the page, and sound underruns over a minute of the cabin drone. Printed as
// a table of figures against their targets, like the other benchmarks, and
// written to FIGURES_DIR/live-figures.txt.
import fs from "node:fs";
import path from "node:path";
import {
  openLivePanel, closeLivePanel, pagePoint, stats, measureCruise, describeCruise,
} from "../../tests/live/browser/harness.mjs";

const CRUISE_SECONDS = Number(process.env.LIVE_CRUISE_SECONDS || 20);
const SOUND_SECONDS = Number(process.env.LIVE_SOUND_SECONDS || 60);
const CLICKS = 12;
// Places on the twin-engine panel (examples/twin_panel/panel.cfg), in panel pixels.
const FUEL_LABELS = [{ x: 936, y: 205 }, { x: 936, y: 129 }];
const FUEL_KNOB = [916, 131, 78, 73];
const CABIN_SWITCH = { x: 204, y: 285 };
const TICK_MS = 1000 / 18;
const PAGE_FRAME_MS = 1000 / 60;

// Clicks on the fuel selector's labels, each timed in the page from the
// click to the animation frame at which the knob's pixels differ;
// milliseconds, sorted.
async function clickTimes(page) {
  await page.waitForTimeout(1000);
  const times = [];
  for (let i = 0; i < CLICKS; ++i) {
    const label = FUEL_LABELS[(i + 1) % 2];
    const at = await pagePoint(page, label.x, label.y);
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
  return times.sort((a, b) => a - b);
}

// The cabin sound switch turned on with the page's sound on, the drone
// played for SOUND_SECONDS, then switched off: what the page and the
// server counted.
async function cabinDrone(page, server) {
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
  await page.mouse.click(at.x, at.y);
  return {
    played: (end.played - start.played) / end.rate,
    rate: end.rate,
    underruns: end.underruns - start.underruns,
    dropped: end.dropped - start.dropped,
    serverDropped: serverEnd.sound_chunks_dropped - serverStart.sound_chunks_dropped,
    loudest: end.loudest,
  };
}

// The table, in the layout of the other benchmarks' count tables.
function table(title, figures) {
  const width = Math.max(6, ...figures.map((f) => f.label.length));
  const target = (f) => (f.most === undefined ? "" : `<= ${f.most}`);
  const verdict = (f) => {
    if (!Number.isFinite(f.value)) return "not measured";
    if (f.most === undefined) return "";
    return f.value <= f.most ? "met" : "MISSED";
  };
  return [
    "",
    title,
    `${"figure".padEnd(width)} ${"value".padStart(14)} ${"target".padStart(8)}  verdict`,
    ...figures.map((f) =>
      `${f.label.padEnd(width)} ${Number(f.value.toPrecision(6)).toString().padStart(14)} ` +
        `${target(f).padStart(8)}  ${verdict(f)}`),
  ];
}

const live = await openLivePanel();
let lines;
try {
  const { server, page } = live;
  const cruise = await measureCruise(page, server, CRUISE_SECONDS);
  const times = await clickTimes(page);
  const drone = await cabinDrone(page, server);
  const bound = TICK_MS + PAGE_FRAME_MS;
  const median = times[CLICKS >> 1];
  const slowest = times[CLICKS - 1];
  lines = [
    describeCruise(cruise),
    `clicks on the fuel selector, ${CLICKS}: median ${median.toFixed(1)} ms, slowest ${slowest.toFixed(1)} ms; ` +
      `one tick and one page frame ${bound.toFixed(1)} ms`,
    `cabin drone, ${SOUND_SECONDS} s: ${drone.played.toFixed(2)} s played at ${drone.rate} Hz, ` +
      `${drone.dropped} frames let go for clock drift, ${drone.serverDropped} chunks dropped by the ` +
      `server, loudest sample ${drone.loudest.toFixed(3)} of full scale`,
    ...table("The live panel in a browser", [
      { label: "cruise bytes sent / the same frames sent whole (%)", value: 100 * cruise.bytesRatio, most: 5 },
      { label: "server processor time a frame / the host's drawing of it",
        value: (cruise.serverCpuNs / cruise.published) / (cruise.drawCpuNs / cruise.ticks) },
      { label: "click to changed pixels, median / one tick and one page frame", value: median / bound, most: 1 },
      { label: "click to changed pixels, slowest / one tick and one page frame", value: slowest / bound },
      { label: `cabin drone underruns in ${SOUND_SECONDS} s`, value: drone.underruns, most: 0 },
    ]),
  ];
} finally {
  await closeLivePanel(live);
}
const text = lines.join("\n") + "\n";
process.stdout.write(text);
if (process.env.FIGURES_DIR) {
  fs.mkdirSync(process.env.FIGURES_DIR, { recursive: true });
  fs.writeFileSync(path.join(process.env.FIGURES_DIR, "live-figures.txt"), text);
}

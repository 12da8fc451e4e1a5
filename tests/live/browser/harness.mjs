// What the browser tests share: `gaugeview serve` started on a free port of
// the loopback address, and Debian's chromium driven by playwright-core with
// a fresh profile, nothing downloaded and nothing sent elsewhere.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export const gaugeview = process.env.GAUGEVIEW;
export const twinPanel = process.env.TWIN_PANEL_CONFIG;
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

export function temporaryFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "gaugeview-live-"));
}

// Starts the server; resolves once it prints its address.
export function startServer(args = [], port = 0) {
  const child = spawn(gaugeview, ["serve", ...args, "--port", String(port)], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  let errors = "";
  child.stderr.on("data", (data) => { errors += data; });
  return new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("gaugeview serve did not start: " + errors)), 30000);
    child.stdout.on("data", (data) => {
      out += data;
      const found = out.match(/serving the panel at (http:\/\/\S+)/);
      if (found) {
        clearTimeout(timer);
        resolve({
          child, url: found[1], port: Number(new URL(found[1]).port), errors: () => errors,
          output: () => out,
        });
      }
    });
    child.on("exit", (code) => reject(new Error(`gaugeview serve exited (${code}): ${errors}`)));
  });
}

// Stops the server as Ctrl-C does; resolves with its exit code.
export function stopServer(server, signal = "SIGINT") {
  return new Promise((resolve) => {
    if (server.child.exitCode !== null) return resolve(server.child.exitCode);
    server.child.on("exit", (code) => resolve(code));
    server.child.kill(signal);
  });
}

// A browser of a window of the default size, or as `device` says
// (viewport, deviceScaleFactor, hasTouch, isMobile).
export async function launchBrowser(device = {}) {
  const profile = temporaryFolder();
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=no-user-gesture-required",
    ],
    viewport: { width: 1700, height: 760 },
    deviceScaleFactor: 1,
    ...device,
  });
  return { context, close: async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

export async function openPage(browser, url) {
  const page = await browser.context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.gaugeviewLive && window.gaugeviewLive.connected &&
    window.gaugeviewLive.frame >= 0, null, { timeout: 20000 });
  // Painted: the frame has reached the canvas on screen.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  page.problems = problems;
  return page;
}

// The twin panel served, and open in a page of a fresh browser.
export async function openLivePanel() {
  const server = await startServer();
  try {
    const browser = await launchBrowser();
    return { server, browser, page: await openPage(browser, server.url) };
  } catch (error) {
    await stopServer(server);
    throw error;
  }
}

// The browser closed and the server stopped, if it still runs.
export async function closeLivePanel({ server, browser }) {
  await browser.close();
  if (server) await stopServer(server);
}

// The page's panel pixels, and a PNG decoded by the same browser, compared
// in the page: the count of differing pixels.
export async function pixelsDifferingFrom(page, pngBase64) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
      { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const theirs = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const ours = window.gaugeviewLive.pixels();
    if (ours.width !== bitmap.width || ours.height !== bitmap.height) return -1;
    let differing = 0;
    for (let i = 0; i < theirs.length; i += 4) {
      if (theirs[i] !== ours.data[i] || theirs[i + 1] !== ours.data[i + 1] ||
          theirs[i + 2] !== ours.data[i + 2]) differing++;
    }
    return differing;
  }, pngBase64);
}

export async function snapshotBase64(server, frame) {
  const response = await fetch(server.url + "snapshot.png" + (frame === undefined ? "" : "?frame=" + frame));
  if (!response.ok) throw new Error("snapshot: " + response.status);
  return { base64: Buffer.from(await response.arrayBuffer()).toString("base64"),
           frame: Number(response.headers.get("x-frame-number")) };
}

// Waits until the page shows the frame the server holds, to the pixel.
export async function waitUntilPageMatchesServer(page, server, timeout = 20000) {
  const until = Date.now() + timeout;
  let differing = -2;
  while (Date.now() < until) {
    const snapshot = await snapshotBase64(server);
    differing = await pixelsDifferingFrom(page, snapshot.base64);
    if (differing === 0) return 0;
    await page.waitForTimeout(150);
  }
  return differing;
}

// A picture gaugeview draws (its arguments before -o), as the PNG's bytes.
export function gaugeviewPng(args) {
  const folder = temporaryFolder();
  const file = path.join(folder, "picture.png");
  execFileSync(gaugeview, [...args, "-o", file]);
  const bytes = fs.readFileSync(file);
  fs.rmSync(folder, { recursive: true, force: true });
  return bytes;
}

export function panelPng(settings = [], extra = []) {
  return gaugeviewPng(["panel", twinPanel, ...settings.flatMap((s) => ["--set", s]), ...extra])
    .toString("base64");
}

// A frame pixel (a panel pixel when the frame is the panel at its own size)
// to a point on the page, on an unturned screen.
export async function pagePoint(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById("panel");
    const box = canvas.getBoundingClientRect();
    const frame = window.gaugeviewLive.pixels();
    return { x: box.left + ((px + 0.5) / frame.width) * box.width,
             y: box.top + ((py + 0.5) / frame.height) * box.height };
  }, [x, y]);
}

export async function stats(server) {
  return (await fetch(server.url + "stats.json")).json();
}

// The sum of the page's pixel values in a rectangle of the panel: changes
// when anything drawn there moves.
export async function regionSignature(page, x, y, width, height) {
  return page.evaluate(([rx, ry, rw, rh]) => {
    const data = window.gaugeviewLive.pixels().data;
    const width = window.gaugeviewLive.pixels().width;
    let sum = 0;
    for (let j = ry; j < ry + rh; ++j) {
      for (let i = rx; i < rx + rw; ++i) {
        const at = (j * width + i) * 4;
        sum += data[at] * 3 + data[at + 1] * 5 + data[at + 2] * 7;
      }
    }
    return sum;
  }, [x, y, width, height]);
}

// The cruise scenario played in a loop on the page's server for `seconds`,
// after a few seconds to settle, then stopped and the panel reset: what the
// server counted meanwhile. `bytesRatio` (bytes sent against the same frames
// sent whole, raw) depends on what changed, not on how fast: tiles, and
// zlib where it pays, make it small.
export async function measureCruise(page, server, seconds) {
  await page.evaluate(() => {
    window.gaugeviewLive.send({ type: "scenario", action: "example", name: "cruise" });
    window.gaugeviewLive.send({ type: "scenario", action: "loop", loop: true });
    window.gaugeviewLive.send({ type: "scenario", action: "play" });
  });
  await page.waitForFunction(() => window.gaugeviewLive.state?.scenario?.state === "playing");
  await page.waitForTimeout(3000);
  const start = await stats(server);
  const started = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const end = await stats(server);
  const elapsed = (Date.now() - started) / 1000;
  await page.evaluate(() => window.gaugeviewLive.send({ type: "scenario", action: "stop" }));
  await page.evaluate(() => window.gaugeviewLive.send({ type: "reset" }));
  const delta = (key) => end[key] - start[key];
  const cruise = {
    seconds: elapsed,
    sent: delta("frame_bytes"),
    full: delta("full_frame_bytes"),
    messages: delta("frame_messages"),
    ticks: delta("ticks"),
    published: delta("frames_published"),
    serverCpuNs: delta("tick_cpu_ns") + delta("frame_send_cpu_ns"),
    drawCpuNs: delta("draw_cpu_ns"),
  };
  cruise.bytesRatio = cruise.sent / cruise.full;
  return cruise;
}

// What measureCruise counted, in words.
export function describeCruise(cruise) {
  const kib = (bytes) => (bytes / cruise.seconds / 1024).toFixed(1);
  return `cruise, ${cruise.seconds.toFixed(1)} s: ${cruise.messages} frames sent of ` +
    `${cruise.published} changed in ${cruise.ticks} ticks; ${kib(cruise.sent)} KiB/s sent, ` +
    `${kib(cruise.full)} KiB/s had they been sent whole (${(100 * cruise.bytesRatio).toFixed(2)} %)`;
}

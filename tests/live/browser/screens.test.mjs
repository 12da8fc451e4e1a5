// The live panel on the screens people use, in Debian's chromium: a phone,
// a tablet and a small laptop by touch (the panel as large as its place
// allows, a tap clicks, a long press shows the help text until the next
// tap, a double tap opens a gauge's own screen); a gauge on a screen of its
// own, drawn by the server at the screen's size, equal to the host's own
// picture of it and turning its selector from there; the kiosk, with no
// control; the keyboard; values in the units a person reads; scenarios
// loaded while one plays, and only those that fit a panel offered. With
// FIGURES_DIR set, screenshots go to FIGURES_DIR/screens.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {
  startServer, stopServer, launchBrowser, openPage, gaugeviewPng, pagePoint, regionSignature,
  twinPanel, waitUntilPageMatchesServer,
} from "./harness.mjs";
import { readPng } from "./png.mjs";

// Places on the twin-engine panel, in panel pixels.
const FUEL_LABEL_1 = { x: 936, y: 205 };
const FUEL_LABEL_3 = { x: 936, y: 129 };
const FUEL_KNOB = [916, 131, 78, 73];
const FUEL_DIAL = { x: 955, y: 70 };
const RMI_CORNER = { x: 30, y: 30 };  // at the panel's top left corner
// The same on the fuel gauge's face (288 x 426).
const FACE_LABEL_1 = { x: 108, y: 355 };
const FACE_LABEL_3 = { x: 108, y: 210 };
const FACE_KNOB = [69, 213, 150, 140];

const DEVICES = [
  { name: "phone", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: "tablet", viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { name: "small-laptop", viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, hasTouch: true },
];
// Below this width the panel takes the whole width.
const NARROW = 1000;
const LONG_PRESS_MS = 900;

const screenshots = process.env.FIGURES_DIR ? path.join(process.env.FIGURES_DIR, "screens") : null;
if (screenshots) fs.mkdirSync(screenshots, { recursive: true });

async function shot(page, name) {
  if (screenshots) await page.screenshot({ path: path.join(screenshots, name + ".png") });
}

let server;

before(async () => { server = await startServer(); });
after(async () => { if (server) await stopServer(server); });

async function withBrowser(device, body) {
  const browser = await launchBrowser(device);
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

// The canvas's box on the page, its pixels, and the area it was fitted in.
function measure(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("panel");
    const box = canvas.getBoundingClientRect();
    const view = document.getElementById("view");
    const style = getComputedStyle(view);
    const frame = window.gaugeviewLive.pixels();
    return {
      box: { left: box.left, width: box.width, height: box.height },
      area: {
        width: view.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
        height: view.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom),
      },
      backing: { width: canvas.width, height: canvas.height },
      frame: { width: frame.width, height: frame.height },
      ratio: window.devicePixelRatio,
      window: { width: window.innerWidth, height: window.innerHeight },
      pageWidth: document.documentElement.scrollWidth,
    };
  });
}

function assertFitted(fit, label) {
  const scale = Math.min(fit.area.width / fit.frame.width, fit.area.height / fit.frame.height);
  const message = label + ": " + JSON.stringify(fit);
  // The largest box of the frame's proportions in its area, to a CSS pixel.
  assert.ok(Math.abs(fit.box.width - fit.frame.width * scale) <= 1, message);
  assert.ok(Math.abs(fit.box.height - fit.frame.height * scale) <= 1, message);
  // Its pixels are the device's.
  assert.ok(Math.abs(fit.backing.width - fit.box.width * fit.ratio) <= 1, message);
  assert.ok(Math.abs(fit.backing.height - fit.box.height * fit.ratio) <= 1, message);
  assert.ok(fit.pageWidth <= fit.window.width, "nothing wider than the window: " + message);
}

// A finger held still, then lifted.
async function longPress(page, at) {
  const touch = await page.context().newCDPSession(page);
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y }] });
  await page.waitForTimeout(LONG_PRESS_MS);
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await touch.detach();
}

async function tappedAndTaken(page, at) {
  await page.evaluate(() => { window.gaugeviewLive.lastClick = null; });
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => window.gaugeviewLive.lastClick?.answer);
  return page.evaluate(() => window.gaugeviewLive.lastClick.answer);
}

// The selector back on label 1, where the panel starts, whatever a test
// before left it at.
async function selectorAtStart(page) {
  await page.evaluate(([x, y]) => window.gaugeviewLive.send({ type: "click", x, y }), [FUEL_LABEL_1.x, FUEL_LABEL_1.y]);
  assert.equal(await waitUntilPageMatchesServer(page, server), 0);
}

async function untilChanged(page, region, before) {
  for (let i = 0; i < 100; ++i) {
    if (await regionSignature(page, ...region) !== before) return true;
    await page.waitForTimeout(50);
  }
  return false;
}

function tooltipOnScreen(page) {
  return page.evaluate(() => {
    const box = document.getElementById("tooltip").getBoundingClientRect();
    return box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth && box.bottom <= window.innerHeight;
  });
}

for (const device of DEVICES) {
  test(`${device.name} (${device.viewport.width} x ${device.viewport.height}): the panel fills its place; ` +
       "a tap turns the selector, a long press shows the help text on screen until the next tap", async () => {
    await withBrowser(device, async (browser) => {
      const page = await openPage(browser, server.url);
      await selectorAtStart(page);
      const fit = await measure(page);
      assertFitted(fit, device.name);
      if (fit.window.width < NARROW) {
        assert.ok(fit.box.width >= 0.95 * fit.window.width, JSON.stringify(fit));
      }
      await shot(page, device.name);

      const knob = await regionSignature(page, ...FUEL_KNOB);
      const label3 = await pagePoint(page, FUEL_LABEL_3.x, FUEL_LABEL_3.y);
      const answer = await tappedAndTaken(page, label3);
      assert.equal(answer.gauge, "fuel_gauge");
      assert.equal(answer.taken, true);
      assert.ok(await untilChanged(page, FUEL_KNOB, knob));
      assert.equal(await page.isVisible("#tooltip"), false, "a tap shows no help text");

      await longPress(page, label3);
      await page.waitForFunction(() => !document.getElementById("tooltip").hidden);
      assert.equal(await page.textContent("#tooltip"), "Fuel quantity");
      assert.ok(await tooltipOnScreen(page));
      await page.evaluate(() => { window.gaugeviewLive.lastClick = null; });
      await page.touchscreen.tap(label3.x, label3.y);
      await page.waitForFunction(() => document.getElementById("tooltip").hidden);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.gaugeviewLive.lastClick), null, "that tap clicks nothing");

      // At the panel's corner the help text stays on the screen.
      await longPress(page, await pagePoint(page, RMI_CORNER.x, RMI_CORNER.y));
      await page.waitForFunction(() => !document.getElementById("tooltip").hidden);
      assert.ok(await tooltipOnScreen(page));
      await shot(page, device.name + "-help-text");
      await page.touchscreen.tap(label3.x, label3.y);
      await page.waitForFunction(() => document.getElementById("tooltip").hidden);

      const back = await tappedAndTaken(page, await pagePoint(page, FUEL_LABEL_1.x, FUEL_LABEL_1.y));
      assert.equal(back.taken, true);
      assert.equal(await waitUntilPageMatchesServer(page, server), 0);
      assert.deepEqual(page.problems, []);
    });
  });
}

test("a double tap on a gauge opens its own screen", async () => {
  await withBrowser(DEVICES[1], async (browser) => {
    const page = await openPage(browser, server.url);
    const dial = await pagePoint(page, FUEL_DIAL.x, FUEL_DIAL.y);
    await page.touchscreen.tap(dial.x, dial.y);
    await page.waitForTimeout(80);
    await page.touchscreen.tap(dial.x, dial.y);
    await page.waitForURL(/\?gauge=fuel_gauge$/);
    await page.waitForFunction(() => window.gaugeviewLive?.view?.gauges?.[0] === "fuel_gauge");
  });
});

test("a gauge on a screen of its own is the host's own picture of it at the screen's size, " +
     "and a tap there turns its selector", async () => {
  const device = { viewport: { width: 320, height: 400 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  await withBrowser(device, async (browser) => {
    const page = await openPage(browser, server.url + "?gauge=fuel_gauge");
    await page.evaluate(([x, y]) => window.gaugeviewLive.send({ type: "click", gauge: "fuel_gauge", x, y }),
      [FACE_LABEL_1.x, FACE_LABEL_1.y]);
    await page.waitForTimeout(300);
    const view = await page.evaluate(() => window.gaugeviewLive.view);
    // 320 x 400 CSS pixels at twice the pixels: the view asked is 640 x 800.
    assert.deepEqual(view.asked, { width: 640, height: 800 });
    assert.deepEqual(view.gauges, ["fuel_gauge"]);
    assertFitted(await measure(page), "one gauge");
    const scale = view.places[0].scale_x;
    assert.equal(scale, 800 / 426);  // its height fills the screen's
    const host = readPng(gaugeviewPng(["render", "fuel_gauge", "--scale", String(scale)]));
    assert.deepEqual([host.width, host.height], [view.width, view.height]);
    const differing = await page.evaluate((expected) => {
      const bytes = Uint8Array.from(atob(expected), (c) => c.charCodeAt(0));
      const ours = window.gaugeviewLive.pixels().data;
      let count = 0;
      for (let i = 0, j = 0; j < bytes.length; i += 4, j += 3) {
        if (ours[i] !== bytes[j] || ours[i + 1] !== bytes[j + 1] || ours[i + 2] !== bytes[j + 2]) count++;
      }
      return count;
    }, Buffer.from(host.rgb).toString("base64"));
    assert.equal(differing, 0);
    await shot(page, "fuel-gauge-screen");

    const knob = FACE_KNOB.map((side) => Math.floor(side * scale));
    const before = await regionSignature(page, ...knob);
    const label3 = await pagePoint(page, FACE_LABEL_3.x * scale, FACE_LABEL_3.y * scale);
    const answer = await tappedAndTaken(page, label3);
    assert.deepEqual([answer.gauge, answer.taken, answer.face], ["fuel_gauge", true, true]);
    assert.ok(await untilChanged(page, knob, before));
    const label1 = await pagePoint(page, FACE_LABEL_1.x * scale, FACE_LABEL_1.y * scale);
    assert.equal((await tappedAndTaken(page, label1)).taken, true);
    assert.deepEqual(page.problems, []);
  });
});

test("a screen turned a quarter and placed behind a cut-out", async () => {
  await withBrowser({ viewport: { width: 800, height: 600 } }, async (browser) => {
    const page = await openPage(browser,
      server.url + "?gauges=tachometer,manifold_pressure&rotate=90&x=100&y=50&width=400&height=500");
    const view = await page.evaluate(() => window.gaugeviewLive.view);
    // The screen is 500 wide and 400 high before its turn.
    assert.deepEqual(view.asked, { width: 496, height: 400 });
    const box = await page.evaluate(() => {
      const r = document.getElementById("panel").getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
    assert.ok(box.left >= 99 && box.top >= 49 && box.right <= 501 && box.bottom <= 551, JSON.stringify(box));
    await shot(page, "turned");
  });
});

test("the kiosk shows the panel alone: no control and no cursor; a corner tap opens its menu; " +
     "a lost connection is still told", async () => {
  const own = await startServer();
  await withBrowser({ viewport: { width: 1280, height: 720 }, hasTouch: true }, async (browser) => {
    const page = await openPage(browser, own.url + "?kiosk");
    const shown = await page.evaluate(() => [...document.querySelectorAll("button, a, input, select, header, aside")]
      .filter((element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden")
      .map((element) => element.id || element.tagName));
    assert.deepEqual(shown, []);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("panel")).cursor), "none");
    const fit = await measure(page);
    assertFitted(fit, "kiosk");
    assert.equal(fit.box.width, 1280);
    await shot(page, "kiosk");
    await page.touchscreen.tap(1270, 710);
    await page.waitForSelector("#kiosk-menu", { state: "visible" });
    await page.tap("#kiosk-close");
    await page.waitForSelector("#kiosk-menu", { state: "hidden" });
    assert.equal(await stopServer(own), 0);
    await page.waitForSelector("#banner", { state: "visible" });
  });
});

test("from the keyboard: Tab reaches the selector's label 3, its help text is its name, Enter turns it", async () => {
  await withBrowser({}, async (browser) => {
    const page = await openPage(browser, server.url);
    await selectorAtStart(page);
    const onLabel3 = () => page.evaluate(([x, y]) => {
      const box = window.gaugeviewLive.focus?.panelBox;
      return !!box && x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
    }, [FUEL_LABEL_3.x, FUEL_LABEL_3.y]);
    for (let presses = 0; presses < 120 && !(await onLabel3()); ++presses) await page.keyboard.press("Tab");
    assert.ok(await onLabel3());
    assert.equal(await page.evaluate(() => document.activeElement.id), "panel");
    await page.waitForFunction(() => window.gaugeviewLive.focus?.name);
    assert.equal(await page.evaluate(() => window.gaugeviewLive.focus.name), "Fuel quantity");
    assert.equal(await page.textContent("#focus-name"), "Fuel quantity");
    assert.equal(await page.getAttribute("#panel", "aria-label"), "Fuel quantity");
    assert.equal(await page.isVisible("#focus-ring"), true);
    const knob = await regionSignature(page, ...FUEL_KNOB);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.gaugeviewLive.lastClick?.answer?.taken);
    assert.ok(await untilChanged(page, FUEL_KNOB, knob));
    // The arrow keys go to the nearest area that way: down, towards label 1.
    await page.keyboard.press("ArrowDown");
    assert.equal(await onLabel3(), false);
    await page.evaluate(() => window.gaugeviewLive.send({ type: "click", x: 936, y: 205 }));
  });
});

test("values are shown and taken in the units a person reads them in, the raw value beside", async () => {
  await withBrowser({}, async (browser) => {
    const page = await openPage(browser, server.url);
    const row = (token) => page.evaluate((t) => {
      const box = document.querySelector(`.variable[data-token="${t}"]`);
      return { held: box.querySelector(".held").textContent, raw: box.querySelector(".raw").textContent,
               unit: box.querySelector(".unit")?.textContent, field: box.querySelector('input[type="number"]')?.value };
    }, token);
    const tachometer = await row(135);
    assert.equal(tachometer.held, "2300 rpm");
    assert.deepEqual([tachometer.field, tachometer.unit], ["2300", "rpm"]);
    assert.match(tachometer.raw, /raw 6133\.333 .*token 135/);
    assert.equal((await row(147)).held, "75.0 °C");
    assert.equal((await row(152)).held, "28.00 inHg");
    assert.equal((await row(148)).held, "75.0 psi");
    assert.equal((await row(81)).held, "45.0 °");
    assert.equal((await row(291)).held, "75.0 %151.5 US gal");

    // A row's text is written again only when its value changed.
    const rawValueOf = (t) => `.variable[data-token="${t}"] .raw b`;
    await page.evaluate(([oil, tachometer]) => {
      document.querySelector(oil).marked = document.querySelector(tachometer).marked = true;
    }, [rawValueOf(147), rawValueOf(135)]);
    await page.getByLabel("engine1_tachometer value", { exact: true }).fill("2600");
    await page.getByLabel("engine1_tachometer value", { exact: true }).press("Enter");
    await page.waitForFunction(() => Math.abs(window.gaugeviewLive.values["135"] - 2600 * 12000 / 4500) < 1e-6);
    await page.waitForFunction(() => document.querySelector('.variable[data-token="135"] .held').textContent === "2600 rpm");
    assert.deepEqual(await page.evaluate(([oil, tachometer]) =>
      [document.querySelector(oil).marked, document.querySelector(tachometer).marked],
    [rawValueOf(147), rawValueOf(135)]), [true, undefined]);
    await page.evaluate(() => window.gaugeviewLive.send({ type: "reset" }));
  });
});

test("Load switches scenarios while one plays; a panel is offered the scenarios that fit it", async () => {
  await withBrowser({}, async (browser) => {
    const page = await openPage(browser, server.url);
    await page.selectOption("#scenario-example", "cruise");
    await page.click("#scenario-load");
    await page.waitForFunction(() => window.gaugeviewLive.state?.scenario?.name === "cruise");
    await page.click("#play");
    await page.waitForFunction(() => window.gaugeviewLive.state?.scenario?.state === "playing");
    await page.selectOption("#scenario-example", "take_off");
    // States keep coming while it plays; the pick stays.
    const time = await page.evaluate(() => window.gaugeviewLive.state.scenario.time);
    await page.waitForFunction((t) => window.gaugeviewLive.state.scenario.time > t + 0.3, time);
    assert.equal(await page.inputValue("#scenario-example"), "take_off");
    await page.click("#scenario-load");
    await page.waitForFunction(() => window.gaugeviewLive.state?.scenario?.name === "take_off");
    await page.click("#stop");
    await page.evaluate(() => window.gaugeviewLive.send({ type: "reset" }));
  });
  const twin = await (await fetch(server.url + "panel.json")).json();
  assert.deepEqual(twin.scenarios,
    ["cold_and_dark", "cruise", "engine_failure", "engine_start", "flight", "fuel_imbalance", "take_off"]);
  const dual = await startServer([path.join(path.dirname(twinPanel), "..", "dual_engine", "panel.cfg")]);
  try {
    const offered = (await (await fetch(dual.url + "panel.json")).json()).scenarios;
    assert.deepEqual(offered, ["cold_and_dark", "cruise", "engine_failure", "take_off"]);
  } finally {
    await stopServer(dual);
  }
});

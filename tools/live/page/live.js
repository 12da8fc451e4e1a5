// The live panel's page. It paints the frames the view socket brings (the
// changed rectangles of the host's own pixels) and shows them as large as
// its place allows at the device's pixel ratio; sends clicks and hovers
// from the mouse, the finger and the keyboard; sets variables in the units
// a person reads them in; plays scenarios; plays the panel's sound once
// asked to.
//
// Its address chooses what it shows (docs/live-panel.md):
//   /                      the panel with its controls
//   /?gauge=NAME           one gauge on a screen of its own, drawn by the
//   /?gauges=A,B           server at the screen's size; or a chosen set
//   /?kiosk                the panel (or the gauges asked) alone: no
//                          control, no cursor; a long press or a corner tap
//                          opens a small menu
//   rotate=90 (0, 180, 270), x=, y=, width=, height=
//                          a screen turned, or placed behind a cut-out
import { Controls } from "./controls.js";
import { keepAwake, wireFullscreen } from "./display.js";
import { FrameCanvas } from "./frames.js";
import { KeyboardAreas } from "./keyboard.js";
import { FrameLayout } from "./layout.js";
import { wirePointer } from "./pointer.js";
import { Screen } from "./screen.js";
import { Sound } from "./sound.js";
import { Tooltip } from "./tooltip.js";

const RECONNECT_MS = 1000;
const VIEW_REFUSED_RETRY_MS = 5000;
const MESSAGE_SHOW_MS = 6000;
const RESIZE_SETTLE_MS = 250;
// A screen asks for a view again when its size moves by this many device pixels.
const RESIZE_ASK_AGAIN_PX = 8;

const $ = (id) => document.getElementById(id);

// What the address asks for.
function readOptions(search) {
  const params = new URLSearchParams(search);
  const list = params.get("gauges") ?? params.get("gauge");
  const number = (name) => {
    const text = params.get(name);
    return text !== null && text !== "" && Number.isFinite(Number(text)) ? Number(text) : null;
  };
  const rotate = number("rotate");
  const [x, y, width, height] = ["x", "y", "width", "height"].map(number);
  const placed = [x, y, width, height].some((value) => value !== null);
  return {
    gauges: list ? list.split(",").filter(Boolean) : null,
    kiosk: params.has("kiosk"),
    rotate: [0, 90, 180, 270].includes(rotate) ? rotate : 0,
    area: placed ? { x: x ?? 0, y: y ?? 0, width, height } : null,
  };
}

const options = readOptions(location.search);
// A screen: the panel or the gauges alone, drawn by the server at the screen's size.
const onScreen = options.gauges !== null || options.kiosk || options.area !== null || options.rotate !== 0;
document.body.classList.toggle("screen", onScreen);
document.body.classList.toggle("kiosk", options.kiosk);

const canvas = $("panel");
const view = $("view");
const tooltip = new Tooltip($("tooltip"), null);
const frames = new FrameCanvas();
const screen = new Screen({
  view, screen: $("screen"), stage: $("stage"), canvas, rotate: options.rotate,
  area: options.area && {
    x: options.area.x, y: options.area.y,
    get width() { return options.area.width ?? view.clientWidth - options.area.x; },
    get height() { return options.area.height ?? view.clientHeight - options.area.y; },
  },
});
tooltip.screen = screen;

// What a test (or a curious person in the console) can read.
const live = {
  options,
  frame: -1,            // the frame number the canvas shows
  framesApplied: 0,
  connected: false,
  connections: 0,
  values: {},
  state: null,
  view: null,           // a screen's view, as its first message describes it
  focus: null,          // the click area the keyboard is on
  wakeLock: null,
  lastError: null,
  lastClick: null,
  audio: {
    on: false, muted: false, played: 0, underruns: 0, dropped: 0, buffered: 0, peak: 0,
    loudest: 0, chunks: 0, rate: 0,
  },
  // The frame's pixels as the page holds them (RGBA, rows from the top).
  pixels() { return frames.pixels(); },
  send(message) { return sendControl(message); },
};
window.gaugeviewLive = live;

let panel = null;           // /panel.json
let layout = null;          // where the gauges lie on the frame
let viewSocket = null;
let controlSocket = null;
let audioSocket = null;
let reconnectTimer = null;
let viewRetryTimer = null;
let viewRefused = null;
let askedSize = null;
let nextId = 1;
let frameWork = Promise.resolve();
let paintPending = false;
let acksDue = [];

// ---- connection -----------------------------------------------------------

function socketUrl(path) {
  return (location.protocol === "https:" ? "wss://" : "ws://") + location.host + path;
}

// The view socket's address: the panel at its own size with the controls;
// on a screen, the gauges (or the panel) drawn at the screen's size.
function viewAddress() {
  if (!onScreen) return "/view";
  askedSize = screen.deviceSize();
  const size = `width=${askedSize.width}&height=${askedSize.height}`;
  if (!options.gauges) return "/view?" + size;
  return `/view?gauges=${encodeURIComponent(options.gauges.join(","))}&${size}`;
}

// The banner's words while the page waits for the panel, and the status of
// a panel that has all the viewers it takes.
const RECONNECTING = document.getElementById("banner").textContent;
const SERVER_FULL = 503;

function setStatus(connected) {
  live.connected = connected;
  const status = $("status");
  status.textContent = connected ? "connected" : "disconnected";
  status.className = "status " + (connected ? "connected" : "disconnected");
  const dot = $("screen-status");
  dot.className = "dot" + (connected ? " connected" : "");
  dot.title = status.textContent;
  $("banner").hidden = connected;
}

function lost() {
  if (reconnectTimer !== null) return;
  setStatus(false);
  clearTimeout(viewRetryTimer);
  for (const socket of [viewSocket, controlSocket, audioSocket]) {
    if (socket) { socket.onclose = null; socket.close(); }
  }
  viewSocket = controlSocket = audioSocket = null;
  reconnectTimer = setTimeout(() => { reconnectTimer = null; connect(); }, RECONNECT_MS);
}

async function connect() {
  try {
    const response = await fetch("/panel.json", { cache: "no-store" }).catch(() => null);
    // A full panel says so (503); the banner shows its words until it takes the page.
    const full = response !== null && response.status === SERVER_FULL;
    $("banner").textContent = full ? (await response.text()).trim() : RECONNECTING;
    if (!response || !response.ok) {
      throw new Error("panel.json: " + (response ? response.status : "unreachable"));
    }
    const description = await response.json();
    if (!panel || JSON.stringify(description) !== JSON.stringify(panel)) {
      panel = description;
      controls.build(panel);
      if (live.state) controls.showFeed(live.state.feed);
      if (!onScreen) useLayout(FrameLayout.ofPanel(panel), panel.width, panel.height);
    }
  } catch (error) {
    lost();
    return;
  }
  let opened = 0;
  const onOpen = () => { if (++opened === 2) { live.connections++; setStatus(true); } };
  controlSocket = new WebSocket(socketUrl("/control"));
  controlSocket.onopen = onOpen;
  controlSocket.onmessage = (event) => controlMessage(JSON.parse(event.data));
  controlSocket.onclose = lost;
  openView(onOpen);
  if (live.audio.on) openAudioSocket();
}

function openView(onOpen) {
  if (viewSocket) { viewSocket.onclose = null; viewSocket.close(); }
  viewRefused = null;
  acksDue = [];
  const socket = new WebSocket(socketUrl(viewAddress()));
  socket.binaryType = "arraybuffer";
  if (onOpen) socket.onopen = onOpen;
  socket.onmessage = (event) => {
    if (socket !== viewSocket) return;
    if (typeof event.data === "string") return viewText(JSON.parse(event.data));
    const data = event.data;
    frameWork = frameWork.then(() => applyFrame(data, socket)).catch((error) => showError(String(error)));
  };
  socket.onclose = () => {
    if (socket !== viewSocket) return;
    if (viewRefused === null) return lost();
    // Refused (sixteen views drawn, none of these gauges): asked again later.
    viewSocket = null;
    viewRetryTimer = setTimeout(() => openView(null), VIEW_REFUSED_RETRY_MS);
  };
  viewSocket = socket;
}

// The view socket's text: the view given, or why none was.
function viewText(message) {
  const notice = $("view-notice");
  if (message.type === "view") {
    live.view = message;
    useLayout(FrameLayout.ofView(panel, message), message.width, message.height);
    notice.hidden = !message.nearest;
    notice.textContent = "Shown from a view drawn for a screen of another size: the server draws 16 views at the most.";
  } else if (message.type === "error") {
    viewRefused = message.error;
    notice.hidden = false;
    notice.textContent = "No view: " + message.error;
    showError(message.error);
  }
}

function useLayout(made, width, height) {
  layout = made;
  screen.setFrameSize(width, height);
  screen.fit();
  keyboard.setAreas(layout.clickAreas());
}

function sendControl(message) {
  if (!controlSocket || controlSocket.readyState !== WebSocket.OPEN) return null;
  const id = nextId++;
  controlSocket.send(JSON.stringify({ ...message, id }));
  return id;
}

// ---- frames ---------------------------------------------------------------

async function applyFrame(buffer, socket) {
  const number = await frames.apply(buffer, () => {
    screen.setFrameSize(frames.width, frames.height);
    screen.fit();
    keyboard.outline();
  });
  if (number === null || socket !== viewSocket) return;
  live.frame = number;
  live.framesApplied++;
  acksDue.push(number);
  schedulePaint();
}

// The frame reaches the screen at the next animation frame; then it is acknowledged.
function schedulePaint() {
  if (paintPending) return;
  paintPending = true;
  requestAnimationFrame(() => {
    paintPending = false;
    screen.paint(frames.canvas);
    if (viewSocket && viewSocket.readyState === WebSocket.OPEN && acksDue.length > 0) {
      viewSocket.send(JSON.stringify({ type: "ack", frame: acksDue[acksDue.length - 1] }));
    }
    acksDue = [];
  });
}

let resizeTimer = null;
function resized() {
  document.documentElement.style.setProperty("--header-height", $("header").offsetHeight + "px");
  screen.fit();
  screen.paint(frames.canvas);
  keyboard.outline();
  if (!onScreen || !viewSocket) return;
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => {
    const size = screen.deviceSize();
    if (askedSize && Math.abs(size.width - askedSize.width) < RESIZE_ASK_AGAIN_PX &&
        Math.abs(size.height - askedSize.height) < RESIZE_ASK_AGAIN_PX) return;
    openView(null);
  }, RESIZE_SETTLE_MS);
}
window.addEventListener("resize", resized);

// ---- hovering: the mouse, a long press, the keyboard's focus ---------------

let hoverInFlight = null;  // { id, then }
let hoverWanted = null;    // { target, then }

// Asks what lies at a frame pixel; `then(answer)` is told (null: nothing).
function askHover(point, then) {
  const target = point && layout ? layout.target(point.x, point.y) : null;
  if (!target) return then(null);
  hoverWanted = { target, then };
  pumpHover();
}

function pumpHover() {
  if (hoverInFlight || !hoverWanted) return;
  const { target, then } = hoverWanted;
  hoverWanted = null;
  const id = sendControl({ type: "hover", ...target });
  if (id !== null) hoverInFlight = { id, then };
}

function hoverAnswered(answer) {
  const then = hoverInFlight && hoverInFlight.then;
  hoverInFlight = null;
  if (then) then(answer);
  pumpHover();
}

let mouseAt = null;  // where the mouse is on the screen

function clickAt(point) {
  const target = point && layout ? layout.target(point.x, point.y) : null;
  if (!target) return;
  live.lastClick = { ...target, sentAt: performance.now(), answer: null };
  sendControl({ type: "click", ...target });
}

function openKioskMenu() {
  tooltip.hide();
  $("kiosk-menu").hidden = false;
}

wirePointer({
  surface: $("screen"), canvas, screen, kiosk: options.kiosk,
  on: {
    hover(point, at) {
      if (options.kiosk) return;
      mouseAt = at;
      if (!point) return tooltip.pinned || tooltip.hide();
      askHover(point, (answer) => {
        canvas.style.cursor = answer && answer.hand ? "pointer" : "default";
        if (!mouseAt || tooltip.pinned) return;
        if (answer && answer.tooltip) tooltip.show(answer.tooltip, mouseAt);
        else tooltip.hide();
      });
    },
    leave() {
      mouseAt = null;
      hoverWanted = null;
      canvas.style.cursor = "default";
      if (!tooltip.pinned) tooltip.hide();
    },
    click: clickAt,
    longPress(point, at) {
      if (options.kiosk) return openKioskMenu();
      askHover(point, (answer) => {
        const text = answer && (answer.tooltip || answer.gauge);
        if (text) tooltip.show(text, at, { above: true, pinned: true });
      });
    },
    doubleTap(point) {
      const place = layout && layout.placeAt(point.x, point.y);
      if (!place || layout.inClickArea(point.x, point.y)) return;
      if (options.gauges && options.gauges.length === 1) return;
      location.href = "/?gauge=" + encodeURIComponent(place.module) + (options.kiosk ? "&kiosk" : "");
    },
    corner: openKioskMenu,
    dismiss() {
      if (!$("kiosk-menu").hidden) {
        $("kiosk-menu").hidden = true;
        return true;
      }
      if (!tooltip.pinned) return false;
      tooltip.hide();
      return true;
    },
  },
});

const keyboard = new KeyboardAreas({
  canvas, ring: $("focus-ring"), screen,
  on: {
    focus(area) {
      live.focus = { module: area.module, index: area.index, box: area.box, panelBox: area.panelBox, name: null };
      askHover(area.middle, (answer) => {
        if (!live.focus || live.focus.module !== area.module || live.focus.index !== area.index) return;
        const name = (answer && answer.tooltip) || area.module;
        live.focus.name = name;
        $("focus-name").textContent = name;
        canvas.setAttribute("aria-label", name);
        const below = screen.frameToScreen(area.middle.x, area.box.y + area.box.height);
        tooltip.show(name, { x: below.x - 14, y: below.y - 10 });
      });
    },
    click(area) {
      clickAt(area.middle);
    },
  },
});
canvas.addEventListener("blur", () => {
  live.focus = null;
  if (!tooltip.pinned) tooltip.hide();
});

// ---- messages -------------------------------------------------------------

let messageTimer = null;
function showMessage(text, ok) {
  const box = $("message");
  box.textContent = text;
  box.className = "message" + (ok ? " ok" : "");
  clearTimeout(messageTimer);
  messageTimer = setTimeout(() => { box.textContent = ""; }, MESSAGE_SHOW_MS);
}
function showError(text) {
  live.lastError = text;
  showMessage(text, false);
}

const controls = new Controls({ send: sendControl, showError });
controls.wire();

function controlMessage(message) {
  switch (message.type) {
    case "values":
      live.values = message.values;
      return controls.showValues(message.values);
    case "state":
      live.state = message;
      return controls.showState(message);
    case "hover":
      return hoverAnswered(message);
    case "error":
      if (hoverInFlight && message.id === hoverInFlight.id) hoverAnswered(null);
      return showError(message.error);
    case "click":
      if (live.lastClick) live.lastClick.answer = message;
      return;
    case "scenario":
      if (message.name) showMessage(`Loaded ${message.name} (${message.length} s)`, true);
      return;
    default:
      return;
  }
}

const toggleNight = () => sendControl({ type: "lighting", night: !(live.state && live.state.night) });
$("night").addEventListener("click", toggleNight);
$("kiosk-night").addEventListener("click", toggleNight);
$("kiosk-close").addEventListener("click", () => { $("kiosk-menu").hidden = true; });
{
  const params = new URLSearchParams(location.search);
  params.delete("kiosk");
  const rest = params.toString();
  $("kiosk-leave").href = "/" + (rest ? "?" + rest : "");
}
$("screen-bar").hidden = !onScreen || options.kiosk;
wireFullscreen(document.querySelectorAll(".fullscreen"));
if (onScreen) keepAwake((state) => { live.wakeLock = state; });

// ---- sound ----------------------------------------------------------------

const sound = new Sound({ audio: live.audio, openSocket: openAudioSocket, showError });

function openAudioSocket() {
  audioSocket = new WebSocket(socketUrl("/audio"));
  audioSocket.binaryType = "arraybuffer";
  audioSocket.onmessage = (event) => {
    if (typeof event.data === "string") return showError(JSON.parse(event.data).error);
    sound.chunk(event.data);
  };
  audioSocket.onclose = lost;
}

sound.wire(() => controlSocket !== null, () => {
  if (audioSocket) { audioSocket.onclose = null; audioSocket.close(); audioSocket = null; }
});

resized();
connect();

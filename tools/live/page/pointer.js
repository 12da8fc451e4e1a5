// The mouse and the finger on the panel's screen (the canvas and the black
// around it; not the menus and notices over it). A mouse hovers (the help
// text follows it) and clicks. A finger's tap clicks and never hovers; a
// long press shows the help text (or, on a kiosk screen, its menu), and the
// next tap takes it away without clicking; a double tap (a double click)
// on a gauge opens its screen. On a kiosk screen a tap in a corner opens
// the menu. What each does is the caller's: `on` holds
//   hover(point | null, at)   the mouse over a frame point (at: screen point)
//   leave()                   the mouse gone
//   click(point, at)          a click or tap at a frame point
//   longPress(point, at)      a finger held still
//   doubleTap(point)
//   corner(at)                a tap in a corner (kiosk only)
//   dismiss()                 a tap that only takes the long press's text away: true when it did
const LONG_PRESS_MS = 550;
const MOVE_SLOP_PX = 10;
const DOUBLE_TAP_MS = 350;
const DOUBLE_TAP_PX = 30;
const CORNER_PX = 48;

export function wirePointer({ surface, canvas, screen, kiosk, on }) {
  let lastType = "mouse";
  const stage = canvas.parentElement;
  const listen = (type, handler) => surface.addEventListener(type, (event) => {
    if (event.target === canvas || event.target === stage || event.target === surface) handler(event);
  });
  let press = null;
  // The click of a tap that took the help text away, or that ends a long
  // press, is no click; the next touch starts afresh.
  let swallowClick = false;
  let lastTap = null;

  const screenAt = (event) => screen.toScreen(event.clientX, event.clientY);
  const cancelPress = () => {
    if (press) clearTimeout(press.timer);
    press = null;
  };

  listen("pointerdown", (event) => {
    lastType = event.pointerType;
    swallowClick = false;
    if (on.dismiss()) {
      swallowClick = true;
      return;
    }
    if (event.pointerType === "mouse") return;
    cancelPress();
    const started = { x: event.clientX, y: event.clientY, timer: 0 };
    started.timer = setTimeout(() => {
      swallowClick = true;
      const at = screen.toScreen(started.x, started.y);
      on.longPress(screen.screenToFrame(at), at);
    }, LONG_PRESS_MS);
    press = started;
  });
  listen("pointermove", (event) => {
    if (press && Math.hypot(event.clientX - press.x, event.clientY - press.y) > MOVE_SLOP_PX) cancelPress();
    if (event.pointerType !== "mouse") return;
    const at = screenAt(event);
    on.hover(screen.screenToFrame(at), at);
  });
  listen("pointerup", cancelPress);
  listen("pointercancel", cancelPress);
  surface.addEventListener("pointerleave", (event) => { if (event.pointerType === "mouse") on.leave(); });
  // A long press is the page's own.
  listen("contextmenu", (event) => event.preventDefault());

  listen("click", (event) => {
    if (swallowClick) {
      swallowClick = false;
      return;
    }
    const at = screenAt(event);
    if (kiosk && screen.inCorner(at, CORNER_PX)) return on.corner(at);
    const point = screen.screenToFrame(at);
    if (!point) return;
    on.click(point, at);
    if (lastType === "mouse") return;
    const now = performance.now();
    if (lastTap && now - lastTap.time < DOUBLE_TAP_MS &&
        Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < DOUBLE_TAP_PX) {
      lastTap = null;
      on.doubleTap(point);
    } else {
      lastTap = { time: now, x: event.clientX, y: event.clientY };
    }
  });
  listen("dblclick", (event) => {
    if (lastType !== "mouse") return;
    const point = screen.screenToFrame(screenAt(event));
    if (point) on.doubleTap(point);
  });
}

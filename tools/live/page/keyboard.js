// The panel from the keyboard. The canvas takes the focus; Tab and
// Shift+Tab go from one click area to the next in the gauges' order (and on
// out of the canvas past the last), the arrow keys to the nearest area that
// way; the area with the focus is outlined, and Enter (or Space) clicks its
// middle. `on.focus(area)` is told each area the focus comes to, so that
// its help text becomes its accessible name; `on.click(area)` clicks.
const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
// Beside the way asked counts this much more than along it.
const ASIDE_WEIGHT = 2;

export class KeyboardAreas {
  constructor({ canvas, ring, screen, on }) {
    Object.assign(this, { canvas, ring, screen, on });
    this.areas = [];
    this.current = -1;
    canvas.addEventListener("focus", () => {
      if (this.current < 0 && this.areas.length > 0 && canvas.matches(":focus-visible")) this.select(0);
    });
    canvas.addEventListener("blur", () => this.select(-1));
    canvas.addEventListener("keydown", (event) => this.key(event));
  }

  get focused() { return this.current >= 0 ? this.areas[this.current] : null; }

  // The click areas the frame shows now; the focus stays on the same one.
  setAreas(areas) {
    const was = this.focused;
    this.areas = areas;
    const again = was ? areas.findIndex((a) => a.module === was.module && a.index === was.index) : -1;
    this.current = again;
    this.outline();
  }

  select(index) {
    this.current = index;
    this.outline();
    if (this.focused) this.on.focus(this.focused);
  }

  outline() {
    const area = this.focused;
    this.ring.hidden = !area;
    if (!area) return;
    const { frameWidth, frameHeight } = this.screen;
    Object.assign(this.ring.style, {
      left: (area.box.x / frameWidth) * 100 + "%", top: (area.box.y / frameHeight) * 100 + "%",
      width: (area.box.width / frameWidth) * 100 + "%", height: (area.box.height / frameHeight) * 100 + "%",
    });
  }

  key(event) {
    const count = this.areas.length;
    if (count === 0) return;
    if (event.key === "Tab") {
      const next = this.current + (event.shiftKey ? -1 : 1);
      if (this.current >= 0 && (next < 0 || next >= count)) return;  // on out of the canvas
      event.preventDefault();
      this.select(this.current < 0 ? (event.shiftKey ? count - 1 : 0) : next);
    } else if (ARROWS[event.key]) {
      event.preventDefault();
      this.select(this.current < 0 ? 0 : this.nearest(ARROWS[event.key]));
    } else if ((event.key === "Enter" || event.key === " ") && this.focused) {
      event.preventDefault();
      this.on.click(this.focused);
    }
  }

  // The nearest area whose middle lies the way asked, or the one there is.
  nearest([dx, dy]) {
    const from = this.areas[this.current].middle;
    let best = this.current, bestScore = Infinity;
    this.areas.forEach((area, index) => {
      if (index === this.current) return;
      const to = area.middle;
      const along = (to.x - from.x) * dx + (to.y - from.y) * dy;
      if (along <= 0) return;
      const aside = Math.abs((to.x - from.x) * dy - (to.y - from.y) * dx);
      const score = along + ASIDE_WEIGHT * aside;
      if (score < bestScore) { bestScore = score; best = index; }
    });
    return best;
  }
}

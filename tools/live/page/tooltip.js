// The help text of what lies under the pointer, a long press or the focus,
// shown beside it within the screen: never past an edge, and above a finger
// rather than under it.
const MARGIN = 4;
const BESIDE_POINTER = { x: 14, y: 18 };
const ABOVE_FINGER = 28;

export class Tooltip {
  constructor(element, screen) {
    this.element = element;
    this.screen = screen;
    this.pinned = false;  // shown by a long press: the next tap takes it away
  }

  // `at` is a point of the screen; `above` puts the text over it.
  show(text, at, { above = false, pinned = false } = {}) {
    const element = this.element;
    element.textContent = text;
    element.hidden = false;
    this.pinned = pinned;
    const { width, height } = this.screen.screenBox;
    const boxWidth = element.offsetWidth, boxHeight = element.offsetHeight;
    let left = at.x + (above ? -boxWidth / 2 : BESIDE_POINTER.x);
    let top = above ? at.y - boxHeight - ABOVE_FINGER : at.y + BESIDE_POINTER.y;
    // No room above the finger: below it; none below the pointer: above it.
    if (above && top < MARGIN) top = at.y + ABOVE_FINGER;
    if (!above && top + boxHeight > height - MARGIN) top = at.y - boxHeight - MARGIN * 2;
    left = Math.max(MARGIN, Math.min(left, width - boxWidth - MARGIN));
    top = Math.max(MARGIN, Math.min(top, height - boxHeight - MARGIN));
    element.style.left = left + "px";
    element.style.top = top + "px";
  }

  hide() {
    this.element.hidden = true;
    this.pinned = false;
  }
}

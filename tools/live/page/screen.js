// Where the panel is shown. The view (the panel's place on the page, or the
// whole window for a screen) holds an area: all of it, or the rectangle a
// screen behind a cut-out asks for. The area holds the screen, turned by a
// quarter turn or more when asked; the screen holds the stage, the largest
// box of the frame's proportions that fits it, and the stage the canvas,
// whose pixels follow the device's pixel ratio. Points on the page become
// frame pixels, and frame pixels points of the screen, through the same turn.
const QUARTER_TURNS = { 0: [1, 0], 90: [0, 1], 180: [-1, 0], 270: [0, -1] };

export class Screen {
  // rotate: 0, 90, 180 or 270; area: {x, y, width, height} in CSS pixels of
  // the view, or null for all of it.
  constructor({ view, screen, stage, canvas, rotate = 0, area = null }) {
    Object.assign(this, { view, screen, stage, canvas, rotate, area });
    this.frameWidth = 0;
    this.frameHeight = 0;
    this.box = { left: 0, top: 0, width: 0, height: 0 };  // the stage, in the screen
    this.screenBox = { left: 0, top: 0, width: 0, height: 0 };  // the screen, in the view
  }

  setFrameSize(width, height) {
    this.frameWidth = width;
    this.frameHeight = height;
    if (width > 0 && height > 0) {
      document.documentElement.style.setProperty("--aspect", String(width / height));
    }
  }

  // The area the screen fills, in CSS pixels of the view.
  areaBox() {
    if (this.area) return { left: this.area.x, top: this.area.y, width: this.area.width, height: this.area.height };
    const style = getComputedStyle(this.view);
    const left = parseFloat(style.paddingLeft), top = parseFloat(style.paddingTop);
    return {
      left, top,
      width: Math.max(this.view.clientWidth - left - parseFloat(style.paddingRight), 1),
      height: Math.max(this.view.clientHeight - top - parseFloat(style.paddingBottom), 1),
    };
  }

  // Lays the screen and the stage out again; the canvas's pixels follow.
  fit() {
    const area = this.areaBox();
    const turned = this.rotate % 180 !== 0;
    const width = turned ? area.height : area.width;
    const height = turned ? area.width : area.height;
    this.screenBox = {
      left: area.left + (area.width - width) / 2, top: area.top + (area.height - height) / 2, width, height,
    };
    Object.assign(this.screen.style, {
      left: this.screenBox.left + "px", top: this.screenBox.top + "px",
      width: width + "px", height: height + "px",
      transform: this.rotate ? `rotate(${this.rotate}deg)` : "",
    });
    const frameWidth = this.frameWidth || width, frameHeight = this.frameHeight || height;
    const scale = Math.min(width / frameWidth, height / frameHeight);
    const boxWidth = frameWidth * scale, boxHeight = frameHeight * scale;
    this.box = { left: (width - boxWidth) / 2, top: (height - boxHeight) / 2, width: boxWidth, height: boxHeight };
    Object.assign(this.stage.style, {
      left: this.box.left + "px", top: this.box.top + "px", width: boxWidth + "px", height: boxHeight + "px",
    });
    const ratio = window.devicePixelRatio || 1;
    this.canvas.width = Math.max(1, Math.round(boxWidth * ratio));
    this.canvas.height = Math.max(1, Math.round(boxHeight * ratio));
  }

  // The screen's box in device pixels: the size a view is asked for.
  deviceSize() {
    const ratio = window.devicePixelRatio || 1;
    return {
      width: Math.max(1, Math.round(this.screenBox.width * ratio)),
      height: Math.max(1, Math.round(this.screenBox.height * ratio)),
    };
  }

  // A point of the page in CSS pixels of the screen, before its turn.
  toScreen(clientX, clientY) {
    const view = this.view.getBoundingClientRect();
    const [cos, sin] = QUARTER_TURNS[this.rotate] || QUARTER_TURNS[0];
    const dx = clientX - (view.left + this.screenBox.left + this.screenBox.width / 2);
    const dy = clientY - (view.top + this.screenBox.top + this.screenBox.height / 2);
    return {
      x: dx * cos + dy * sin + this.screenBox.width / 2,
      y: -dx * sin + dy * cos + this.screenBox.height / 2,
    };
  }

  // A point of the screen (toScreen's) in frame pixels (fractions kept), or
  // null off the stage.
  screenToFrame(at) {
    if (!this.frameWidth) return null;
    const x = ((at.x - this.box.left) / this.box.width) * this.frameWidth;
    const y = ((at.y - this.box.top) / this.box.height) * this.frameHeight;
    if (x < 0 || y < 0 || x >= this.frameWidth || y >= this.frameHeight) return null;
    return { x, y };
  }

  // A frame pixel as a point of the screen.
  frameToScreen(x, y) {
    return {
      x: this.box.left + (x / this.frameWidth) * this.box.width,
      y: this.box.top + (y / this.frameHeight) * this.box.height,
    };
  }

  // Whether a point of the screen lies in one of its corners.
  inCorner(point, reach) {
    const { width, height } = this.screenBox;
    return (point.x < reach || point.x > width - reach) && (point.y < reach || point.y > height - reach);
  }

  // Shows the frame, scaled to the canvas's pixels.
  paint(frame) {
    if (!frame) return;
    const context = this.canvas.getContext("2d");
    const whole = this.canvas.width % frame.width === 0 && this.canvas.height % frame.height === 0;
    context.imageSmoothingEnabled = !whole;
    context.imageSmoothingQuality = "high";
    context.drawImage(frame, 0, 0, this.canvas.width, this.canvas.height);
  }
}

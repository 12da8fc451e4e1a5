// Where the gauges lie on the frame a screen shows, and how a frame pixel
// becomes a point the server takes: a pixel of the panel when the frame is
// the whole panel (at its own size or drawn at another), a pixel of a
// gauge's face when it shows chosen gauges. Click areas, which the panel's
// description gives in panel pixels, are found on the frame the same way.
export class FrameLayout {
  // places: [{index, module, x, y, width, height}] in frame pixels, the
  // last on top; panelScale: frame pixels a panel pixel when the frame is
  // the whole panel, else null.
  constructor(panel, places, panelScale) {
    this.panel = panel;
    this.places = places;
    this.panelScale = panelScale;
  }

  // The panel at its own size.
  static ofPanel(panel) {
    const places = panel.gauges.map((gauge, index) => ({
      index, module: gauge.module, x: gauge.x, y: gauge.y, width: gauge.width, height: gauge.height,
    }));
    return new FrameLayout(panel, places, 1);
  }

  // A view as its first message lays it out.
  static ofView(panel, view) {
    const places = view.places.map((place) => ({
      index: panel.gauges.findIndex((gauge) => gauge.module === place.gauge),
      module: place.gauge, x: place.x, y: place.y, width: place.width, height: place.height,
    }));
    return new FrameLayout(panel, places, view.gauges.length === 0 ? view.width / panel.width : null);
  }

  // The place on top at a frame pixel.
  placeAt(x, y) {
    for (let i = this.places.length - 1; i >= 0; --i) {
      const place = this.places[i];
      if (x >= place.x && y >= place.y && x < place.x + place.width && y < place.y + place.height) return place;
    }
    return null;
  }

  // A frame pixel as the server takes it: {x, y} of the panel, or {gauge,
  // x, y} of a face; null where no gauge is.
  target(x, y) {
    if (this.panelScale !== null) {
      const px = Math.floor(x / this.panelScale), py = Math.floor(y / this.panelScale);
      if (px < 0 || py < 0 || px >= this.panel.width || py >= this.panel.height) return null;
      return { x: px, y: py };
    }
    const place = this.placeAt(x, y);
    if (!place) return null;
    const face = this.panel.gauges[place.index].face;
    return {
      gauge: place.module,
      x: Math.min(face.width - 1, Math.floor(((x - place.x) / place.width) * face.width)),
      y: Math.min(face.height - 1, Math.floor(((y - place.y) / place.height) * face.height)),
    };
  }

  // A box of panel pixels on one gauge as a box of frame pixels.
  toFrame(place, box) {
    const gauge = this.panel.gauges[place.index];
    const kx = place.width / gauge.width, ky = place.height / gauge.height;
    return {
      x: place.x + (box.x - gauge.x) * kx, y: place.y + (box.y - gauge.y) * ky,
      width: box.width * kx, height: box.height * ky,
    };
  }

  // Every click area shown, in frame pixels, in the gauges' order and each
  // gauge's own: {module, place, index (of the area on its gauge), box,
  // middle (of the box), panelBox}.
  clickAreas() {
    const areas = [];
    for (const place of this.places) {
      const gauge = this.panel.gauges[place.index];
      gauge.areas.forEach((area, index) => {
        if (area.kind !== "click") return;
        const box = this.toFrame(place, area);
        const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        areas.push({ module: place.module, place, index, box, middle, panelBox: area });
      });
    }
    return areas;
  }

  inClickArea(x, y) {
    return this.clickAreas().some(({ box }) =>
      x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height);
  }
}

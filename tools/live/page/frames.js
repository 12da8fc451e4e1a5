// The view's frames: each message holds the rectangles of the frame that
// changed, painted into a canvas of the frame's own size, which the screen
// then shows. docs/live-panel.md has the message's layout.
const FRAME_MESSAGE = 1;
const FRAME_HEADER_BYTES = 20;
const RECTANGLE_BYTES = 8;
const ZLIB = 1;

export class FrameCanvas {
  constructor() {
    this.canvas = null;
  }

  get width() { return this.canvas ? this.canvas.width : 0; }
  get height() { return this.canvas ? this.canvas.height : 0; }

  // Paints a frame message; resolves with its frame number, or null for a
  // message that is not a frame. `resized` is called when the frame's size
  // is new.
  async apply(buffer, resized) {
    const bytes = new DataView(buffer);
    if (buffer.byteLength < FRAME_HEADER_BYTES || bytes.getUint8(0) !== FRAME_MESSAGE) return null;
    const encoding = bytes.getUint8(1);
    const number = bytes.getUint32(4, true);
    const width = bytes.getUint16(8, true);
    const height = bytes.getUint16(10, true);
    const count = bytes.getUint32(12, true);
    if (!this.canvas || this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas = document.createElement("canvas");
      this.canvas.width = width;
      this.canvas.height = height;
      resized();
    }
    const payloadAt = FRAME_HEADER_BYTES + count * RECTANGLE_BYTES;
    let pixels = new Uint8Array(buffer, payloadAt);
    if (encoding === ZLIB) {
      const stream = new Blob([pixels]).stream().pipeThrough(new DecompressionStream("deflate"));
      pixels = new Uint8Array(await new Response(stream).arrayBuffer());
    }
    const context = this.canvas.getContext("2d");
    let at = 0;
    for (let i = 0; i < count; ++i) {
      const r = FRAME_HEADER_BYTES + i * RECTANGLE_BYTES;
      const x = bytes.getUint16(r, true), y = bytes.getUint16(r + 2, true);
      const w = bytes.getUint16(r + 4, true), h = bytes.getUint16(r + 6, true);
      const image = context.createImageData(w, h);
      const out = image.data;
      for (let o = 0; o < out.length; o += 4, at += 3) {
        out[o] = pixels[at];
        out[o + 1] = pixels[at + 1];
        out[o + 2] = pixels[at + 2];
        out[o + 3] = 255;
      }
      context.putImageData(image, x, y);
    }
    return number;
  }

  // The frame's pixels (RGBA, rows from the top).
  pixels() {
    return this.canvas
      ? this.canvas.getContext("2d").getImageData(0, 0, this.canvas.width, this.canvas.height)
      : null;
  }
}

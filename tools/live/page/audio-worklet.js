// The live panel's sound player, on the audio thread. It keeps the chunks
// the server sends (16-bit stereo at the server's rate) in a ring, starts
// once about 200 ms are there, and plays them at the context's own rate,
// turning one rate into the other by linear interpolation. When the ring
// runs dry it counts an underrun and waits for 200 ms again; when it holds
// far more than it should (the two clocks drift apart) it lets the oldest go.
"use strict";

const SOUND_MESSAGE = 2;
const HEADER_BYTES = 16;
const TARGET_SECONDS = 0.2;
const MOST_SECONDS = 0.5;
const RING_SECONDS = 2;
const REPORT_EVERY_SECONDS = 0.1;

class GaugeviewPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.sourceRate = 44100;
    this.makeRing();
    this.playing = false;
    this.position = 0;  // in source frames, from the ring's read end
    this.played = 0;    // output frames made from sound
    this.underruns = 0;
    this.dropped = 0;
    this.peak = 0;
    this.sinceReport = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  makeRing() {
    this.capacity = Math.ceil(this.sourceRate * RING_SECONDS);
    this.left = new Float32Array(this.capacity);
    this.right = new Float32Array(this.capacity);
    this.start = 0;
    this.count = 0;
  }

  receive(data) {
    if (data && data.reset) {
      this.count = 0;
      this.playing = false;
      this.position = 0;
      return;
    }
    const bytes = new DataView(data);
    if (data.byteLength < HEADER_BYTES || bytes.getUint8(0) !== SOUND_MESSAGE) return;
    const channels = bytes.getUint8(1);
    const rate = bytes.getUint32(8, true);
    const frames = bytes.getUint32(12, true);
    if (channels !== 2 || rate === 0 || data.byteLength < HEADER_BYTES + frames * 4) return;
    if (rate !== this.sourceRate) {
      this.sourceRate = rate;
      this.makeRing();
    }
    for (let i = 0; i < frames; ++i) {
      if (this.count === this.capacity) this.drop(1);
      const at = (this.start + this.count) % this.capacity;
      this.left[at] = bytes.getInt16(HEADER_BYTES + i * 4, true) / 32768;
      this.right[at] = bytes.getInt16(HEADER_BYTES + i * 4 + 2, true) / 32768;
      this.count++;
    }
    const most = Math.ceil(this.sourceRate * MOST_SECONDS);
    if (this.count > most) this.drop(this.count - Math.ceil(this.sourceRate * TARGET_SECONDS));
  }

  drop(frames) {
    this.start = (this.start + frames) % this.capacity;
    this.count -= frames;
    this.dropped += frames;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0];
    const right = out[1] || out[0];
    const step = this.sourceRate / sampleRate;
    if (!this.playing && this.count >= this.sourceRate * TARGET_SECONDS) this.playing = true;
    let i = 0;
    if (this.playing) {
      for (; i < left.length; ++i) {
        const whole = Math.floor(this.position);
        if (whole + 1 >= this.count) {
          this.underruns++;
          this.playing = false;
          break;
        }
        const fraction = this.position - whole;
        const a = (this.start + whole) % this.capacity;
        const b = (a + 1) % this.capacity;
        const l = this.left[a] + (this.left[b] - this.left[a]) * fraction;
        const r = this.right[a] + (this.right[b] - this.right[a]) * fraction;
        left[i] = l;
        right[i] = r;
        this.peak = Math.max(this.peak, Math.abs(l), Math.abs(r));
        this.position += step;
        this.played++;
      }
      const consumed = Math.floor(this.position);
      this.start = (this.start + consumed) % this.capacity;
      this.count -= consumed;
      this.position -= consumed;
    }
    for (; i < left.length; ++i) {
      left[i] = 0;
      right[i] = 0;
    }
    this.sinceReport += left.length;
    if (this.sinceReport >= sampleRate * REPORT_EVERY_SECONDS) {
      this.sinceReport = 0;
      this.port.postMessage({
        played: this.played,
        underruns: this.underruns,
        dropped: this.dropped,
        buffered: this.count / this.sourceRate,
        peak: this.peak,
      });
      this.peak = 0;
    }
    return true;
  }
}

registerProcessor("gaugeview-player", GaugeviewPlayer);

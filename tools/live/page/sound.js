// The panel's sound, once asked for ("Sound on"): an AudioWorklet
// (audio-worklet.js) plays the chunks the audio socket brings; Mute
// silences the page without stopping the stream. `audio` is the counters
// object a test reads (live.audio).
const $ = (id) => document.getElementById(id);

export class Sound {
  constructor({ audio, openSocket, showError }) {
    Object.assign(this, { audio, openSocket, showError });
    this.context = null;
    this.player = null;
    this.gain = null;
    this.socket = null;
  }

  // The chunk of a message from the audio socket.
  chunk(data) {
    this.audio.chunks++;
    this.player.port.postMessage(data, [data]);
  }

  async on(connected) {
    if (!this.context) {
      this.context = new AudioContext({ latencyHint: "interactive" });
      await this.context.audioWorklet.addModule("/audio-worklet.js");
      this.player = new AudioWorkletNode(this.context, "gaugeview-player", {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      });
      this.gain = this.context.createGain();
      this.player.connect(this.gain).connect(this.context.destination);
      this.player.port.onmessage = (event) => {
        Object.assign(this.audio, event.data);
        this.audio.loudest = Math.max(this.audio.loudest, event.data.peak);
        $("audio-counters").textContent =
          `sound: ${(this.audio.played / this.context.sampleRate).toFixed(1)} s played, ` +
          `${this.audio.underruns} underruns, ${Math.round(this.audio.buffered * 1000)} ms buffered`;
      };
    }
    await this.context.resume();
    this.audio.on = true;
    this.audio.rate = this.context.sampleRate;
    if (connected) this.openSocket();
    $("sound").textContent = "Sound off";
    $("mute").disabled = false;
  }

  async off(closeSocket) {
    this.audio.on = false;
    closeSocket();
    this.player.port.postMessage({ reset: true });
    await this.context.suspend();
    $("sound").textContent = "Sound on";
    $("mute").disabled = true;
  }

  wire(isConnected, closeSocket) {
    $("sound").addEventListener("click", () => {
      (this.audio.on ? this.off(closeSocket) : this.on(isConnected()))
        .catch((error) => this.showError("sound: " + error));
    });
    $("mute").addEventListener("click", () => {
      this.audio.muted = !this.audio.muted;
      this.gain.gain.value = this.audio.muted ? 0 : 1;
      $("mute").setAttribute("aria-pressed", String(this.audio.muted));
    });
  }
}

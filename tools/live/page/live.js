// The live panel's page. It draws the frames the server sends (changed
// rectangles of the panel's own pixels) into a canvas of the panel's size,
// shows that canvas fitted to the window and the screen's pixel ratio,
// sends clicks and hovers at panel pixels, sets variables, plays scenarios,
// shows a flight feed's state (the variables it holds read-only), and plays
// the panel's sound through an AudioWorklet once asked to.
// docs/live-panel.md has the protocol.
"use strict";

(() => {
  const FRAME_MESSAGE = 1;
  const FRAME_HEADER_BYTES = 20;
  const RECTANGLE_BYTES = 8;
  const RECONNECT_MS = 1000;
  const MESSAGE_SHOW_MS = 6000;

  const $ = (id) => document.getElementById(id);
  const view = $("view");
  const shown = $("panel");
  const tooltip = $("tooltip");
  const banner = $("banner");
  const status = $("status");

  // What a test (or a curious person in the console) can read.
  const live = {
    frame: -1,            // the frame number the canvas shows
    framesApplied: 0,
    connected: false,
    connections: 0,
    values: {},
    state: null,
    lastError: null,
    lastClick: null,
    audio: {
      on: false, muted: false, played: 0, underruns: 0, dropped: 0, buffered: 0, peak: 0,
      loudest: 0, chunks: 0, rate: 0,
    },
    // The panel's pixels as the page holds them (RGBA, rows from the top).
    pixels() {
      return frame ? frame.getContext("2d").getImageData(0, 0, frame.width, frame.height) : null;
    },
    send(message) { return sendControl(message); },
  };
  window.gaugeviewLive = live;

  let panel = null;           // /panel.json
  let frame = null;           // the panel-sized canvas frames are painted into
  let viewSocket = null;
  let controlSocket = null;
  let audioSocket = null;
  let reconnectTimer = null;
  let nextId = 1;
  let frameWork = Promise.resolve();
  let paintPending = false;
  let acksDue = [];

  // ---- connection ---------------------------------------------------------

  function socketUrl(path) {
    return (location.protocol === "https:" ? "wss://" : "ws://") + location.host + path;
  }

  function setStatus(connected) {
    live.connected = connected;
    status.textContent = connected ? "connected" : "disconnected";
    status.className = "status " + (connected ? "connected" : "disconnected");
    banner.hidden = connected;
  }

  function lost() {
    if (reconnectTimer !== null) return;
    setStatus(false);
    for (const socket of [viewSocket, controlSocket, audioSocket]) {
      if (socket) { socket.onclose = null; socket.close(); }
    }
    viewSocket = controlSocket = audioSocket = null;
    reconnectTimer = setTimeout(() => { reconnectTimer = null; connect(); }, RECONNECT_MS);
  }

  async function connect() {
    try {
      const response = await fetch("/panel.json", { cache: "no-store" });
      if (!response.ok) throw new Error("panel.json: " + response.status);
      const description = await response.json();
      if (!panel || JSON.stringify(description) !== JSON.stringify(panel)) {
        panel = description;
        buildPanel();
        if (live.state) showFeed(live.state.feed);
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

    viewSocket = new WebSocket(socketUrl("/view"));
    viewSocket.binaryType = "arraybuffer";
    viewSocket.onopen = onOpen;
    viewSocket.onmessage = (event) => {
      if (typeof event.data === "string") return showError(JSON.parse(event.data).error);
      const data = event.data;
      frameWork = frameWork.then(() => applyFrame(data)).catch((error) => showError(String(error)));
    };
    viewSocket.onclose = lost;
    acksDue = [];
    if (live.audio.on) openAudioSocket();
  }

  function sendControl(message) {
    if (!controlSocket || controlSocket.readyState !== WebSocket.OPEN) return null;
    const id = nextId++;
    controlSocket.send(JSON.stringify({ ...message, id }));
    return id;
  }

  // ---- frames -------------------------------------------------------------

  async function applyFrame(buffer) {
    const bytes = new DataView(buffer);
    if (buffer.byteLength < FRAME_HEADER_BYTES || bytes.getUint8(0) !== FRAME_MESSAGE) return;
    const encoding = bytes.getUint8(1);
    const number = bytes.getUint32(4, true);
    const width = bytes.getUint16(8, true);
    const height = bytes.getUint16(10, true);
    const count = bytes.getUint32(12, true);
    if (!frame || frame.width !== width || frame.height !== height) makeFrameCanvas(width, height);
    const payloadAt = FRAME_HEADER_BYTES + count * RECTANGLE_BYTES;
    let pixels = new Uint8Array(buffer, payloadAt);
    if (encoding === 1) {
      const stream = new Blob([pixels]).stream().pipeThrough(new DecompressionStream("deflate"));
      pixels = new Uint8Array(await new Response(stream).arrayBuffer());
    }
    const context = frame.getContext("2d");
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
      paint();
      if (viewSocket && viewSocket.readyState === WebSocket.OPEN && acksDue.length > 0) {
        viewSocket.send(JSON.stringify({ type: "ack", frame: acksDue[acksDue.length - 1] }));
      }
      acksDue = [];
    });
  }

  function makeFrameCanvas(width, height) {
    frame = document.createElement("canvas");
    frame.width = width;
    frame.height = height;
    fit();
  }

  // The panel as large as the view allows, in device pixels.
  function fit() {
    if (!frame) return;
    const style = getComputedStyle(view);
    const padX = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const padY = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const availableWidth = Math.max(view.clientWidth - padX, 1);
    const availableHeight = Math.max(view.clientHeight - padY, 1);
    const scale = Math.min(availableWidth / frame.width, availableHeight / frame.height);
    const ratio = window.devicePixelRatio || 1;
    const deviceWidth = Math.max(1, Math.round(frame.width * scale * ratio));
    const deviceHeight = Math.max(1, Math.round(frame.height * scale * ratio));
    shown.width = deviceWidth;
    shown.height = deviceHeight;
    shown.style.width = deviceWidth / ratio + "px";
    shown.style.height = deviceHeight / ratio + "px";
    paint();
  }

  function paint() {
    if (!frame) return;
    const context = shown.getContext("2d");
    const whole = shown.width % frame.width === 0 && shown.height % frame.height === 0;
    context.imageSmoothingEnabled = !whole;
    context.imageSmoothingQuality = "high";
    context.drawImage(frame, 0, 0, shown.width, shown.height);
  }

  window.addEventListener("resize", fit);

  // ---- the mouse ----------------------------------------------------------

  function panelPoint(event) {
    if (!frame) return null;
    const box = shown.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) / box.width) * frame.width);
    const y = Math.floor(((event.clientY - box.top) / box.height) * frame.height);
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return null;
    return { x, y };
  }

  let hoverInFlight = false;
  let hoverWanted = null;
  let mouseAt = null;

  function askHover() {
    if (hoverInFlight || !hoverWanted) return;
    const point = hoverWanted;
    hoverWanted = null;
    if (sendControl({ type: "hover", x: point.x, y: point.y }) !== null) hoverInFlight = true;
  }

  shown.addEventListener("mousemove", (event) => {
    const point = panelPoint(event);
    mouseAt = { clientX: event.clientX, clientY: event.clientY };
    if (!point) return hideTooltip();
    hoverWanted = point;
    askHover();
  });
  shown.addEventListener("mouseleave", () => { mouseAt = null; hoverWanted = null; hideTooltip(); });
  shown.addEventListener("click", (event) => {
    const point = panelPoint(event);
    if (!point) return;
    live.lastClick = { x: point.x, y: point.y, sentAt: performance.now(), answer: null };
    sendControl({ type: "click", x: point.x, y: point.y });
  });

  function hideTooltip() {
    tooltip.hidden = true;
    shown.style.cursor = "default";
  }

  function showHover(answer) {
    hoverInFlight = false;
    shown.style.cursor = answer.hand ? "pointer" : "default";
    if (answer.tooltip && mouseAt) {
      const box = view.getBoundingClientRect();
      tooltip.textContent = answer.tooltip;
      tooltip.style.left = mouseAt.clientX - box.left + 14 + "px";
      tooltip.style.top = mouseAt.clientY - box.top + 18 + "px";
      tooltip.hidden = false;
    } else {
      tooltip.hidden = true;
    }
    askHover();
  }

  // ---- controls -----------------------------------------------------------

  const rows = new Map();  // token -> { slider, number, held, editing }

  function numberText(value) {
    if (!Number.isFinite(value)) return String(value);
    const magnitude = Math.abs(value);
    if (magnitude !== 0 && (magnitude < 0.01 || magnitude >= 1e7)) return value.toExponential(4);
    return String(Math.round(value * 1000) / 1000);
  }

  // An input over the variable's range, starting at its cruise value.
  function valueInput(type, variable, label) {
    const input = document.createElement("input");
    input.type = type;
    input.min = variable.minimum;
    input.max = variable.maximum;
    input.step = "any";
    input.value = variable.cruise;
    input.setAttribute("aria-label", label);
    input.dataset.variable = variable.name;
    return input;
  }

  function buildPanel() {
    const body = $("variable-rows");
    body.textContent = "";
    rows.clear();
    for (const variable of panel.variables) {
      const tr = document.createElement("tr");
      const name = document.createElement("td");
      name.className = "name";
      name.title = variable.meaning || "";
      name.append(variable.name);
      const unit = document.createElement("span");
      unit.className = "unit";
      unit.textContent = variable.unit || "";
      const token = document.createElement("span");
      token.className = "token";
      token.textContent = "token " + variable.token;
      name.append(unit, token);

      const set = document.createElement("td");
      set.className = "set";
      const row = {
        slider: null, number: null, set, held: document.createElement("td"), editing: false, fed: false,
      };
      row.held.className = "held";
      if (variable.writable) {
        const slider = valueInput("range", variable, variable.name);
        const number = valueInput("number", variable, variable.name + " value");
        slider.addEventListener("input", () => {
          number.value = slider.value;
          sendControl({ type: "set", variable: variable.name, value: Number(slider.value) });
        });
        slider.addEventListener("pointerdown", () => { row.editing = true; });
        slider.addEventListener("pointerup", () => { row.editing = false; });
        number.addEventListener("focus", () => { row.editing = true; });
        number.addEventListener("blur", () => { row.editing = false; });
        number.addEventListener("change", () => {
          const value = Number(number.value);
          if (number.value === "" || !Number.isFinite(value)) return showError("not a number");
          slider.value = value;
          sendControl({ type: "set", variable: variable.name, value });
        });
        row.slider = slider;
        row.number = number;
        set.append(slider, number);
      } else {
        set.textContent = "kept by the host";
        set.className = "set note";
      }
      tr.append(name, set, row.held);
      body.append(tr);
      rows.set(String(variable.token), row);
    }
    const select = $("scenario-example");
    select.textContent = "";
    for (const name of panel.scenarios) {
      const option = document.createElement("option");
      option.value = option.textContent = name;
      select.append(option);
    }
  }

  function showValues(message) {
    live.values = message.values;
    for (const [token, value] of Object.entries(message.values)) {
      const row = rows.get(token);
      if (!row) continue;
      row.held.textContent = numberText(value);
      if (row.slider && !row.editing && document.activeElement !== row.number) {
        row.slider.value = value;
        row.number.value = numberText(value);
      }
    }
  }

  function showState(message) {
    live.state = message;
    const night = $("night");
    night.setAttribute("aria-pressed", String(message.night));
    night.textContent = message.night ? "Day" : "Night";
    const scenario = message.scenario;
    $("loop").checked = scenario.loop;
    const select = $("scenario-example");
    if (scenario.name && [...select.options].some((option) => option.value === scenario.name)) {
      select.value = scenario.name;
    }
    $("scenario-status").textContent = scenario.state === "empty"
      ? "No scenario loaded."
      : `${scenario.name}: ${scenario.state}, ${scenario.time.toFixed(1)} of ${scenario.length.toFixed(1)} s`;
    showFeed(message.feed);
  }

  // A flight feed: where its packets come from, whether they still come,
  // and the variables it holds, which the page shows but may not set.
  function showFeed(feed) {
    const section = $("feed");
    section.hidden = !feed;
    if (!feed) return;
    const state = feed.ended ? "ended" : feed.lost ? "lost" : "live";
    const badge = $("feed-state");
    badge.textContent = { ended: "recording ended", lost: "feed lost", live: "live" }[state];
    badge.className = "feed-state " + state;
    $("feed-source").textContent = feed.source;
    const age = feed.seconds_since_packet === null
      ? "no packet yet"
      : `last packet ${feed.seconds_since_packet.toFixed(1)} s ago`;
    $("feed-counts").textContent = `${feed.packets_per_second.toFixed(1)} packets a second, ${age}; ` +
      `${feed.packets} taken, ${feed.refused} refused`;
    for (const token of feed.holds) {
      const row = rows.get(String(token));
      if (!row || row.fed) continue;
      row.fed = true;
      row.set.classList.add("fed");
      for (const input of [row.slider, row.number]) if (input) input.disabled = true;
      const note = document.createElement("span");
      note.className = "note";
      note.textContent = "from " + feed.holder;
      row.set.append(note);
    }
  }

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

  function controlMessage(message) {
    switch (message.type) {
      case "values": return showValues(message);
      case "state": return showState(message);
      case "hover": return showHover(message);
      case "error": hoverInFlight = false; askHover(); return showError(message.error);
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

  $("night").addEventListener("click", () => {
    sendControl({ type: "lighting", night: !(live.state && live.state.night) });
  });
  $("reset").addEventListener("click", () => sendControl({ type: "reset" }));
  $("scenario-load").addEventListener("click", () => {
    const name = $("scenario-example").value;
    if (name) sendControl({ type: "scenario", action: "example", name });
  });
  $("scenario-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    const name = file.name.replace(/\.txt$/, "").slice(0, 64) || "scenario";
    sendControl({ type: "scenario", action: "load", name, text: await file.text() });
    event.target.value = "";
  });
  for (const action of ["play", "pause", "stop"]) {
    $(action).addEventListener("click", () => sendControl({ type: "scenario", action }));
  }
  $("loop").addEventListener("change", (event) => {
    sendControl({ type: "scenario", action: "loop", loop: event.target.checked });
  });

  // ---- sound --------------------------------------------------------------

  let audioContext = null;
  let player = null;
  let gain = null;

  function openAudioSocket() {
    audioSocket = new WebSocket(socketUrl("/audio"));
    audioSocket.binaryType = "arraybuffer";
    audioSocket.onmessage = (event) => {
      if (typeof event.data === "string") return showError(JSON.parse(event.data).error);
      live.audio.chunks++;
      player.port.postMessage(event.data, [event.data]);
    };
    audioSocket.onclose = lost;
  }

  async function soundOn() {
    if (!audioContext) {
      audioContext = new AudioContext({ latencyHint: "interactive" });
      await audioContext.audioWorklet.addModule("/audio-worklet.js");
      player = new AudioWorkletNode(audioContext, "gaugeview-player", {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      });
      gain = audioContext.createGain();
      player.connect(gain).connect(audioContext.destination);
      player.port.onmessage = (event) => {
        Object.assign(live.audio, event.data);
        live.audio.loudest = Math.max(live.audio.loudest, event.data.peak);
        $("audio-counters").textContent =
          `sound: ${(live.audio.played / audioContext.sampleRate).toFixed(1)} s played, ` +
          `${live.audio.underruns} underruns, ${Math.round(live.audio.buffered * 1000)} ms buffered`;
      };
    }
    await audioContext.resume();
    live.audio.on = true;
    live.audio.rate = audioContext.sampleRate;
    if (controlSocket) openAudioSocket();
    $("sound").textContent = "Sound off";
    $("mute").disabled = false;
  }

  async function soundOff() {
    live.audio.on = false;
    if (audioSocket) { audioSocket.onclose = null; audioSocket.close(); audioSocket = null; }
    player.port.postMessage({ reset: true });
    await audioContext.suspend();
    $("sound").textContent = "Sound on";
    $("mute").disabled = true;
  }

  $("sound").addEventListener("click", () => {
    (live.audio.on ? soundOff() : soundOn()).catch((error) => showError("sound: " + error));
  });
  $("mute").addEventListener("click", () => {
    live.audio.muted = !live.audio.muted;
    gain.gain.value = live.audio.muted ? 0 : 1;
    $("mute").setAttribute("aria-pressed", String(live.audio.muted));
  });

  connect();
})();

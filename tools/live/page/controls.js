// The controls beside (or below) the panel: every variable the gauges read,
// shown and set in the unit a person reads it in (units.js), its raw value
// and token in small type; the example scenarios this panel offers, with
// the user's pick kept whatever plays; a flight feed's state, the variables
// it holds shown but not settable; and the addresses of the screens.
import { gallons, rawText, rawValue, shownText, shownValue, step, unitLabel } from "./units.js";

const $ = (id) => document.getElementById(id);

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

export class Controls {
  // send(message) sends a control message; showError(text) says what failed.
  constructor({ send, showError }) {
    this.send = send;
    this.showError = showError;
    // token -> { variable, slider, number, held, gallons, raw, editing, fed,
    // and the raw value and gallons its text shows }
    this.rows = new Map();
    this.values = {};
    this.picked = false;  // the user chose from the list: the list is theirs from then on
  }

  build(panel) {
    this.buildVariables(panel.variables);
    this.buildScenarios(panel.scenarios);
    this.buildScreens(panel.gauges);
  }

  // A slider or number field over the variable's range, in its shown unit.
  valueInput(type, variable, label) {
    const input = document.createElement("input");
    input.type = type;
    input.min = shownValue(variable, variable.minimum);
    input.max = shownValue(variable, variable.maximum);
    input.step = step(variable);
    input.setAttribute("aria-label", label);
    input.dataset.variable = variable.name;
    return input;
  }

  buildVariables(variables) {
    const body = $("variable-rows");
    body.textContent = "";
    this.rows.clear();
    for (const variable of variables) {
      const row = { variable, slider: null, number: null, editing: false, fed: false };
      const box = element("div", "variable");
      box.dataset.token = variable.token;
      const name = element("span", "name", variable.name);
      name.title = variable.meaning || "";
      row.held = element("span", "held");
      row.gallons = element("span", "gallons");
      row.raw = element("span", "raw");
      const set = element("div", "set");
      row.set = set;
      if (variable.writable) {
        const slider = this.valueInput("range", variable, variable.name);
        const number = this.valueInput("number", variable, variable.name + " value");
        const setTo = (shown) => this.send({ type: "set", variable: variable.name, value: rawValue(variable, shown) });
        slider.addEventListener("input", () => {
          number.value = slider.value;
          setTo(Number(slider.value));
        });
        slider.addEventListener("pointerdown", () => { row.editing = true; });
        slider.addEventListener("pointerup", () => { row.editing = false; });
        number.addEventListener("focus", () => { row.editing = true; });
        number.addEventListener("blur", () => { row.editing = false; });
        number.addEventListener("change", () => {
          const shown = Number(number.value);
          if (number.value === "" || !Number.isFinite(shown)) return this.showError("not a number");
          slider.value = shown;
          setTo(shown);
        });
        row.slider = slider;
        row.number = number;
        set.append(slider, number, element("span", "unit", unitLabel(variable)));
      } else {
        set.classList.add("note");
        set.textContent = "kept by the host";
      }
      box.append(name, row.held, set, row.raw);
      body.append(box);
      this.rows.set(String(variable.token), row);
      this.showValue(row, variable.cruise);
    }
  }

  buildScenarios(names) {
    const select = $("scenario-example");
    const picked = select.value;
    select.textContent = "";
    for (const name of names) {
      const option = document.createElement("option");
      option.value = option.textContent = name;
      select.append(option);
    }
    if (names.includes(picked)) select.value = picked;
  }

  buildScreens(gauges) {
    const list = $("screen-links");
    list.textContent = "";
    const link = (href, text) => {
      const a = element("a", "", text);
      a.href = href;
      return a;
    };
    const whole = element("li");
    whole.append(link("/?kiosk", "the panel alone (kiosk)"));
    list.append(whole);
    for (const gauge of gauges) {
      const item = element("li");
      item.append(link(gauge.view, gauge.module), " (", link(gauge.view + "&kiosk", "kiosk"), ")");
      list.append(item);
    }
  }

  // The row's text is written again only when its value (or a tank's
  // gallons) changed; the slider and number field follow the value each
  // time, so that one the server refused goes back.
  showValue(row, raw) {
    const variable = row.variable;
    const tank = gallons(variable, raw, this.values);
    if (!Object.is(raw, row.rawShown) || !Object.is(tank, row.tankShown)) {
      row.rawShown = raw;
      row.tankShown = tank;
      const label = unitLabel(variable);
      row.held.textContent = shownText(variable, raw) + (label ? " " + label : "");
      if (tank !== null) {
        row.gallons.textContent = tank.toFixed(1) + " US gal";
        row.held.append(row.gallons);
      }
      row.raw.textContent = "";
      row.raw.append("raw ", element("b", "", rawText(raw)), ` · ${variable.unit || ""} · token ${variable.token}`);
    }
    if (row.slider && !row.editing && document.activeElement !== row.number) {
      row.slider.value = shownValue(variable, raw);
      row.number.value = shownText(variable, raw);
    }
  }

  showValues(values) {
    this.values = values;
    for (const [token, raw] of Object.entries(values)) {
      const row = this.rows.get(token);
      if (row) this.showValue(row, raw);
    }
  }

  // The state as the server holds it. The list shows the scenario loaded
  // until the user picks one; from then on the pick stays theirs whatever
  // plays.
  showState(state) {
    const night = $("night");
    night.setAttribute("aria-pressed", String(state.night));
    night.textContent = state.night ? "Day" : "Night";
    $("kiosk-night").textContent = state.night ? "Day" : "Night";
    const scenario = state.scenario;
    $("loop").checked = scenario.loop;
    const select = $("scenario-example");
    if (!this.picked && [...select.options].some((option) => option.value === scenario.name)) {
      select.value = scenario.name;
    }
    $("scenario-status").textContent = scenario.state === "empty"
      ? "No scenario loaded."
      : `${scenario.name}: ${scenario.state}, ${scenario.time.toFixed(1)} of ${scenario.length.toFixed(1)} s`;
    this.showFeed(state.feed);
  }

  // A flight feed: where its packets come from, whether they still come,
  // and the variables it holds, which the page shows but may not set. A
  // lost feed is also told over the panel, in a kiosk too.
  showFeed(feed) {
    $("feed").hidden = !feed;
    $("feed-notice").hidden = !feed || !feed.lost;
    if (!feed) return;
    const state = feed.ended ? "ended" : feed.lost ? "lost" : "live";
    const badge = $("feed-state");
    badge.textContent = { ended: "recording ended", lost: "feed lost", live: "live" }[state];
    badge.className = "feed-state " + state;
    $("feed-notice").textContent = `${feed.holder}: feed lost, the gauges hold its last values`;
    $("feed-source").textContent = feed.source;
    const age = feed.seconds_since_packet === null
      ? "no packet yet"
      : `last packet ${feed.seconds_since_packet.toFixed(1)} s ago`;
    $("feed-counts").textContent = `${feed.packets_per_second.toFixed(1)} packets a second, ${age}; ` +
      `${feed.packets} taken, ${feed.refused} refused`;
    for (const token of feed.holds) {
      const row = this.rows.get(String(token));
      if (!row || row.fed || !row.slider) continue;
      row.fed = true;
      row.set.classList.add("fed");
      for (const input of [row.slider, row.number]) input.disabled = true;
      row.set.append(element("span", "note", "from " + feed.holder));
    }
  }

  wire() {
    $("reset").addEventListener("click", () => this.send({ type: "reset" }));
    $("scenario-example").addEventListener("change", () => { this.picked = true; });
    $("scenario-load").addEventListener("click", () => {
      const name = $("scenario-example").value;
      if (name) this.send({ type: "scenario", action: "example", name });
    });
    $("scenario-file").addEventListener("change", async (event) => {
      const file = event.target.files[0];
      if (!file) return;
      const name = file.name.replace(/\.txt$/, "").slice(0, 64) || "scenario";
      this.send({ type: "scenario", action: "load", name, text: await file.text() });
      event.target.value = "";
    });
    for (const action of ["play", "pause", "stop"]) {
      $(action).addEventListener("click", () => this.send({ type: "scenario", action }));
    }
    $("loop").addEventListener("change", (event) => {
      this.send({ type: "scenario", action: "loop", loop: event.target.checked });
    });
  }
}

// A variable as a person reads it, from the description's numbers alone
// (/panel.json, each variable's "display"): catalogue value = shown value *
// scale + offset; a tank's level, shown in percent of full, beside it in US
// gallons of the capacity the host holds for its tank. No unit of its own
// is written here.

export function shownValue(variable, raw) {
  const display = variable.display;
  return display ? (raw - display.offset) / display.scale : raw;
}

// The catalogue value for a shown one. One a hair beyond an end of the
// variable's range (a shown value rounded to its step) is held at the end;
// one further out is left for the server to refuse.
const HAIR = 1e-9;
export function rawValue(variable, shown) {
  const display = variable.display;
  const raw = display ? shown * display.scale + display.offset : shown;
  const hair = Math.abs(variable.maximum - variable.minimum) * HAIR;
  if (raw < variable.minimum && raw > variable.minimum - hair) return variable.minimum;
  if (raw > variable.maximum && raw < variable.maximum + hair) return variable.maximum;
  return raw;
}

export function unitLabel(variable) {
  return variable.display ? variable.display.label : "";
}

export function step(variable) {
  return variable.display ? variable.display.step : "any";
}

// The decimals a shown value keeps: those of its step.
function decimals(variable) {
  const display = variable.display;
  if (!display || !(display.step > 0)) return 3;
  return Math.max(0, Math.min(6, Math.ceil(-Math.log10(display.step) - 1e-9)));
}

export function shownText(variable, raw) {
  if (!Number.isFinite(raw)) return String(raw);
  const shown = shownValue(variable, raw);
  return variable.display ? shown.toFixed(decimals(variable)) : rawText(raw);
}

export function rawText(value) {
  if (!Number.isFinite(value)) return String(value);
  const magnitude = Math.abs(value);
  if (magnitude !== 0 && (magnitude < 0.01 || magnitude >= 1e7)) return value.toExponential(4);
  return String(Math.round(value * 1000) / 1000);
}

// US gallons in a tank at this level, by the capacity the host holds for
// it; null when the panel's values do not hold the capacity.
export function gallons(variable, raw, values) {
  const display = variable.display;
  if (!display || display.capacity_token === undefined) return null;
  const capacity = values[String(display.capacity_token)];
  if (capacity === undefined) return null;
  return (shownValue(variable, raw) / display.full) * capacity;
}

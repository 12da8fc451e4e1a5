// What a screen asks of the device: the whole screen (the Fullscreen
// buttons) and to stay awake while the panel shows, asked again each time
// the page is shown (a wake lock is let go when the page is hidden).
export function wireFullscreen(buttons) {
  const label = () => {
    for (const button of buttons) {
      button.textContent = document.fullscreenElement ? "Leave fullscreen" : "Fullscreen";
    }
  };
  for (const button of buttons) {
    button.hidden = !document.fullscreenEnabled;
    button.addEventListener("click", () => {
      const asked = document.fullscreenElement
        ? document.exitFullscreen()
        : document.documentElement.requestFullscreen({ navigationUI: "hide" });
      asked.catch(() => {});
    });
  }
  document.addEventListener("fullscreenchange", label);
  label();
}

// Keeps the screen awake; `report` is told "held", "released",
// "unavailable" (no wake lock here, or not over a secure address) or
// "refused".
export function keepAwake(report) {
  let lock = null;
  const ask = async () => {
    if (!("wakeLock" in navigator)) return report("unavailable");
    if (lock || document.visibilityState !== "visible") return;
    try {
      lock = await navigator.wakeLock.request("screen");
      report("held");
      lock.addEventListener("release", () => { lock = null; report("released"); });
    } catch (error) {
      report("refused");
    }
  };
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "visible") ask(); });
  ask();
}

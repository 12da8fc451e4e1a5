// The bytes the live panel sends while the cruise scenario plays, against
// the same frames sent whole: only the changed tiles go, compressed where
// that pays. The figure depends on what changed, not on how fast the
// machine is, so it is held to a bound; the timed figures (click to pixels,
// sound underruns, processor time) are `make bench`'s
// (bench/live/live_panel_benchmark.mjs).
import { test } from "node:test";
import assert from "node:assert/strict";
import { openLivePanel, closeLivePanel, measureCruise, describeCruise } from "./harness.mjs";

const CRUISE_SECONDS = Number(process.env.LIVE_CRUISE_SECONDS || 20);
// Measured here: 0.79 % in every run, 0.84 % with the server, the browser
// and the test on one processor, where three frames in four were merged
// into the next message. Had the server sent whole frames (zlib-compressed)
// it would be 19 %; had it sent the changed tiles without zlib, 1.8 %.
const MOST_BYTES_RATIO = 0.012;

test("cruise sends at most 1.2 % of the bytes of whole frames", async () => {
  const live = await openLivePanel();
  const cruise = await measureCruise(live.page, live.server, CRUISE_SECONDS).finally(() =>
    closeLivePanel(live));
  console.log(describeCruise(cruise));
  assert.ok(cruise.messages > 0 && cruise.full > 0, "no frame was sent during cruise");
  assert.ok(cruise.bytesRatio <= MOST_BYTES_RATIO,
    `${(100 * cruise.bytesRatio).toFixed(2)} % of the whole frames' bytes were sent ` +
      `(at most ${100 * MOST_BYTES_RATIO} %)`);
});

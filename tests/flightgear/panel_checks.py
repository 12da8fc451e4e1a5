"""The live panel fed by FlightGear: `gaugeview serve --feed flightgear`
started on free ports, FlightGear sending it the twin panel's protocol,
and the gauges on the page's snapshots read against FlightGear's own
properties.

A gauge is read off a snapshot by the host's renders of it
(gauge_match.py): the value whose render best matches the gauge's box on
the snapshot, searched over the whole range of the variable, the gauge's
other variables held at the values the page's control socket gave for the
snapshot's tick. FlightGear's property is read just before and just after
the snapshot; a reading is taken only when the two agree closely (else it
waits and tries again, within a time limit), and must lie near both.

The checks (PANEL_CHECKS, run by feed_test.py in the air, the autopilot
holding the heading and airspeed_pilot.py the airspeed):

- the page names the feed and sees its packets at FlightGear's rate;
- the one-gauge panel files draw, in the gauge's box, what the whole
  panel draws (the renders take the live panel's drawing path);
- the tachometer at two throttle settings reads FlightGear's rpm within
  2 %, in 5 rpm steps;
- the radio magnetic indicator's card, in a turn the autopilot flies,
  reads FlightGear's magnetic heading within 2 degrees, in 0.5 degree steps.

Python 3 standard library only.
"""

import math
import select
import subprocess
import time
from pathlib import Path

import fgrun
import gauge_match
import live_page
from airspeed_pilot import HEADING_BUG

THROTTLE = fgrun.THROTTLE
RPM = fgrun.RPM
HEADING = "/orientation/heading-magnetic-deg"
PANEL_FILE = fgrun.WORKTREE / "examples" / "twin_panel" / "panel.cfg"

SERVE_START_SECONDS = 30
CAPTURE_LIMIT_SECONDS = 60
CAPTURE_RETRY_SECONDS = 0.3
RATE_HZ = (15, 22)  # FlightGear sends from its frames: fewer when a busy machine slows them

TACHOMETER = "tachometer"
TACHOMETER_VARIABLE = "engine1_tachometer"
TACHOMETER_PER_RPM = 8 / 3  # the catalogue's unit: rpm x 8/3
RPM_STEP = 5
RPM_COARSE_STEP = 50
RPM_STEADY_SHARE = 0.01  # the reads around a snapshot within 1 % of each other
RPM_TOLERANCE_SHARE = 0.02  # the page's rpm within 2 % of each read
TACHOMETER_THROTTLES = (1.0, 0.5)
RPM_SETTLE_SECONDS = 45
RPM_SETTLED = 10  # rpm it may still move over a second
# The tachometer's needles turn at most 6 degrees a second (gaugeview info
# tachometer), and its dial gives about 0.044 degrees to the rpm: some 136
# rpm a second. Once FlightGear's rpm has settled the needle may still be
# on its way, so the check waits for it to cross the whole change, at a
# little less than that speed, and a second more.
NEEDLE_RPM_PER_SECOND = 120
NEEDLE_MARGIN_SECONDS = 1

RMI = "rmi"
HEADING_VARIABLE = "heading"  # radians
HEADING_STEP = 0.5
HEADING_COARSE_STEP = 5.0
HEADING_STEADY_DEGREES = 1.0
HEADING_TOLERANCE_DEGREES = 2.0
TURN_DEGREES = 90
TURN_START_SECONDS = 4
TURN_SNAPSHOTS = 3
TURN_SNAPSHOT_SPACING_SECONDS = 4
TURNED_DEGREES = 5  # the heading moves at least this much over the snapshots


# What the page or a render may answer that the checks cannot read.
PageFailures = (live_page.PageError, gauge_match.MatchError, subprocess.SubprocessError,
                ValueError, KeyError)


def angle_between(a, b):
    """The smaller angle between two headings, in degrees."""
    return abs((a - b + 180) % 360 - 180)


class ServedPanel:
    """gaugeview serve on a free port with a live feed on a free port, its
    files in a folder of the run; stopped by its id."""

    def __init__(self, gaugeview, panel_file, run_dir):
        self.folder = Path(run_dir) / "serve"
        self.folder.mkdir(parents=True, exist_ok=True)
        self.page_port = None
        self.feed_port = None
        log = open(self.folder / "serve.log", "wb")
        try:
            self.process = subprocess.Popen(
                [str(gaugeview), "serve", str(panel_file), "--port", "0",
                 "--feed", "flightgear:0"],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log,
                start_new_session=True, cwd=self.folder)
        finally:
            log.close()
        try:
            self._read_addresses()
        except BaseException:
            self.stop()
            raise

    def _read_addresses(self):
        """serve prints the page's address, then where the feed listens."""
        deadline = time.monotonic() + SERVE_START_SECONDS
        text = b""
        while self.page_port is None or self.feed_port is None:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise fgrun.Failure(f"gaugeview serve gave no addresses within "
                                    f"{SERVE_START_SECONDS} s (see {self.folder}/serve.log)")
            chunk = self.process.stdout.read1(4096)
            if not chunk:
                raise fgrun.Failure(f"gaugeview serve stopped (see {self.folder}/serve.log)")
            text += chunk
            for line in text.decode(errors="replace").splitlines():
                if "serving the panel at http://127.0.0.1:" in line:
                    self.page_port = int(line.split("127.0.0.1:", 1)[1].split("/", 1)[0])
                if "packets at udp://127.0.0.1:" in line:
                    self.feed_port = int(line.rsplit(":", 1)[1])

    def stop(self):
        fgrun.stop_process(self.process, "gaugeview serve")
        if self.process.stdout is not None:
            self.process.stdout.close()


class PanelUnderTest:
    """What the checks share: the served panel, its page and control
    socket, its description, and the renders of the gauges read."""

    def __init__(self, served, gaugeview, panel_file, run_dir):
        self.served = served
        self.page = live_page.Page(served.page_port)
        self.control = self.page.control()
        self.description = self.page.json("/panel.json")
        self.tokens = {variable["name"]: variable["token"]
                       for variable in self.description["variables"]}
        self.variables = {variable["token"]: variable
                          for variable in self.description["variables"]}
        self.renders = {}
        for module in (TACHOMETER, RMI):
            gauge = next((g for g in self.description["gauges"] if g["module"] == module), None)
            if gauge is None:
                raise fgrun.Failure(f"the served panel has no {module}")
            box = (gauge["x"], gauge["y"], gauge["width"], gauge["height"])
            self.renders[module] = gauge_match.GaugeRenders(
                gaugeview, panel_file, module, Path(run_dir) / "renders", box)
        self.gaugeview = gaugeview
        self.panel_file = panel_file
        self.run_dir = Path(run_dir)

    def close(self):
        self.control.close()

    def box_of(self, module, picture):
        return picture.crop(*self.renders[module].box)

    def held(self, module, values, searched):
        """The values of a gauge's variables but the one searched, as the
        page held them."""
        return {token: values[str(token)] for token in self.renders[module].tokens
                if token != searched}


class Capture:
    """A snapshot with FlightGear's property read around it."""

    def __init__(self, before, after, values, frame, picture):
        self.before = before
        self.after = after
        self.values = values
        self.frame = frame
        self.picture = picture


def capture(panel, props, path, steady):
    """A snapshot of the tick of the next values message, FlightGear's
    property read before that message and after the snapshot; tried again
    until steady(before, after) holds."""
    deadline = time.monotonic() + CAPTURE_LIMIT_SECONDS
    while time.monotonic() < deadline:
        before = props.get_float(path)
        values = panel.control.read_fresh("values")
        # The frame of that tick, or when nothing was redrawn at it, the
        # newest: the same pixels.
        shot = panel.page.snapshot(values["tick"]) or panel.page.snapshot()
        after = props.get_float(path)
        if steady(before, after):
            return Capture(before, after, values["values"], shot[0], shot[1])
        time.sleep(CAPTURE_RETRY_SECONDS)
    raise fgrun.Failure(f"{path} did not hold steady around a snapshot within "
                        f"{CAPTURE_LIMIT_SECONDS} s")


# The checks ------------------------------------------------------------------

def feed_state_check(tap, fg, panel):
    state = panel.control.read_fresh("state")
    feed = state.get("feed") or {}
    expected_source = f"FlightGear at 127.0.0.1:{panel.served.feed_port}"
    rate = feed.get("packets_per_second", 0)
    tap.check(feed.get("source") == expected_source and not feed.get("lost", True)
              and RATE_HZ[0] <= rate <= RATE_HZ[1] and feed.get("refused") == 0
              and feed.get("holder") == "FlightGear",
              "the page names the feed and takes FlightGear's packets",
              f"source {feed.get('source')!r}, {rate:.1f} a second, last "
              f"{feed.get('seconds_since_packet') or 0:.3f} s ago, {feed.get('packets')} taken, "
              f"{feed.get('refused')} refused, lost {feed.get('lost')}")


def renders_are_the_panels_check(tap, fg, panel):
    """Each one-gauge file draws in its box what the whole panel file
    draws there, at the values the page holds now."""
    values = panel.control.read_fresh("values")["values"]
    settings = [(token, values[str(token)]) for token, variable in panel.variables.items()
                if variable["writable"] and str(token) in values]
    picture = gauge_match.render_panel(panel.gaugeview, panel.panel_file,
                                       panel.run_dir / "renders" / "whole-panel.png", settings)
    differences = {}
    for module, renders in panel.renders.items():
        alone = renders.render_all([{token: values[str(token)] for token in renders.tokens}])[0]
        differences[module] = panel.box_of(module, picture).difference(alone)
    tap.check(all(difference == 0 for difference in differences.values()),
              "the one-gauge panel files draw what the whole panel draws in their boxes",
              ", ".join(f"{module}: {difference}" for module, difference in differences.items()))


def tachometer_checks(tap, fg, panel):
    props = fg.props
    token = panel.tokens[TACHOMETER_VARIABLE]
    highest_rpm = panel.variables[token]["maximum"] / TACHOMETER_PER_RPM
    renders = panel.renders[TACHOMETER]
    for throttle in TACHOMETER_THROTTLES:
        earlier = props.get_float(RPM)
        props.set(THROTTLE, throttle)
        settled = fgrun.settle_rpm(props, RPM, RPM_SETTLE_SECONDS, RPM_SETTLED)
        time.sleep(abs(settled - earlier) / NEEDLE_RPM_PER_SECOND + NEEDLE_MARGIN_SECONDS)
        shot = capture(panel, props, RPM,
                       lambda a, b: abs(a - b) < RPM_STEADY_SHARE * max(a, b))
        made = renders.renders
        started = time.monotonic()
        rpm, difference = renders.search(
            panel.box_of(TACHOMETER, shot.picture), panel.held(TACHOMETER, shot.values, token),
            lambda value: {token: value * TACHOMETER_PER_RPM}, low=0, high=highest_rpm,
            step=RPM_STEP, coarse_step=RPM_COARSE_STEP)
        tap.check(all(abs(rpm - read) <= RPM_TOLERANCE_SHARE * read
                      for read in (shot.before, shot.after)),
                  f"at throttle {throttle} the page's tachometer shows FlightGear's rpm",
                  f"frame {shot.frame}: {rpm:g} rpm (difference {difference}); FlightGear "
                  f"{shot.before:.1f} before, {shot.after:.1f} after; {renders.renders - made} "
                  f"renders in {time.monotonic() - started:.1f} s")


def rmi_turn_checks(tap, fg, panel):
    props = fg.props
    token = panel.tokens[HEADING_VARIABLE]
    renders = panel.renders[RMI]
    bug = props.get_float(HEADING_BUG)
    props.set(HEADING_BUG, f"{(bug + TURN_DEGREES) % 360:.1f}")
    time.sleep(TURN_START_SECONDS)
    shots = []
    for i in range(TURN_SNAPSHOTS):
        if i:
            time.sleep(TURN_SNAPSHOT_SPACING_SECONDS)
        shots.append(capture(panel, props, HEADING,
                             lambda a, b: angle_between(a, b) < HEADING_STEADY_DEGREES))
    turned = angle_between(shots[0].before, shots[-1].after)
    tap.check(turned >= TURNED_DEGREES, "the autopilot turns the aircraft while the card is read",
              f"{shots[0].before:.1f} to {shots[-1].after:.1f} degrees over the snapshots")
    for shot in shots:
        made = renders.renders
        started = time.monotonic()
        heading, difference = renders.search(
            panel.box_of(RMI, shot.picture), panel.held(RMI, shot.values, token),
            lambda degrees: {token: math.radians(degrees)}, low=0.0, high=360.0,
            step=HEADING_STEP, coarse_step=HEADING_COARSE_STEP, period=360.0)
        tap.check(all(angle_between(heading, read) <= HEADING_TOLERANCE_DEGREES
                      for read in (shot.before, shot.after)),
                  "in the turn the page's RMI card shows FlightGear's magnetic heading",
                  f"frame {shot.frame}: {heading:g} degrees (difference {difference}); "
                  f"FlightGear {shot.before:.2f} before, {shot.after:.2f} after; "
                  f"{renders.renders - made} renders in {time.monotonic() - started:.1f} s")


PANEL_CHECKS = [feed_state_check, renders_are_the_panels_check, tachometer_checks,
                rmi_turn_checks]

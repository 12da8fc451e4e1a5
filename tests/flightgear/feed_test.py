#!/usr/bin/python3
"""Tests the twin panel's feed against a running FlightGear, and with
--gaugeview the live panel it feeds.

    tests/flightgear/feed_test.py --run-dir DIR [--gaugeview GAUGEVIEW]

FlightGear starts in the air over PHNL (3000 ft, heading 270) with the
autopilot's heading mode holding the heading and a pilot of this test
(airspeed_pilot.py) holding the airspeed with the elevator, so the engine
settles within seconds of a throttle change. The feed comes to a socket of
this test and, with --gaugeview, to `gaugeview serve --feed flightgear` as
well, started before FlightGear on free ports. The checks (each printed as
TAP, with a closing "N passed, N failed" line):

- packets arrive at about 20 a second, each one line of the protocol's
  field count, every field a number;
- the fields carry the properties the protocol names (heading, tank
  capacities, the ADF on its station, the idle second engine);
- with the throttle set low and then full through the property server,
  the feed's rpm follows FlightGear's own, within a few rpm, and full
  throttle turns the engine faster than low;
- with --gaugeview, the live panel's checks (PANEL_CHECKS,
  panel_checks.py): the page's feed state, and its tachometer and, in a
  turn, its RMI card read off the page's snapshots against FlightGear's
  rpm and magnetic heading.

Everything FlightGear and gaugeview write goes into DIR; every process it
starts is stopped by its id, on failure and at the time limit too. Python
3 standard library only. `make test-flightgear` runs it.
"""

import argparse
import contextlib
import socket
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import airspeed_pilot  # noqa: E402
import fgrun  # noqa: E402
import panel_checks  # noqa: E402
import record_feed  # noqa: E402

THROTTLE = fgrun.THROTTLE
RPM = fgrun.RPM
TIME_LIMIT_SECONDS = 14 * 60
# The c172p's start-up sets the throttle and the flaps 5 s into the flight;
# the checks begin after it.
START_UP_SECONDS = 10
CRUISE_KT = 85
RATE_SECONDS = 5
LOW_THROTTLE = 0.2
FULL_THROTTLE = 1.0
SETTLE_SECONDS = 45
STEADY_RPM = 10  # rpm it may still move over a second once settled
FEED_RPM_TOLERANCE = 25  # between the property read and the newest packet
RUN_UP_RPM = 500  # full throttle turns at least this much faster than low
C172P_TANK_GAL = 21.5


class Feed:
    """The packets as they come, parsed into their fields by name."""

    def __init__(self, sock, fields):
        self.sock = sock
        self.fields = fields
        self.bad = []

    def drain(self):
        """Every packet waiting now, as (arrival, text) pairs."""
        packets = []
        self.sock.setblocking(False)
        try:
            while True:
                data = self.sock.recv(record_feed.MAX_PACKET)
                packets.append((time.monotonic(), data))
        except BlockingIOError:
            pass
        return packets

    def parse(self, data):
        text = record_feed.packet_text(data, len(self.fields))
        if text is None:
            self.bad.append(data)
            return None
        try:
            return dict(zip(self.fields, map(float, text.split(","))))
        except ValueError:
            self.bad.append(data)
            return None

    def newest(self, timeout=2.0):
        """The newest packet, waiting for one if none is there."""
        packets = self.drain()
        if not packets:
            self.sock.settimeout(timeout)
            try:
                packets = [(time.monotonic(), self.sock.recv(record_feed.MAX_PACKET))]
            except socket.timeout:
                raise fgrun.Failure(f"no packet within {timeout} s") from None
        return self.parse(packets[-1][1])


class Tap:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, name, detail=""):
        number = self.passed + self.failed + 1
        print(f"{'ok' if ok else 'not ok'} {number} - {name}" + (f" # {detail}" if detail else ""),
              flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok


def feed_checks(tap, fg, feed):
    props = fg.props
    feed.drain()
    time.sleep(RATE_SECONDS)
    packets = feed.drain()
    rate = len(packets) / RATE_SECONDS
    tap.check(panel_checks.RATE_HZ[0] <= rate <= panel_checks.RATE_HZ[1],
              "packets arrive at about 20 a second",
              f"{rate:.1f} a second")
    parsed = [feed.parse(data) for _, data in packets]
    tap.check(parsed and all(parsed), "every packet is one line of numbers, one per chunk",
              f"{len(feed.bad)} bad, e.g. {feed.bad[:1]!r}" if feed.bad else f"{len(parsed)} packets")

    packet = feed.newest()
    heading = props.get_float("/orientation/heading-magnetic-deg")
    tap.check(panel_checks.angle_between(packet["heading_mag_deg"], heading) < 1,
              "heading_mag_deg is FlightGear's magnetic heading",
              f"feed {packet['heading_mag_deg']}, property {heading:.2f}")
    tap.check(packet["tank0_capacity_gal"] == packet["tank1_capacity_gal"] == C172P_TANK_GAL,
              "the tank capacities are the c172p's", f"{packet['tank0_capacity_gal']}, "
              f"{packet['tank1_capacity_gal']}")
    tap.check(packet["eng2_rpm"] == 0 and packet["eng2_oil_press_psi"] == 0,
              "the c172p's second (unselected) engine stands still")
    adf_range = props.get("/instrumentation/adf/in-range")
    tap.check(adf_range == "true", "the ADF receives its station", f"in-range {adf_range}")

    rpms = {}
    for throttle in (LOW_THROTTLE, FULL_THROTTLE):
        props.set(THROTTLE, throttle)
        settled = fgrun.settle_rpm(props, RPM, SETTLE_SECONDS, STEADY_RPM)
        property_rpm = props.get_float(RPM)
        feed_rpm = feed.newest()["eng1_rpm"]
        rpms[throttle] = property_rpm
        tap.check(abs(feed_rpm - property_rpm) <= FEED_RPM_TOLERANCE,
                  f"at throttle {throttle} the feed's rpm is FlightGear's",
                  f"feed {feed_rpm}, property {property_rpm:.1f} (settled at {settled:.0f})")
    tap.check(rpms[FULL_THROTTLE] - rpms[LOW_THROTTLE] >= RUN_UP_RPM,
              "full throttle turns the engine faster than low",
              f"{rpms[LOW_THROTTLE]:.0f} -> {rpms[FULL_THROTTLE]:.0f} rpm")


def wait_for_start_up(props):
    """Until the simulation has run past the aircraft's own start-up."""
    while props.get_float("/sim/time/elapsed-sec") < START_UP_SECONDS:
        time.sleep(fgrun.POLL_SECONDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--run-dir", required=True,
                        help="folder for FlightGear's home, logs and caches")
    parser.add_argument("--gaugeview",
                        help="the gaugeview program whose live panel is checked too")
    args = parser.parse_args()
    run_dir = Path(args.run_dir).resolve()
    gaugeview = Path(args.gaugeview).resolve() if args.gaugeview else None
    tap = Tap()
    try:
        fields = record_feed.protocol_fields(record_feed.DEFAULT_PROTOCOL)
        with contextlib.ExitStack() as stack:
            stack.enter_context(fgrun.time_limit(TIME_LIMIT_SECONDS))
            sock = stack.enter_context(record_feed.bound_socket(0))
            served = None
            options = []
            if gaugeview:
                served = panel_checks.ServedPanel(gaugeview, panel_checks.PANEL_FILE,
                                                  run_dir)
                stack.callback(served.stop)
                print(f"# gaugeview serve: page at 127.0.0.1:{served.page_port}, feed at "
                      f"udp://127.0.0.1:{served.feed_port}", flush=True)
                options.append(fgrun.feed_option(served.feed_port))
            fg = stack.enter_context(fgrun.FlightGear(run_dir, sock.getsockname()[1],
                                                      options=options))
            fg.wait_until_running()
            fgrun.set_radios(fg.props)
            airspeed_pilot.engage_heading_hold(fg.props)
            stack.enter_context(airspeed_pilot.PilotThread(fg.props_port, CRUISE_KT))
            wait_for_start_up(fg.props)
            print(f"# FlightGear running after {fg.timings['clock running']:.0f} s, "
                  f"{fg.resident_mib()} MiB resident", flush=True)
            feed = Feed(sock, fields)
            feed_checks(tap, fg, feed)
            if served is not None:
                panel = panel_checks.PanelUnderTest(served, gaugeview,
                                                    panel_checks.PANEL_FILE, run_dir)
                stack.callback(panel.close)
                for check in panel_checks.PANEL_CHECKS:
                    check(tap, fg, panel)
    except (fgrun.Failure, record_feed.BadInput, OSError, *panel_checks.PageFailures) as error:
        tap.check(False, "FlightGear ran the test through", f"{type(error).__name__}: {error}")
    except KeyboardInterrupt:
        tap.check(False, "FlightGear ran the test through", "interrupted")
    print(f"1..{tap.passed + tap.failed}")
    print(f"{tap.passed} passed, {tap.failed} failed")
    return 1 if tap.failed else 0


if __name__ == "__main__":
    sys.exit(main())

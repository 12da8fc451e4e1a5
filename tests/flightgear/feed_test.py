#!/usr/bin/python3
"""Tests the twin panel's feed against a running FlightGear.

    tests/flightgear/feed_test.py --run-dir DIR

FlightGear starts on the ground at PHNL, the c172p's engine is started
with its autostart and held on the parking brake; the feed comes to a
socket of this test. The checks (each printed as TAP, with a closing
"N passed, N failed" line):

- packets arrive at about 20 a second, each one line of the protocol's
  field count, every field a number;
- the fields carry the properties the protocol names (heading, tank
  capacities, the ADF on its station, the idle second engine);
- with the throttle set low and then full through the property server,
  the feed's rpm follows FlightGear's own, within a few rpm, and full
  throttle turns the engine faster than low.

The checks of the panel itself (gaugeview serve fed by FlightGear, its
tachometer read against FlightGear's rpm) go in PANEL_CHECKS once that
feed exists.

Everything FlightGear writes goes into DIR; every process it starts is
stopped, on failure and at the time limit too. Python 3 standard library
only.
"""

import argparse
import socket
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import fgrun  # noqa: E402
import record_feed  # noqa: E402

THROTTLE = "/controls/engines/current-engine/throttle"
RPM = "/engines/engine[0]/rpm"
TIME_LIMIT_SECONDS = 14 * 60
RATE_SECONDS = 5
RATE_HZ = (15, 22)  # FlightGear sends from its frames: fewer when a busy machine slows them
LOW_THROTTLE = 0.2
FULL_THROTTLE = 1.0
SETTLE_SECONDS = 30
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


def settle_rpm(props, seconds=SETTLE_SECONDS):
    """Waits for the rpm to stop moving; the settled rpm."""
    deadline = time.monotonic() + seconds
    before = props.get_float(RPM)
    while time.monotonic() < deadline:
        time.sleep(1)
        now = props.get_float(RPM)
        if abs(now - before) < STEADY_RPM:
            return now
        before = now
    raise fgrun.Failure(f"the rpm did not settle within {seconds} s")


def feed_checks(tap, fg, feed):
    props = fg.props
    feed.drain()
    time.sleep(RATE_SECONDS)
    packets = feed.drain()
    rate = len(packets) / RATE_SECONDS
    tap.check(RATE_HZ[0] <= rate <= RATE_HZ[1], "packets arrive at about 20 a second",
              f"{rate:.1f} a second")
    parsed = [feed.parse(data) for _, data in packets]
    tap.check(parsed and all(parsed), "every packet is one line of numbers, one per chunk",
              f"{len(feed.bad)} bad, e.g. {feed.bad[:1]!r}" if feed.bad else f"{len(parsed)} packets")

    packet = feed.newest()
    heading = props.get_float("/orientation/heading-magnetic-deg")
    tap.check(abs((packet["heading_mag_deg"] - heading + 180) % 360 - 180) < 1,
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
        settled = settle_rpm(props)
        property_rpm = props.get_float(RPM)
        feed_rpm = feed.newest()["eng1_rpm"]
        rpms[throttle] = property_rpm
        tap.check(abs(feed_rpm - property_rpm) <= FEED_RPM_TOLERANCE,
                  f"at throttle {throttle} the feed's rpm is FlightGear's",
                  f"feed {feed_rpm}, property {property_rpm:.1f} (settled at {settled:.0f})")
    tap.check(rpms[FULL_THROTTLE] - rpms[LOW_THROTTLE] >= RUN_UP_RPM,
              "full throttle turns the engine faster than low",
              f"{rpms[LOW_THROTTLE]:.0f} -> {rpms[FULL_THROTTLE]:.0f} rpm")


# The live panel's checks, fed by FlightGear, are added here.
PANEL_CHECKS = []


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--run-dir", required=True,
                        help="folder for FlightGear's home, logs and caches")
    args = parser.parse_args()
    tap = Tap()
    try:
        fields = record_feed.protocol_fields(record_feed.DEFAULT_PROTOCOL)
        with fgrun.time_limit(TIME_LIMIT_SECONDS), record_feed.bound_socket(0) as sock, \
                fgrun.FlightGear(args.run_dir, sock.getsockname()[1], in_air=False) as fg:
            fg.wait_until_running()
            fgrun.autostart(fg)
            fg.props.set("/controls/gear/brake-parking", 1)
            fgrun.set_radios(fg.props)
            print(f"# FlightGear running after {fg.timings['clock running']:.0f} s, "
                  f"{fg.resident_mib()} MiB resident", flush=True)
            feed = Feed(sock, fields)
            feed_checks(tap, fg, feed)
            for check in PANEL_CHECKS:
                check(tap, fg, feed)
    except (fgrun.Failure, record_feed.BadInput, OSError) as error:
        tap.check(False, "FlightGear ran the test through", str(error))
    except KeyboardInterrupt:
        tap.check(False, "FlightGear ran the test through", "interrupted")
    print(f"1..{tap.passed + tap.failed}")
    print(f"{tap.passed} passed, {tap.failed} failed")
    return 1 if tap.failed else 0


if __name__ == "__main__":
    sys.exit(main())

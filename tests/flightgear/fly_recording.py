#!/usr/bin/python3
"""Flies the c172p in FlightGear and records the twin panel's feed: the
flight behind examples/flightgear/flight.fgrec.

    tests/flightgear/fly_recording.py --run-dir DIR [-o examples/flightgear/flight.fgrec]

FlightGear starts in the air over PHNL (3000 ft, heading 270) with the
ADF tuned to the EWABE NDB (242 kHz) and NAV 1 to the Honolulu VORTAC
(114.8 MHz). The autopilot's heading mode holds the heading; this script
holds the airspeed with the elevator, as a pilot would. The c172p's own
start-up sets the throttle to 0.75 and full flaps 5 s into the flight; a
settling time at low power with the flaps up follows, then the recording runs through the flight below (FLIGHT), at 20 packets
a second: low power, the throttle run up to full, a climb, a turn of 120
degrees to the right, the panel lights on, back to cruise power.

FlightGear's files and a log of the flight (flight-log.csv) go into DIR.
Python 3 standard library only.
"""

import argparse
import csv
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_recording  # noqa: E402
import fgrun  # noqa: E402
from airspeed_pilot import ELEVATOR, FLAPS, HEADING_BUG, AirspeedPilot, clamp, \
    engage_heading_hold  # noqa: E402
import record_feed  # noqa: E402

DEFAULT_OUTPUT = fgrun.DATA_DIR / "flight.fgrec"

THROTTLE = fgrun.THROTTLE
PANEL_LIGHTS = "/controls/lighting/panel-norm"
VOR_MHZ = 114.8

SETTLE_SECONDS = 30
RECORD_SECONDS = 110
STEP_SECONDS = 0.1
LOW_THROTTLE = 0.3
FULL_THROTTLE = 1.0
CRUISE_THROTTLE = 0.7
CRUISE_KT = 85
CLIMB_KT = 75
TURN_DEGREES = 120

# (seconds into the recording, what happens); the actions are in Flight.
FLIGHT = [
    (0, "low power, level at 85 kt"),
    (15, "throttle up to full over 12 s"),
    (27, "climb at 75 kt"),
    (40, "turn 120 degrees right with the heading bug"),
    (70, "panel lights on"),
    (95, "back to cruise power"),
]
THROTTLE_RAMP = (15, 27)
CLIMB_AT = 27
TURN_AT = 40
LIGHTS_AT = 70
LIGHTS_ON = 0.7
CRUISE_AT = 95

FLIGHT_LOG_FIELDS = ["seconds", "airspeed_kt", "pitch_deg", "altitude_ft", "heading_deg",
                     "rpm", "throttle", "elevator", "target_kt"]


class Flight:
    """The aircraft in the air: the pilot's loop, the log, the events."""

    STATE = ["/velocities/airspeed-kt", "/orientation/pitch-deg", "/orientation/pitch-rate-degps",
             "/position/altitude-ft", "/orientation/heading-magnetic-deg",
             "/engines/engine[0]/rpm", THROTTLE]

    def __init__(self, fg, log_writer):
        self.fg = fg
        self.props = fg.props
        self.pilot = AirspeedPilot(CRUISE_KT)
        self.log = log_writer
        self.clock = time.monotonic()

    def tune_radios(self):
        fgrun.set_radios(self.props)
        self.props.set("/instrumentation/nav[0]/frequencies/selected-mhz", VOR_MHZ)

    def hold_low_power_clean(self, elapsed):
        """Low power and the flaps up, whatever the aircraft's start-up
        sets meanwhile."""
        self.props.set(THROTTLE, LOW_THROTTLE)
        self.props.set(FLAPS, 0)

    def check_low_power_clean(self):
        throttle, flaps = self.props.get_floats([THROTTLE, "/surface-positions/flap-pos-norm"])
        if abs(throttle - LOW_THROTTLE) > 0.01 or flaps > 0.01:
            raise fgrun.Failure(f"after settling the throttle is {throttle} and the flaps "
                                f"{flaps}, not {LOW_THROTTLE} and up")

    def fly(self, seconds, at_time=None, phase=""):
        """Flies for some seconds; at_time(t) is called each step with the
        seconds since the start of this part."""
        start = time.monotonic()
        last = start
        while True:
            now = time.monotonic()
            elapsed = now - start
            if elapsed >= seconds:
                return
            airspeed, pitch, pitch_rate, altitude, heading, rpm, throttle = \
                self.props.get_floats(self.STATE)
            elevator = self.pilot.elevator(airspeed, pitch, pitch_rate, max(now - last, 0.0))
            last = now
            self.props.set(ELEVATOR, f"{elevator:.4f}")
            if at_time is not None:
                at_time(elapsed)
            self.log.writerow([f"{now - self.clock:.2f}", f"{airspeed:.1f}", f"{pitch:.1f}",
                               f"{altitude:.0f}", f"{heading:.1f}", f"{rpm:.0f}",
                               f"{throttle:.2f}", f"{elevator:.3f}", phase])
            time.sleep(max(0.0, STEP_SECONDS - (time.monotonic() - now)))


class Timeline:
    """The recorded flight's events, each done once when its time comes."""

    def __init__(self, flight, bug):
        self.flight = flight
        self.props = flight.props
        self.bug = bug
        self.done = set()

    def once(self, name, when, elapsed):
        if elapsed >= when and name not in self.done:
            self.done.add(name)
            return True
        return False

    def __call__(self, elapsed):
        start, end = THROTTLE_RAMP
        if start <= elapsed <= end + 1:
            share = clamp((elapsed - start) / (end - start), 0.0, 1.0)
            self.props.set(THROTTLE, f"{LOW_THROTTLE + share * (FULL_THROTTLE - LOW_THROTTLE):.3f}")
        if self.once("climb", CLIMB_AT, elapsed):
            self.flight.pilot.target_kt = CLIMB_KT
        if self.once("turn", TURN_AT, elapsed):
            self.props.set(HEADING_BUG, (self.bug + TURN_DEGREES) % 360)
        if self.once("lights", LIGHTS_AT, elapsed):
            self.props.set(PANEL_LIGHTS, LIGHTS_ON)
        if self.once("cruise", CRUISE_AT, elapsed):
            self.props.set(THROTTLE, CRUISE_THROTTLE)
            self.flight.pilot.target_kt = CRUISE_KT


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--run-dir", required=True,
                        help="folder for FlightGear's home, logs and caches and the flight log")
    parser.add_argument("-o", "--output", default=str(DEFAULT_OUTPUT),
                        help=f"the recording to write (default {DEFAULT_OUTPUT})")
    parser.add_argument("--seconds", type=float, default=RECORD_SECONDS,
                        help=f"how long to record (default {RECORD_SECONDS})")
    args = parser.parse_args()
    if args.seconds < CRUISE_AT:
        parser.error(f"--seconds must be at least {CRUISE_AT}, to fly the whole flight")
    run_dir = Path(args.run_dir)
    limit = (fgrun.RUNNING_TIMEOUT_SECONDS + SETTLE_SECONDS + args.seconds
             + 4 * fgrun.STOP_GRACE_SECONDS)
    try:
        fields = record_feed.protocol_fields(record_feed.DEFAULT_PROTOCOL)
        with fgrun.time_limit(limit), record_feed.bound_socket(0) as sock, \
                fgrun.FlightGear(run_dir, sock.getsockname()[1]) as fg:
            fg.wait_until_running()
            print(f"fly_recording: FlightGear running after {fg.timings['clock running']:.0f} s "
                  f"(property server after {fg.timings['property server']:.0f} s), "
                  f"{fg.resident_mib()} MiB resident", flush=True)
            with open(run_dir / "flight-log.csv", "w", newline="") as log_file:
                log = csv.writer(log_file)
                log.writerow(FLIGHT_LOG_FIELDS)
                flight = Flight(fg, log)
                flight.tune_radios()
                bug = engage_heading_hold(fg.props)
                flight.fly(SETTLE_SECONDS, flight.hold_low_power_clean, phase="settle")
                flight.check_low_power_clean()
                for seconds, what in FLIGHT:
                    print(f"fly_recording: at {seconds:3d} s: {what}", flush=True)
                recorder = record_feed.Recorder(sock, fields, args.output).start()
                try:
                    flight.fly(args.seconds, Timeline(flight, bug), phase="recording")
                finally:
                    recorder.stop()
            print(f"fly_recording: {recorder.packets} packets, {recorder.refused} refused; "
                  f"{fg.resident_mib()} MiB resident at the end", flush=True)
        recording = check_recording.read(args.output)
    except (fgrun.Failure, record_feed.BadInput, OSError) as error:
        print(f"fly_recording: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130
    print(check_recording.summary(recording, args.output))
    problems = check_recording.flight_problems(recording)
    for problem in problems:
        print(f"fly_recording: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

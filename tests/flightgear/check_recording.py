#!/usr/bin/python3
"""Checks a feed recording (the format record_feed.py writes) and sums it up.

    tests/flightgear/check_recording.py examples/flightgear/flight.fgrec [--flight]

Always checked: the first two lines, every packet line's form (time with 6
decimals, never decreasing; as many fields as the header names, each a
number), the fields against the protocol file's chunks. Printed: packets,
length, rate, and each field's range. With --flight, also what the example
flight must show: at least 60 s at about 20 packets a second, the engine
run from low power to full, a climb, a turn of at least 90 degrees, an ADF
that receives its station and whose bearing moves.

Exit status 0 when all holds, 1 with one line per problem otherwise.
Python 3 standard library only.
"""

import argparse
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import record_feed  # noqa: E402

TIME = re.compile(r"\d+\.\d{6}")
NUMBER = re.compile(r"-?\d+(\.\d+)?")

# What the example flight must show.
FLIGHT_MIN_SECONDS = 60
FLIGHT_RATE_HZ = (18, 22)
FLIGHT_LOW_RPM_BELOW = 2000
FLIGHT_HIGH_RPM_ABOVE = 2300
FLIGHT_TURN_DEGREES = 90
FLIGHT_ADF_SWING_DEGREES = 45
FLIGHT_MAP_RISE_INHG = 5


class Recording:
    def __init__(self, fields, times, rows):
        self.fields = fields
        self.times = times
        self.rows = rows

    def column(self, name):
        index = self.fields.index(name)
        return [row[index] for row in self.rows]

    @property
    def seconds(self):
        return self.times[-1] if self.times else 0.0


def read(path):
    """The recording, or BadInput naming the first line that is wrong."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise record_feed.BadInput(f"{path}: {error}") from None
    if not data.endswith(b"\n"):
        raise record_feed.BadInput(f"{path}: does not end with a newline")
    try:
        lines = data.decode("ascii").split("\n")[:-1]
    except UnicodeDecodeError:
        raise record_feed.BadInput(f"{path}: not ASCII text") from None
    if not lines or lines[0] != record_feed.MAGIC:
        raise record_feed.BadInput(f"{path}:1: not '{record_feed.MAGIC}'")
    if len(lines) < 2 or not lines[1].startswith("fields "):
        raise record_feed.BadInput(f"{path}:2: not 'fields NAME,...'")
    fields = lines[1][len("fields "):].split(",")
    times, rows = [], []
    for number, line in enumerate(lines[2:], start=3):
        where = f"{path}:{number}"
        seconds, space, packet = line.partition(" ")
        if not space or not TIME.fullmatch(seconds):
            raise record_feed.BadInput(f"{where}: no time with 6 decimals before a space")
        if times and float(seconds) < times[-1]:
            raise record_feed.BadInput(f"{where}: time {seconds} is before the line above")
        values = packet.split(",")
        if len(values) != len(fields):
            raise record_feed.BadInput(f"{where}: {len(values)} fields, the header names {len(fields)}")
        for name, value in zip(fields, values):
            if not NUMBER.fullmatch(value):
                raise record_feed.BadInput(f"{where}: {name} is {value!r}, not a number")
        times.append(float(seconds))
        rows.append([float(value) for value in values])
    return Recording(fields, times, rows)


def turned_degrees(headings):
    """The widest change of heading, each step taken the short way round."""
    total, lowest, highest = 0.0, 0.0, 0.0
    for before, after in zip(headings, headings[1:]):
        total += (after - before + 180) % 360 - 180
        lowest, highest = min(lowest, total), max(highest, total)
    return highest - lowest


def flight_problems(recording):
    """What the example flight lacks, one line each."""
    problems = []
    if recording.seconds < FLIGHT_MIN_SECONDS:
        problems.append(f"{recording.seconds:.1f} s long, less than {FLIGHT_MIN_SECONDS} s")
    rate = (len(recording.times) - 1) / recording.seconds if recording.seconds else 0
    if not FLIGHT_RATE_HZ[0] <= rate <= FLIGHT_RATE_HZ[1]:
        problems.append(f"{rate:.1f} packets a second, not about 20")
    rpm = recording.column("eng1_rpm")
    if min(rpm) > FLIGHT_LOW_RPM_BELOW or max(rpm) < FLIGHT_HIGH_RPM_ABOVE:
        problems.append(f"rpm from {min(rpm):.0f} to {max(rpm):.0f}: not from below "
                        f"{FLIGHT_LOW_RPM_BELOW} to above {FLIGHT_HIGH_RPM_ABOVE}")
    pressure = recording.column("eng1_map_inhg")
    if max(pressure) - min(pressure) < FLIGHT_MAP_RISE_INHG:
        problems.append(f"manifold pressure moves {max(pressure) - min(pressure):.1f} inHg only")
    turn = turned_degrees(recording.column("heading_mag_deg"))
    if turn < FLIGHT_TURN_DEGREES:
        problems.append(f"the heading turns {turn:.0f} degrees, less than {FLIGHT_TURN_DEGREES}")
    adf_swing = turned_degrees(recording.column("adf_bearing_deg"))
    if adf_swing < FLIGHT_ADF_SWING_DEGREES:
        problems.append(f"the ADF bearing swings {adf_swing:.0f} degrees, "
                        f"less than {FLIGHT_ADF_SWING_DEGREES}")
    if not any(recording.column("vor1_in_range")):
        problems.append("NAV 1 never receives its VOR")
    return problems


def summary(recording, path):
    size = Path(path).stat().st_size
    rate = (len(recording.times) - 1) / recording.seconds if recording.seconds else 0
    lines = [f"{path}: {len(recording.rows)} packets, {recording.seconds:.1f} s, "
             f"{rate:.2f} a second, {size} bytes"]
    gaps = [b - a for a, b in zip(recording.times, recording.times[1:])]
    if gaps:
        lines.append(f"  gaps between packets: {min(gaps) * 1000:.1f} to {max(gaps) * 1000:.1f} ms")
    for name in recording.fields:
        values = recording.column(name)
        lines.append(f"  {name:20} {min(values):10.2f} .. {max(values):10.2f}"
                     f"   first {values[0]:.2f}, last {values[-1]:.2f}")
    if "heading_mag_deg" in recording.fields:
        lines.append(f"  heading turned {turned_degrees(recording.column('heading_mag_deg')):.0f}"
                     f" degrees; ADF bearing swung"
                     f" {turned_degrees(recording.column('adf_bearing_deg')):.0f} degrees")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("recording")
    parser.add_argument("--protocol", default=str(record_feed.DEFAULT_PROTOCOL),
                        help="the protocol whose chunks the header must name")
    parser.add_argument("--flight", action="store_true",
                        help="also check what the example flight must show")
    args = parser.parse_args()
    try:
        recording = read(args.recording)
        expected = record_feed.protocol_fields(args.protocol)
    except record_feed.BadInput as error:
        print(f"check_recording: {error}", file=sys.stderr)
        return 1
    problems = []
    if recording.fields != expected:
        problems.append(f"the fields are not the chunks of {args.protocol}")
    if not recording.rows:
        problems.append("no packets")
    if recording.rows:
        print(summary(recording, args.recording))
        if args.flight and not problems:
            problems += flight_problems(recording)
    for problem in problems:
        print(f"check_recording: {args.recording}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

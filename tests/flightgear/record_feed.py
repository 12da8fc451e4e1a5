#!/usr/bin/python3
"""Records the twin panel's feed: the UDP packets FlightGear sends with the
generic protocol, each with its arrival time, into a feed recording.

A feed recording is text, every line ended by "\\n":

    gaugeview feed recording 1
    fields NAME,NAME,...
    SECONDS PACKET
    ...

The second line names the protocol's chunks in order. Then one line per
packet: SECONDS is its arrival time in seconds since the first packet
arrived, with 6 decimals, never decreasing; one space; then the packet's
text exactly as received, without its trailing newline.

Arrival times are the kernel's receive timestamps where the system gives
them (Linux), so a busy machine delays the recording, not the times in it.

A packet that is not one line of printable ASCII ending in a newline, or
whose field count differs from the protocol's, is not written: it is
counted and the count reported.

    tests/flightgear/record_feed.py --port 5500 --seconds 100 -o flight.fgrec

listens on 127.0.0.1:5500 and stops after 100 s (or at Ctrl-C or SIGTERM,
with the recording whole).
Python 3 standard library only.
"""

import argparse
import signal
import socket
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

MAGIC = "gaugeview feed recording 1"
DEFAULT_PROTOCOL = (Path(__file__).resolve().parents[2]
                    / "examples" / "flightgear" / "Protocol" / "twin_panel.xml")
SEPARATOR = ","
MAX_PACKET = 65535
RECEIVE_POLL_SECONDS = 0.2

# Linux: the kernel's receive time of each datagram, as a struct timespec
# in the ancillary data (SO_TIMESTAMPNS, which Python's socket module does
# not name).
SO_TIMESTAMPNS = 35
TIMESPEC = struct.Struct("@qq")


class BadInput(Exception):
    """Input that cannot be recorded; the message says why in one line."""


def protocol_fields(path):
    """The chunk names of a generic-protocol file's output, in order."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise BadInput(f"{path}: cannot read the protocol: {error}") from None
    output = root.find("generic/output")
    if output is None:
        raise BadInput(f"{path}: no <generic><output> block")
    names = []
    for chunk in output.findall("chunk"):
        name = (chunk.findtext("name") or "").strip()
        if not name or not all(c.islower() or c.isdigit() or c == "_" for c in name):
            raise BadInput(f"{path}: chunk {len(names) + 1} has no name of lower-case "
                           f"letters, digits and underscores: {name!r}")
        if name in names:
            raise BadInput(f"{path}: chunk name {name} appears twice")
        names.append(name)
    if not names:
        raise BadInput(f"{path}: the output has no chunks")
    return names


def packet_text(data, field_count):
    """The packet's line without its newline, or None when the packet is
    not one line of printable ASCII with field_count fields."""
    if not data.endswith(b"\n"):
        return None
    body = data[:-1]
    if not body or any(byte < 0x20 or byte > 0x7E for byte in body):
        return None
    text = body.decode("ascii")
    if text.count(SEPARATOR) != field_count - 1:
        return None
    return text


class Recorder:
    """Receives packets on a bound UDP socket in a thread of its own and
    writes them to a feed recording, until stop()."""

    def __init__(self, sock, fields, out_path):
        self.sock = sock
        self.fields = list(fields)
        self.out_path = Path(out_path)
        self.kernel_times = self._ask_kernel_times()
        self.packets = 0
        self.refused = 0
        self.last_seconds = 0.0
        self.error = None
        self._stop = threading.Event()
        self._thread = None
        self._out = None

    def _ask_kernel_times(self):
        if not sys.platform.startswith("linux"):
            return False
        try:
            self.sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
        except OSError:
            return False
        return True

    def start(self):
        """Starts recording with the next packet to arrive: those waiting
        in the socket already are dropped."""
        self._out = open(self.out_path, "w", encoding="ascii", newline="\n")
        self._out.write(f"{MAGIC}\nfields {SEPARATOR.join(self.fields)}\n")
        self.sock.setblocking(False)
        try:
            while True:
                self.sock.recv(MAX_PACKET)
        except BlockingIOError:
            pass
        self.sock.settimeout(RECEIVE_POLL_SECONDS)
        self._thread = threading.Thread(target=self._run, name="record_feed", daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        if self._thread is not None:
            self._thread.join()
        if self._out is not None:
            self._out.close()
            self._out = None
        if self.error is not None:
            raise self.error

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def _receive(self):
        """One packet and its arrival time in seconds (any fixed origin)."""
        if not self.kernel_times:
            data = self.sock.recv(MAX_PACKET)
            return data, time.monotonic()
        data, ancillary, flags, _ = self.sock.recvmsg(MAX_PACKET, socket.CMSG_SPACE(TIMESPEC.size))
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(payload) >= TIMESPEC.size:
                seconds, nanoseconds = TIMESPEC.unpack_from(payload)
                return data, seconds + nanoseconds * 1e-9
        return data, time.time()

    def _run(self):
        first = None
        try:
            while not self._stop.is_set():
                try:
                    data, arrived = self._receive()
                except socket.timeout:
                    continue
                text = packet_text(data, len(self.fields))
                if text is None:
                    self.refused += 1
                    continue
                if first is None:
                    first = arrived
                # Never decreasing, even if the clock is stepped meanwhile.
                seconds = max(self.last_seconds, arrived - first)
                self._out.write(f"{seconds:.6f} {text}\n")
                self.last_seconds = seconds
                self.packets += 1
        except OSError as error:
            self.error = error


class StoppedEarly(Exception):
    """SIGTERM: the recording ends there, whole."""


def stop_early(signum, frame):
    raise StoppedEarly()


def bound_socket(port):
    """A UDP socket bound to 127.0.0.1:port (0: any free port)."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    # Room for several seconds of packets should this process stall.
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
    sock.bind(("127.0.0.1", port))
    return sock


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=5500,
                        help="UDP port on 127.0.0.1 to listen on (default 5500)")
    parser.add_argument("--protocol", default=str(DEFAULT_PROTOCOL),
                        help="the generic-protocol file whose chunks name the fields")
    parser.add_argument("--seconds", type=float, required=True,
                        help="how long to record")
    parser.add_argument("-o", "--output", required=True, help="the recording to write")
    args = parser.parse_args()
    if not 0 < args.port < 65536:
        parser.error(f"--port {args.port} is not a port")
    if not args.seconds > 0:
        parser.error("--seconds must be more than 0")
    try:
        fields = protocol_fields(args.protocol)
        with bound_socket(args.port) as sock:
            recorder = Recorder(sock, fields, args.output).start()
            signal.signal(signal.SIGTERM, stop_early)
            try:
                time.sleep(args.seconds)
            except (KeyboardInterrupt, StoppedEarly):
                pass
            finally:
                recorder.stop()
    except (BadInput, OSError) as error:
        print(f"record_feed: {error}", file=sys.stderr)
        return 1
    print(f"record_feed: {recorder.packets} packets in {recorder.last_seconds:.1f} s "
          f"to {args.output}; {recorder.refused} refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())

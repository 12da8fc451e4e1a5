#!/usr/bin/python3
"""Runs FlightGear for the feed's tests and recordings, on a machine without
a GPU or a display.

FlightGear (fgfs) is started under its own virtual X server (Xvfb), with
the c172p at PHNL, software-rendering settings that keep it from stalling,
its property server and HTTP server on 127.0.0.1 at free ports, and the
twin panel's generic protocol (examples/flightgear/Protocol/twin_panel.xml)
sent over UDP to 127.0.0.1 at the port the caller listens on.

Everything FlightGear writes (its home, logs, caches) goes into the run
folder the caller names; every process started here is stopped by its id
when the run ends, whatever way it ends (an error, a time limit, SIGTERM,
Ctrl-C). Python 3 standard library only.

Use as a library:

    with fgrun.time_limit(600), fgrun.FlightGear(run_dir, feed_port=port) as fg:
        fg.wait_until_running()
        fg.props.set("/controls/engines/current-engine/throttle", 1)
        print(fg.props.get("/engines/engine[0]/rpm"))

or from the command line, to keep FlightGear running for a while:

    tests/flightgear/fgrun.py --run-dir DIR --feed-port 5500 --seconds 600
"""

import argparse
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.request
from pathlib import Path

WORKTREE = Path(__file__).resolve().parents[2]
DATA_DIR = WORKTREE / "examples" / "flightgear"
PROTOCOL = "twin_panel"
FEED_HZ = 20
# How often the property server takes requests: each exchange waits for one
# of its turns, so at the frame rate.
PROPS_HZ = 30

AIRPORT = "PHNL"
AIRCRAFT = "c172p"
# A property whose text is known: the aircraft's name.
SYNC_PATH = "/sim/aircraft"
# The properties the tests and flights move and read most.
THROTTLE = "/controls/engines/current-engine/throttle"
RPM = "/engines/engine[0]/rpm"

# The NDB the ADF is tuned to: one near PHNL, so the ADF's bearing is real.
ADF_STATION_KHZ = 242

# Debian installs fgfs in /usr/games, which root's PATH leaves out.
FGFS = shutil.which("fgfs") or "/usr/games/fgfs"

SCREEN = "640x480x24"
WINDOW = "320x240"

# Software rendering (Mesa's llvmpipe under Xvfb) stalls for minutes on
# texture compression, terrain and model drawing and shaders; without them
# a frame takes milliseconds and the flight model runs in real time.
RENDERING_PROPERTIES = {
    "/sim/rendering/texture-cache/compress": "false",
    "/sim/rendering/texture-cache/compress-solid": "false",
    "/sim/rendering/texture-cache/compress-transparent": "false",
    "/sim/rendering/draw-mask/terrain": "false",
    "/sim/rendering/draw-mask/models": "false",
    "/sim/rendering/draw-mask/aircraft": "false",
    "/sim/rendering/draw-mask/clouds": "false",
    "/sim/rendering/shaders/quality-level": "0",
    "/sim/frame-rate-throttle-hz": "30",
}

# Nothing from the network, nothing random, no sound device.
QUIET_OPTIONS = [
    "--disable-terrasync",
    "--disable-real-weather-fetch",
    "--disable-ai-traffic",
    "--disable-random-objects",
    "--disable-clouds",
    "--disable-sound",
    "--disable-splash-screen",
    "--disable-save-on-exit",
]

# The radios: the ADF on and tuned to the station. The c172p's start-up
# puts the ADF back in ANT mode (no bearing), so whoever needs the bearing
# sets these again once the simulation runs (set_radios).
RADIO_PROPERTIES = {
    "/instrumentation/adf/frequencies/selected-khz": str(ADF_STATION_KHZ),
    "/instrumentation/adf/power-btn": "1",
    "/instrumentation/adf/mode": "adf",
}

STOP_GRACE_SECONDS = 10
X_START_SECONDS = 20
RUNNING_TIMEOUT_SECONDS = 180
POLL_SECONDS = 0.5
PROPERTY_TIMEOUT_SECONDS = 10


class Failure(Exception):
    """A run that cannot go on; the message says why in one line."""


def free_port():
    """A TCP port on 127.0.0.1 that nothing listens on now."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class time_limit:
    """Raises Failure in the main thread when the seconds are up, and turns
    SIGTERM into SystemExit, so that every `with` and `finally` on the way
    out stops what it started."""

    def __init__(self, seconds):
        self.seconds = int(seconds)

    def __enter__(self):
        def on_alarm(signum, frame):
            raise Failure(f"time limit of {self.seconds} s reached")

        def on_term(signum, frame):
            raise SystemExit(f"stopped by signal {signum}")

        self.previous = (signal.signal(signal.SIGALRM, on_alarm),
                         signal.signal(signal.SIGTERM, on_term))
        signal.alarm(self.seconds)
        return self

    def __exit__(self, *exc):
        signal.alarm(0)
        signal.signal(signal.SIGALRM, self.previous[0])
        signal.signal(signal.SIGTERM, self.previous[1])
        return False


def stop_process(process, name):
    """Stops a process this module started, by its id: SIGTERM to it (it
    leads its own session, so its children with it), then SIGKILL if it
    has not gone after a grace period."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(STOP_GRACE_SECONDS)
    except subprocess.TimeoutExpired:
        print(f"fgrun: {name} (pid {process.pid}) ignored SIGTERM; killing it",
              file=sys.stderr)
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def resident_mib(pid):
    """The resident memory of a process, in MiB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) // 1024
    except OSError:
        return None
    return None


class PropertyClient:
    """FlightGear's property server (the `--props` option) in its data mode:
    `get PATH` answers the value alone on a line; `set PATH VALUE` answers
    nothing. `nasal` runs a script (FlightGear needs
    --allow-nasal-from-sockets for that)."""

    def __init__(self, port, timeout=PROPERTY_TIMEOUT_SECONDS):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout)
        self.buffer = b""
        self._send("data")

    def close(self):
        self.sock.close()

    def _send(self, line):
        if "\n" in line or "\r" in line:
            raise Failure(f"property server command spans lines: {line!r}")
        self.sock.sendall(line.encode() + b"\r\n")

    def _line(self):
        while b"\n" not in self.buffer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Failure("FlightGear closed the property server connection")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.rstrip(b"\r").decode(errors="replace")

    def get(self, path):
        self._send(f"get {path}")
        return self._line()

    def get_float(self, path):
        return self._float(path, self.get(path))

    def get_floats(self, paths):
        """Several numbers in one exchange: the requests are sent together,
        so they cost one turn of the property server, not one each."""
        for path in paths:
            self._send(f"get {path}")
        return [self._float(path, self._line()) for path in paths]

    @staticmethod
    def _float(path, text):
        try:
            return float(text)
        except ValueError:
            raise Failure(f"{path} is {text!r}, not a number") from None

    def set(self, path, value):
        self._send(f"set {path} {value}")

    def nasal(self, code):
        """Runs Nasal code; the property server reads it up to ##EOF##.
        It answers "1" with no newline when the script ran, or an error
        message on a line of its own, so a `get` of a known text follows to
        find where the answer ends."""
        lines = code.splitlines()
        if any(line.strip() == "##EOF##" for line in lines):
            raise Failure("Nasal code may not hold a line ##EOF##")
        self._send("nasal")
        for line in lines:
            self._send(line)
        self._send("##EOF##")
        self._send(f"get {SYNC_PATH}")
        answer = ""
        while True:
            line = self._line()
            if line.endswith(AIRCRAFT):
                answer += line[:-len(AIRCRAFT)]
                break
            answer += line + " "
        if answer != "1":
            raise Failure(f"FlightGear did not run the Nasal script: {answer.strip()}")


def run_nasal_http(port, code, timeout=10):
    """Runs Nasal code through FlightGear's HTTP server (`--httpd`)."""
    body = json.dumps({"name": "", "children": [
        {"name": "script", "index": 0, "value": code}]}).encode()
    request = urllib.request.Request(
        f"http://127.0.0.1:{port}/run.cgi?value=nasal", data=body,
        headers={"Content-Type": "application/json"}, method="POST")
    with urllib.request.urlopen(request, timeout=timeout) as answer:
        if answer.status != 200:
            raise Failure(f"FlightGear's HTTP server answered {answer.status}")
        return answer.read()


def feed_option(port):
    """FlightGear's option that sends the twin panel's protocol, FEED_HZ
    packets a second, to a UDP port of 127.0.0.1."""
    return f"--generic=socket,out,{FEED_HZ},127.0.0.1,{port},udp,{PROTOCOL}"


class FlightGear:
    """One FlightGear run: Xvfb and fgfs, their files in run_dir."""

    def __init__(self, run_dir, feed_port, *, in_air=True, options=()):
        self.run_dir = Path(run_dir).resolve()
        self.feed_port = int(feed_port)
        self.in_air = in_air
        self.options = list(options)
        self.props_port = None
        self.httpd_port = None
        self.display = None
        self.xvfb = None
        self.fgfs = None
        self.props = None
        self.started_at = None
        self.timings = {}

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    # Folders -------------------------------------------------------------

    def _folders(self):
        self.run_dir.mkdir(parents=True, exist_ok=True)
        for name in ("home", "runtime", "tmp", "logs"):
            (self.run_dir / name).mkdir(exist_ok=True)
        os.chmod(self.run_dir / "runtime", 0o700)

    def environment(self):
        home = self.run_dir / "home"
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "XDG_", "FG_", "WAYLAND"))}
        env.update({
            "HOME": str(home),
            "FG_HOME": str(home / ".fgfs"),
            "XDG_RUNTIME_DIR": str(self.run_dir / "runtime"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_DATA_HOME": str(home / ".local" / "share"),
            "TMPDIR": str(self.run_dir / "tmp"),
            "DISPLAY": f":{self.display}",
            # libdbus aborts FlightGear when no session bus is found unless
            # its warnings are made non-fatal.
            "DBUS_FATAL_WARNINGS": "0",
        })
        return env

    # Starting --------------------------------------------------------------

    def _start_xvfb(self):
        """Xvfb picks a free display number itself and writes it to a pipe
        once it accepts connections."""
        read_end, write_end = os.pipe()
        log = open(self.run_dir / "logs" / "xvfb.log", "wb")
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                 "-screen", "0", SCREEN],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log,
                stderr=log, start_new_session=True, cwd=self.run_dir)
        finally:
            os.close(write_end)
            log.close()
        text = b""
        deadline = time.monotonic() + X_START_SECONDS
        try:
            while not text.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise Failure(f"Xvfb gave no display within {X_START_SECONDS} s")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise Failure("Xvfb stopped before giving a display "
                                  f"(see {self.run_dir}/logs/xvfb.log)")
                text += chunk
        finally:
            os.close(read_end)
        self.display = int(text)

    def command(self):
        data = DATA_DIR.resolve()
        command = [
            FGFS,
            f"--aircraft={AIRCRAFT}",
            f"--airport={AIRPORT}",
            "--timeofday=noon",
            f"--geometry={WINDOW}",
            *QUIET_OPTIONS,
            f"--data={data}",
            feed_option(self.feed_port),
            f"--props=socket,bi,{PROPS_HZ},127.0.0.1,{self.props_port},tcp",
            f"--httpd=127.0.0.1:{self.httpd_port}",
            "--allow-nasal-from-sockets",
            f"--log-dir={self.run_dir / 'logs'}",
            "--log-level=info",
        ]
        if self.in_air:
            command += ["--in-air", "--altitude=3000", "--vc=100", "--heading=270"]
        command += [f"--prop:{path}={value}"
                    for path, value in {**RENDERING_PROPERTIES, **RADIO_PROPERTIES}.items()]
        return command + self.options

    def start(self):
        self._folders()
        self.started_at = time.monotonic()
        self._start_xvfb()
        self.props_port = free_port()
        self.httpd_port = free_port()
        while self.httpd_port == self.props_port:
            self.httpd_port = free_port()
        command = self.command()
        (self.run_dir / "logs" / "fgfs-command.txt").write_text(" ".join(command) + "\n")
        output = open(self.run_dir / "logs" / "fgfs-output.log", "wb")
        try:
            self.fgfs = subprocess.Popen(
                command, env=self.environment(), stdin=subprocess.DEVNULL,
                stdout=output, stderr=subprocess.STDOUT, start_new_session=True,
                cwd=self.run_dir)
        finally:
            output.close()

    def _check_alive(self):
        if self.fgfs.poll() is not None:
            raise Failure(f"fgfs exited with status {self.fgfs.returncode} "
                          f"(see {self.run_dir}/logs/fgfs-output.log)")

    def wait_until_running(self, timeout=RUNNING_TIMEOUT_SECONDS):
        """Waits for the property server, then for the flight model to be
        initialised and the simulation clock to advance."""
        deadline = time.monotonic() + timeout
        while self.props is None:
            self._check_alive()
            if time.monotonic() > deadline:
                raise Failure(f"FlightGear's property server did not open within {timeout} s")
            try:
                self.props = PropertyClient(self.props_port)
            except OSError:
                time.sleep(POLL_SECONDS)
        self.timings["property server"] = time.monotonic() - self.started_at
        # The property server opens early, but answers only between frames
        # of the main loop, which is busy loading for a while first.
        first = None
        while True:
            self._check_alive()
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"FlightGear's simulation clock did not start within {timeout} s")
            self.props.sock.settimeout(left)
            try:
                initialised = self.props.get("/sim/signals/fdm-initialized")
            except TimeoutError:
                continue
            finally:
                self.props.sock.settimeout(PROPERTY_TIMEOUT_SECONDS)
            if initialised in ("true", "1"):
                elapsed = self.props.get_float("/sim/time/elapsed-sec")
                if first is None:
                    first = elapsed
                elif elapsed > first:
                    break
            time.sleep(POLL_SECONDS)
        self.timings["clock running"] = time.monotonic() - self.started_at

    def nasal_http(self, code):
        return run_nasal_http(self.httpd_port, code)

    def resident_mib(self):
        return resident_mib(self.fgfs.pid) if self.fgfs else None

    # Stopping --------------------------------------------------------------

    def stop(self):
        if self.props is not None:
            try:
                self.props.close()
            except OSError:
                pass
            self.props = None
        stop_process(self.fgfs, "fgfs")
        stop_process(self.xvfb, "Xvfb")


def set_radios(props):
    """The ADF on its station in ADF mode, once the simulation runs."""
    for path, value in RADIO_PROPERTIES.items():
        props.set(path, value)


def autostart(fg, timeout=30):
    """Starts the c172p's engine on the ground (its own autostart script)
    and waits for it to run."""
    fg.nasal_http("c172p.autostart();")
    deadline = time.monotonic() + timeout
    while fg.props.get_float("/engines/engine[0]/rpm") < 500:
        if time.monotonic() > deadline:
            raise Failure(f"the engine did not start within {timeout} s of autostart")
        time.sleep(POLL_SECONDS)


def settle_rpm(props, path, seconds, steady_rpm):
    """Waits for an rpm to move less than steady_rpm over a second; the
    settled rpm."""
    deadline = time.monotonic() + seconds
    before = props.get_float(path)
    while time.monotonic() < deadline:
        time.sleep(1)
        now = props.get_float(path)
        if abs(now - before) < steady_rpm:
            return now
        before = now
    raise Failure(f"{path} did not settle within {seconds} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--run-dir", required=True,
                        help="folder for FlightGear's home, logs and caches")
    parser.add_argument("--feed-port", type=int, default=5500,
                        help="UDP port on 127.0.0.1 the feed is sent to (default 5500)")
    parser.add_argument("--seconds", type=float, default=600,
                        help="how long to keep FlightGear running (default 600)")
    parser.add_argument("--on-ground", action="store_true",
                        help="start on the runway with the engine idling, not in the air")
    args = parser.parse_args()
    if not 0 < args.feed_port < 65536:
        parser.error(f"--feed-port {args.feed_port} is not a port")
    limit = args.seconds + RUNNING_TIMEOUT_SECONDS + 2 * STOP_GRACE_SECONDS
    try:
        with time_limit(limit), FlightGear(args.run_dir, args.feed_port,
                                           in_air=not args.on_ground) as fg:
            fg.wait_until_running()
            if args.on_ground:
                autostart(fg)
            set_radios(fg.props)
            print(f"fgrun: FlightGear running on display :{fg.display}; feed to "
                  f"127.0.0.1:{args.feed_port}, property server 127.0.0.1:{fg.props_port}, "
                  f"HTTP 127.0.0.1:{fg.httpd_port}; {fg.timings['clock running']:.0f} s "
                  f"to a running clock, {fg.resident_mib()} MiB resident", flush=True)
            time.sleep(args.seconds)
    except (Failure, OSError) as error:
        print(f"fgrun: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130
    return 0


if __name__ == "__main__":
    sys.exit(main())

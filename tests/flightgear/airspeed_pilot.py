"""Flying the c172p in FlightGear from a script: the autopilot's heading
mode holds the heading (its pitch axis off), and a pilot of this module
holds the airspeed with the elevator, as a pilot would, so that whatever
the throttle does the aircraft neither stalls nor runs away and the engine's
rpm settles within seconds of a throttle change.

    bug = engage_heading_hold(fg.props)
    with PilotThread(fg.props_port, target_kt=85):
        fg.props.set(THROTTLE, 1.0)
        ...

Python 3 standard library only.
"""

import threading
import time

import fgrun

ELEVATOR = "/controls/flight/elevator"
FLAPS = "/controls/flight/flaps"
HEADING_BUG = "/autopilot/settings/heading-bug-deg"
STEP_SECONDS = 0.1
PILOT_STATE = ["/velocities/airspeed-kt", "/orientation/pitch-deg",
               "/orientation/pitch-rate-degps"]


def clamp(value, low, high):
    return max(low, min(high, value))


class AirspeedPilot:
    """Holds an airspeed with the elevator: the speed's error sets the
    pitch wanted, the pitch's error and rate the elevator (positive is
    nose down), each loop with a slow integral for the trim."""

    SPEED_GAIN = 0.4  # degrees of pitch per knot too fast
    SPEED_INTEGRAL = 0.03  # degrees of pitch per knot-second
    PITCH_GAIN = 0.03  # elevator per degree too high
    PITCH_RATE_GAIN = 0.012  # elevator per degree a second up
    PITCH_INTEGRAL = 0.004  # elevator per degree-second
    PITCH_LIMITS = (-6.0, 12.0)
    ELEVATOR_LIMIT = 0.7

    def __init__(self, target_kt):
        self.target_kt = target_kt
        self.pitch_base = 2.0
        self.trim = -0.05

    def elevator(self, airspeed_kt, pitch_deg, pitch_rate_degps, dt):
        speed_error = airspeed_kt - self.target_kt
        self.pitch_base = clamp(self.pitch_base + self.SPEED_INTEGRAL * speed_error * dt,
                                *self.PITCH_LIMITS)
        wanted = clamp(self.pitch_base + self.SPEED_GAIN * speed_error, *self.PITCH_LIMITS)
        pitch_error = pitch_deg - wanted
        self.trim = clamp(self.trim + self.PITCH_INTEGRAL * pitch_error * dt,
                          -self.ELEVATOR_LIMIT, self.ELEVATOR_LIMIT)
        return clamp(self.trim + self.PITCH_GAIN * pitch_error
                     + self.PITCH_RATE_GAIN * pitch_rate_degps,
                     -self.ELEVATOR_LIMIT, self.ELEVATOR_LIMIT)


def engage_heading_hold(props):
    """The autopilot's HDG button with the bug on the present heading; its
    pitch axis is left to the caller. Returns the bug's heading."""
    heading = round(props.get_float("/instrumentation/heading-indicator/indicated-heading-deg"))
    props.set(HEADING_BUG, heading % 360)
    props.nasal("kap140.hdgButton();")
    props.set("/autopilot/KAP140/locks/pitch-axis", "false")
    if props.get("/autopilot/KAP140/locks/hdg-hold") not in ("true", "1"):
        raise fgrun.Failure("the autopilot's heading mode did not engage "
                            f"(autopilot power {props.get('/systems/electrical/outputs/autopilot')})")
    return heading


class PilotThread:
    """The airspeed pilot flying on a thread of its own, through a property
    server connection of its own, with the flaps held up (the c172p's
    start-up lowers them a few seconds into the flight). What goes wrong
    on the thread stops it and is raised again by stop()."""

    def __init__(self, props_port, target_kt):
        self.props = fgrun.PropertyClient(props_port)
        self.pilot = AirspeedPilot(target_kt)
        self.stopping = threading.Event()
        self.error = None
        self.thread = threading.Thread(target=self._fly, name="airspeed pilot", daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop(raise_error=exc[0] is None)
        return False

    def _fly(self):
        last = time.monotonic()
        try:
            while not self.stopping.is_set():
                now = time.monotonic()
                airspeed, pitch, pitch_rate = self.props.get_floats(PILOT_STATE)
                elevator = self.pilot.elevator(airspeed, pitch, pitch_rate, max(now - last, 0.0))
                last = now
                self.props.set(ELEVATOR, f"{elevator:.4f}")
                self.props.set(FLAPS, 0)
                self.stopping.wait(max(0.0, STEP_SECONDS - (time.monotonic() - now)))
        except (fgrun.Failure, OSError) as error:
            self.error = error

    def stop(self, raise_error=True):
        self.stopping.set()
        self.thread.join(fgrun.PROPERTY_TIMEOUT_SECONDS)
        self.props.close()
        if raise_error and self.error is not None:
            raise fgrun.Failure(f"the airspeed pilot stopped: {self.error}")

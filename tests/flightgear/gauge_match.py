"""Reads a gauge off a picture of the live panel: the value of one of its
variables whose render by the host best matches the gauge's box in the
picture, the gauge's other variables held at given values.

The renders are gaugeview's own: `gaugeview panel` of a panel file that
holds the one gauge alone, made from the panel's own file (its window's
background colour, the gauge's line as it is: module, place and size), in
a window just large enough for it. That is the drawing path of the live
panel's frames: `gaugeview panel` draws with host::Panel::draw, the frames
of `gaugeview serve` come from host::Panel::frame, whose pixels are by its
contract those of draw() for the same state (the host's drawing tests hold
it to the bit), and the gauge is placed by the same call with the same
numbers (Gauge::placement_for of its x, y and size), over the same
background. `gaugeview render --scale` is not: it draws the gauge alone
onto a transparent canvas (Gauge::draw), so its anti-aliased rim blends
with nothing where the panel's blends with the background colour, and its
size is the face's times a scale given in decimals. The FlightGear test
checks the one-gauge file against the whole panel's render in the gauge's
box before it reads anything with it.

    renders = GaugeRenders(gaugeview, "examples/twin_panel/panel.cfg", "tachometer",
                           work_dir)
    found = renders.search(picture_box, held={170: 6133.3},
                           settings=lambda rpm: {135: rpm * 8 / 3},
                           low=0, high=4500, step=5, coarse_step=50)

Renders are kept by their settings, so a search over the same values costs
one render each, once. Python 3 standard library only.
"""

import concurrent.futures
import itertools
import re
import subprocess
from pathlib import Path

import live_page

RENDER_TIMEOUT_SECONDS = 60
# Renders run this many at a time.
RENDER_JOBS = 2
WINDOW_SECTION = "[window00]"


class MatchError(Exception):
    """A render that could not be made or read; the message says why."""


def gauge_tokens(gaugeview, module):
    """The tokens the module's gauge reads, as `gaugeview info` names them."""
    text = subprocess.run([gaugeview, "info", module], capture_output=True, text=True,
                          timeout=RENDER_TIMEOUT_SECONDS, check=True).stdout
    return sorted({int(token) for token in re.findall(r"\btoken (\d+)\b", text)})


def one_gauge_panel(panel_file, module, height):
    """The text of a panel file holding the module's gauge alone, in a
    window cut to what the gauge needs (it is `height` high), and the
    gauge's place and width as the panel's line gives them."""
    section = None
    background = None
    line_found = None
    for raw in Path(panel_file).read_text().splitlines():
        line = raw.split(";", 1)[0].split("//", 1)[0].strip()
        if line.startswith("["):
            section = line.lower()
        elif section == WINDOW_SECTION and "=" in line:
            key, value = (part.strip() for part in line.split("=", 1))
            if key.lower() == "background_color":
                background = value
            elif key.lower().startswith("gauge") and value.split("!", 1)[0].strip() == module:
                line_found = (key, value)
    if line_found is None:
        raise MatchError(f"{panel_file} has no gauge of module {module} in {WINDOW_SECTION}")
    key, value = line_found
    fields = [field.strip() for field in value.split(",")]
    x, y, width = (int(field) for field in fields[1:4])
    text = "[Window00]\n"
    text += f"size_mm={x + width},{y + height}\n"
    if background is not None:
        text += f"background_color={background}\n"
    text += f"{key}={value}\n"
    return text, (x, y, width)


def render_panel(gaugeview, panel_file, output, settings):
    """`gaugeview panel` of a panel file into `output`, its variables set
    to `settings` ((token, value) pairs), read back as a Picture."""
    command = [str(gaugeview), "panel", str(panel_file), "-o", str(output)]
    for token, value in settings:
        command += ["--set", f"{token}={value!r}"]
    done = subprocess.run(command, capture_output=True, text=True,
                          timeout=RENDER_TIMEOUT_SECONDS)
    if done.returncode != 0:
        raise MatchError(f"gaugeview panel failed: {done.stderr.strip()}")
    return live_page.read_png(Path(output).read_bytes())


class GaugeRenders:
    """Renders of one gauge of a panel, at its place and size there."""

    def __init__(self, gaugeview, panel_file, module, work_dir, box):
        """`box` is the gauge's (x, y, width, height) in the panel, as the
        page's /panel.json gives it."""
        self.gaugeview = str(gaugeview)
        self.module = module
        self.box = box
        self.work_dir = Path(work_dir) / module
        self.work_dir.mkdir(parents=True, exist_ok=True)
        text, placed = one_gauge_panel(panel_file, module, box[3])
        if placed != tuple(box[:3]):
            raise MatchError(f"the page places {module} at {box}, the panel file at {placed}")
        self.panel = self.work_dir / "one-gauge.cfg"
        self.panel.write_text(text)
        self.tokens = gauge_tokens(self.gaugeview, module)
        self.cache = {}
        self.renders = 0
        self.names = itertools.count()  # one name a render, whichever thread makes it

    def _render(self, key):
        output = self.work_dir / f"render-{next(self.names)}.png"
        picture = render_panel(self.gaugeview, self.panel, output, key)
        output.unlink()
        x, y, width, height = self.box
        return picture.crop(x, y, width, height)

    def _key(self, settings):
        unread = set(settings) - set(self.tokens)
        if unread:
            raise MatchError(f"{self.module} does not read tokens {sorted(unread)}")
        return tuple(sorted((int(token), float(value)) for token, value in settings.items()))

    def render_all(self, many):
        """The renders of several settings (dicts of token to value), made
        RENDER_JOBS at a time; those made before are taken from the cache."""
        keys = [self._key(settings) for settings in many]
        missing = list(dict.fromkeys(key for key in keys if key not in self.cache))
        with concurrent.futures.ThreadPoolExecutor(RENDER_JOBS) as pool:
            for key, picture in zip(missing, pool.map(self._render, missing)):
                self.cache[key] = picture
                self.renders += 1
        return [self.cache[key] for key in keys]

    def search(self, shown, held, settings, low, high, step, coarse_step, period=None):
        """The value in [low, high], in steps of `step`, whose render (the
        gauge's variables at `held`, those of settings(value) over them)
        differs least from `shown`, a picture of the gauge's box. A coarse
        pass in steps of `coarse_step` first; then every step within a
        coarse step either side of the best coarse value (around the circle
        when `period` is given). Returns (value, difference)."""

        def best_of(values):
            pictures = self.render_all([{**held, **settings(value)} for value in values])
            scored = [(shown.difference(picture), value) for value, picture in zip(values, pictures)]
            return min(scored)

        if period is not None:
            count = int(round(period / coarse_step))
        else:
            count = int((high - low) / coarse_step + 1e-9) + 1
        _, coarse = best_of([low + i * coarse_step for i in range(count)])
        fine = []
        reach = int(round(coarse_step / step))
        for i in range(-reach, reach + 1):
            value = coarse + i * step
            if period is not None:
                value = low + (value - low) % period
            elif not low <= value <= high:
                continue
            fine.append(round(value, 6))
        difference, value = best_of(sorted(set(fine)))
        return value, difference

/*
 * Builds the list of steps that takes one gauge through its needles, cards, icons, click areas,
 * lighting, placement and canvas size, and draws a frame after each step. gauge_scene opens the
 * gauge, gauge_steps makes the list without running it, and run_steps applies each change to the
 * scene, draws through a FrameDrawer and hands the frame to a callback. The steps run in order on
 * one scene, so each starts from what the one before left. They hold pointers into the gauge's
 * elements, which must stay open until the last has run.
 */
#include "tests/drawing/frame_sequences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "host/drawing/needle_geometry.h"
#include "host/mouse/mouse_areas.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"

namespace frame_tests {
namespace {

// Row pairs are visited at these fractions of the way from one to the next.
constexpr int kStepsBetweenRows = 3;
// Values this far outside a table's range, as a share of it, point at an end row.
constexpr double kBeyondTheTable = 0.1;
// The card's turns, in radians: a hair apart, a quarter, a half, round and back.
constexpr double kCardTurns[] = {0.05, 0.0501, 0.5, 1.6, 3.1416, -2.5, 7.0, 0.0};

// Six significant digits at most, for the names of steps only; the values pinned keep their full
// precision.
std::string text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The needle shown at each value of its sweep, then let go.
void add_needle_sweep(std::vector<Step>& steps, std::size_t gauge, const ELEMENT_NEEDLE& needle) {
    const auto table = host::needle_rows(needle);
    if (table.empty()) return;
    std::vector<double> values;
    // Each pair gives its first row and two values between: rows at 0 and 90 give 0, 30 and 60.
    // The 90 comes from the next pair, or from the line after the loop for the last row.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        for (int k = 0; k < kStepsBetweenRows; ++k) {
            values.push_back(table[i].value +
                             (table[i + 1].value - table[i].value) * k / kStepsBetweenRows);
        }
    }
    values.push_back(table.back().value);
    // The ends are searched for, not taken from the first and last rows, so a table whose values
    // fall or turn back still gives its true range.
    const auto [low, high] = std::minmax_element(
        table.begin(), table.end(),
        [](const NONLINEARITY& a, const NONLINEARITY& b) { return a.value < b.value; });
    const double range = high->value - low->value;
    // For a table from 0 to 100 these are -10 and 110.
    values.push_back(low->value - kBeyondTheTable * range);
    values.push_back(high->value + kBeyondTheTable * range);

    // The steps run after this function has returned, so they capture copies: this pointer, the
    // value and the gauge's index. The needle reference itself must not be captured for its
    // address alone.
    const ELEMENT_HEADER* element = &needle.header;
    const std::string name = "needle " + std::to_string(needle.header.bitmap_id);
    for (double value : values) {
        steps.push_back({name + " shows " + text(value), [=](Scene& scene) {
                             scene.gauges[gauge]->pin_value(element, value);
                             scene.gauges[gauge]->update();
                         }});
        // A needle with a speed limit is seen on its way, then at rest.
        if (needle.max_degrees_per_second != 0) {
            steps.push_back(
                {name + " settles", [=](Scene& scene) { scene.gauges[gauge]->settle(); }});
        }
    }
    // One update with NaN pinned, after the needle has come to rest. The pin stays until the next
    // step takes it off.
    steps.push_back({name + " at rest at not a number", [=](Scene& scene) {
                         scene.gauges[gauge]->pin_value(element, std::nan(""));
                         scene.gauges[gauge]->update();
                     }});
    // Settling brings a needle with a speed limit to its own value here, so that it does not go on
    // moving through the steps that follow.
    steps.push_back({name + " let go", [=](Scene& scene) {
                         scene.gauges[gauge]->unpin_value(element);
                         scene.gauges[gauge]->settle();
                     }});
}

void add_card_turns(std::vector<Step>& steps, std::size_t gauge, const ELEMENT_HEADER* card) {
    for (double turn : kCardTurns) {
        steps.push_back({"card turned to " + text(turn), [=](Scene& scene) {
                             scene.gauges[gauge]->pin_value(card, turn);
                             scene.gauges[gauge]->update();
                         }});
    }
    // Without this the last turn would stay pinned and hide the card's own value from the later
    // steps.
    steps.push_back({"card let go", [=](Scene& scene) {
                         scene.gauges[gauge]->unpin_value(card);
                         scene.gauges[gauge]->update();
                     }});
}

void add_icon_flips(std::vector<Step>& steps, std::size_t gauge, const ELEMENT_ICON& icon) {
    const ELEMENT_HEADER* element = &icon.header;
    std::vector<int> frames;
    // Up through the frames and back down, the last one not repeated: three frames give 0, 1, 2,
    // 1, 0. The count is made an int before 2 is taken off, so a single frame gives -1 and the
    // second loop does not run.
    for (int f = 0; f < static_cast<int>(icon.frame_count); ++f) frames.push_back(f);
    for (int f = static_cast<int>(icon.frame_count) - 2; f >= 0; --f) frames.push_back(f);
    for (int frame : frames) {
        steps.push_back({"icon " + std::to_string(icon.header.bitmap_id) + " shows frame " +
                             std::to_string(frame),
                         [=](Scene& scene) {
                             scene.gauges[gauge]->pin_value(element, frame);
                             scene.gauges[gauge]->update();
                         }});
    }
    steps.push_back({"icon let go", [=](Scene& scene) {
                         scene.gauges[gauge]->unpin_value(element);
                         scene.gauges[gauge]->update();
                     }});
}

// A click at the centre of each click area, as the gauge is placed.
void add_clicks(std::vector<Step>& steps, std::size_t gauge, const host::Gauge& placed_gauge) {
    const MOUSERECT* list = placed_gauge.mouse_list();
    if (list == nullptr) return;
    // A gauge without a list, or with one whose length cannot be told, adds no click steps.
    const auto length = host::mouse_list_length(list);
    if (!length) return;
    for (std::size_t i = 0; i < *length; ++i) {
        const MOUSERECT& area = list[i];
        // Skipped entries still count in i, so the number in a step's name is the entry's place in
        // the list.
        if (area.type != MOUSE_RECT_CHILD || area.callback == nullptr) continue;
        // Dividing by 2.0 keeps the half pixel: an area at 10 with width 15 has its centre at
        // 17.5.
        const double fx = area.x + area.width / 2.0;
        const double fy = area.y + area.height / 2.0;
        steps.push_back({"click area " + std::to_string(i), [=](Scene& scene) {
                             // The centre goes from the list's face size to the gauge's present
                             // one, then through the placement as it is when the step runs. With a
                             // list face 100 wide, a face 200 wide, x 1.5 and scale 0.75, a centre
                             // at 40 becomes 1.5 + 40 * 2 * 0.75 = 61.5, and the click lands on
                             // 61.
                             host::Gauge& g = *scene.gauges[gauge];
                             const host::Placement& p = scene.placed[gauge].placement;
                             const host::Size face = g.face_size();
                             const host::Size list_face = g.state().mouse.face_size;
                             // A list face without width or height would mean dividing by zero, so
                             // the centre is then used unscaled.
                             const double kx =
                                 list_face.width > 0 ? double(face.width) / list_face.width : 1.0;
                             const double ky = list_face.height > 0
                                                   ? double(face.height) / list_face.height
                                                   : 1.0;
                             g.click(static_cast<int>(p.x + fx * kx * p.scale_x),
                                     static_cast<int>(p.y + fy * ky * p.scale_y), p);
                             g.settle();
                         }});
    }
}

}  // namespace

// Lighting and background change together, because the drawing takes them from the scene as two
// separate values.
Step lighting_step(const std::string& what, host::Lighting lighting) {
    return {what, [=](Scene& scene) {
                scene.lighting = lighting;
                scene.background = background_for(lighting);
                update_all(scene);
            }};
}

// The last field marks the frame as still, and FrameChecks then expects no rectangle redrawn. The
// gauges are updated all the same, so the step belongs only where nothing is still on its way.
Step still_step() {
    return {"nothing changes", update_all, true};
}

void update_all(Scene& scene) {
    for (auto& gauge : scene.gauges) gauge->update();
}

host::Pixel background_for(host::Lighting lighting) {
    if (lighting == host::Lighting::day) return kBackground;
    // Multiplied before it is divided, as whole numbers: at a brightness of 128, 34 becomes 34 *
    // 128 / 256 = 17. Dividing first would give 0.
    const auto dim = [](std::uint32_t c) { return c * host::kNightBrightness / 256; };
    return host::make_pixel(dim(34), dim(36), dim(38));
}

Scene gauge_scene(const std::string& deliverable) {
    Scene scene;
    scene.name = deliverable;
    scene.gauges.push_back(host::Gauge::open(gauge_tests::module_path(deliverable)));
    host::Gauge& gauge = *scene.gauges.back();
    // Started before its face size is read and before gauge_steps looks at its elements.
    gauge.start();
    // A plain pointer to the gauge held in scene.gauges: once that list is cleared, the scene must
    // not be drawn again.
    scene.placed.push_back(host::PlacedGauge{.gauge = &gauge, .placement = {}});
    scene.size = gauge.face_size();
    return scene;
}

std::vector<Step> gauge_steps(const Scene& scene) {
    const host::Gauge& gauge = *scene.gauges.front();
    // The first step changes nothing, so its frame shows the gauge as start left it; the second
    // must then redraw nothing.
    std::vector<Step> steps{{"started", [](Scene&) {}}, still_step()};
    const ELEMENT_HEADER* first_needle = nullptr;
    for (const ELEMENT_HEADER* element : gauge.elements()) {
        switch (element->kind) {
            case ELEMENT_NEEDLE_KIND:
                if (first_needle == nullptr) first_needle = element;
                add_needle_sweep(steps, 0, *reinterpret_cast<const ELEMENT_NEEDLE*>(element));
                break;
            case ELEMENT_SPRITE_KIND:
                add_card_turns(steps, 0, element);
                break;
            case ELEMENT_ICON_KIND:
                if (reinterpret_cast<const ELEMENT_ICON*>(element)->frame_count > 1) {
                    add_icon_flips(steps, 0, *reinterpret_cast<const ELEMENT_ICON*>(element));
                }
                break;
            default:
                break;
        }
    }
    // The sweeps above have let go of their pins by now, so a click meets elements that show their
    // own values. The gauge is also still at its first placement.
    add_clicks(steps, 0, gauge);

    steps.push_back(lighting_step("night", host::Lighting::night));
    steps.push_back(still_step());
    if (first_needle != nullptr) {
        const auto table =
            host::needle_rows(*reinterpret_cast<const ELEMENT_NEEDLE*>(first_needle));
        // Halfway between the first and last rows: 0 and 359 give 179.5.
        const double middle = (table.front().value + table.back().value) / 2.0;
        // The pin outlasts this step. It holds through the return to day and both moves, until the
        // needle is let go on the reduced gauge.
        steps.push_back({"a needle moves by night", [=](Scene& scene) {
                             scene.gauges[0]->pin_value(first_needle, middle);
                             scene.gauges[0]->settle();
                         }});
    }
    steps.push_back(lighting_step("day", host::Lighting::day));

    const auto placed_at = [](const std::string& what, host::Placement placement) {
        return Step{what, [=](Scene& scene) {
                        scene.placed[0].placement = placement;
                        update_all(scene);
                    }};
    };
    steps.push_back(placed_at("moved by whole pixels", {.x = 3.0, .y = 2.0}));
    // The offsets and the scale put the gauge's edges between whole pixels.
    steps.push_back(
        placed_at("moved and reduced", {.x = 1.5, .y = 2.25, .scale_x = 0.75, .scale_y = 0.75}));
    if (first_needle != nullptr) {
        steps.push_back({"a needle moves on the reduced gauge", [=](Scene& scene) {
                             scene.gauges[0]->unpin_value(first_needle);
                             scene.gauges[0]->settle();
                         }});
    }
    steps.push_back(still_step());
    // An empty placement is the one gauge_scene gave the gauge.
    steps.push_back(placed_at("put back", {}));
    // Only the scene's size changes here. run_steps sees the difference and makes a new canvas,
    // which the drawer has to draw whole.
    steps.push_back({"canvas grown", [](Scene& scene) {
                         scene.size.width += 13;
                         scene.size.height += 7;
                         update_all(scene);
                     }});
    // Takes off exactly what the step before added, so the sequence ends at the gauge's own face
    // size.
    steps.push_back({"canvas as it was", [](Scene& scene) {
                         scene.size.width -= 13;
                         scene.size.height -= 7;
                         update_all(scene);
                     }});
    steps.push_back(still_step());
    return steps;
}

// Draws each gauge straight onto a fresh background, without a FrameDrawer, so the result does not
// depend on earlier frames and can serve as the measure for them. Where gauges overlap, the later
// one in placed lies on top.
host::Canvas whole_frame(Scene& scene) {
    host::Canvas canvas(scene.size.width, scene.size.height, scene.background);
    for (const host::PlacedGauge& placed : scene.placed) {
        placed.gauge->draw(canvas, placed.placement, scene.lighting);
    }
    return canvas;
}

// A 64-bit FNV-1a over the canvas. Each word goes in lowest byte first, 0x01020304 as 04, 03, 02,
// 01, so the byte order of the machine makes no difference to digests compared between builds.
std::uint64_t digest_of(const host::Canvas& canvas) {
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    const auto add = [&](std::uint32_t word) {
        for (int i = 0; i < 4; ++i)
            digest = (digest ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001b3ULL;
    };
    // The size goes in before the pixels, so a 2 x 3 and a 3 x 2 canvas with the same run of
    // pixels do not feed the same bytes.
    add(static_cast<std::uint32_t>(canvas.width));
    add(static_cast<std::uint32_t>(canvas.height));
    for (host::Pixel pixel : canvas.pixels) add(pixel);
    return digest;
}

// The caller owns the drawer and the canvas, and both carry over from frame to frame: the drawer
// redraws only what changed since the last one.
void run_steps(Scene& scene, const std::vector<Step>& steps, host::FrameDrawer& frames,
               host::Canvas& canvas, const AfterFrame& after) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change(scene);
        // Comes after the change and before the drawing, for every gauge, including those the step
        // did not touch.
        for (auto& gauge : scene.gauges) gauge->generate();
        if (canvas.width != scene.size.width || canvas.height != scene.size.height) {
            canvas = host::Canvas(scene.size.width, scene.size.height);
        }
        // A reference to what the drawer handed back, passed on before the next draw.
        const std::vector<host::Rect>& redrawn =
            frames.draw(canvas, scene.placed, scene.background, scene.lighting);
        after(static_cast<int>(i), steps[i], canvas, redrawn);
    }
}

std::vector<std::string> sequence_digests(const std::string& deliverable) {
    // The sequence must start from the same variables whatever ran before it, or the digests would
    // differ from run to run.
    host::variables().reset();
    Scene scene = gauge_scene(deliverable);
    const std::vector<Step> steps = gauge_steps(scene);
    host::FrameDrawer frames;
    // Starts without a size, so run_steps makes the real canvas at the first frame.
    host::Canvas canvas;
    std::vector<std::string> lines;
    run_steps(
        scene, steps, frames, canvas,
        [&](int index, const Step&, const host::Canvas& drawn, const std::vector<host::Rect>&) {
            char line[128];
            // Module, frame number from 0, and the digest padded to 16 hex digits. A longer line
            // would be cut at 127 characters.
            std::snprintf(line, sizeof line, "%s %d %016llx", deliverable.c_str(), index,
                          static_cast<unsigned long long>(digest_of(drawn)));
            lines.push_back(line);
        });
    // The gauges go first, while the variables still stand; the reset then leaves a clear store
    // for the next module drawn in the same process.
    scene.gauges.clear();
    host::variables().reset();
    return lines;
}

}  // namespace frame_tests

/*
 * Takes a panel's gauges from opened modules to drawn frames and answered clicks. The constructors
 * fill gauges_ in drawing order; start() must come before frames and clicks, since it installs the
 * gauges and fixes their drawn sizes, and after it tick() moves them and frame() paints them.
 * Mouse questions go through the same placement as the drawing, so what is hit is what was
 * painted. The gauge numbers handed out are positions in gauges_, which only the constructors
 * extend.
 */
#include "live_panel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "host/drawing/element_drawing.h"
#include "host/drawing/texture_drawing.h"
#include "host/gauge/gauge_state.h"
#include "host/host_error.h"
#include "host/loading/module_folder.h"
#include "host/panels/panel.h"

namespace live {
namespace {

// Token 0 is left out: a sprite whose three variables hold tokens 5, 0 and 0 adds only 5.
void add_token(std::set<std::uint32_t>& tokens, const MODULE_VAR& variable) {
    if (variable.token != 0) tokens.insert(variable.token);
}

}  // namespace

host::Placement LiveGauge::placement() const {
    return gauge->placement_for(x, y, drawn);
}

LivePanel::LivePanel(const host::PanelWindow& window, const std::string& config_name,
                     const std::string& module_folder)
    : window_size_(window.size), background_(window.background.value_or(host::kPanelBackground)) {
    for (const host::PanelGauge& config : window.gauges) {
        const std::string where = config_name + ": line " + std::to_string(config.line) + ": ";
        const std::string path = host::module_path(config.module, module_folder);
        std::error_code error;
        // With an error_code the check does not throw: a path that cannot be examined, or is a
        // folder, counts as not found and becomes a warning.
        if (!std::filesystem::is_regular_file(path, error)) {
            warnings_.push_back(where + path + ": file not found; the panel runs without it");
            continue;
        }
        open(config.module, path, config.gauge_name, where);
        // open() has just appended this gauge, so back() is the right one; a failed open throws
        // and never gets here.
        LiveGauge& placed = gauges_.back();
        placed.x = config.x;
        placed.y = config.y;
        placed.width = config.width;
        placed.height = config.height;
    }
}

LivePanel::LivePanel(const std::vector<std::string>& modules, const std::string& module_folder)
    : background_(host::kPanelBackground), laid_out_by_faces_(true) {
    // There is no file check here, so an absent module is not skipped with a warning but goes to
    // open() like the others.
    for (const std::string& module : modules) {
        open(module, host::module_path(module, module_folder), std::nullopt, "");
    }
}

// Appends the gauge only once it has opened, so a failure leaves no half-made entry in gauges_.
// The error is thrown again with `where` in front, which names the configuration line, or is empty
// for bare modules.
void LivePanel::open(const std::string& module, const std::string& path,
                     const std::optional<std::string>& gauge_name, const std::string& where) {
    try {
        LiveGauge placed;
        placed.module = module;
        placed.gauge = gauge_name ? host::Gauge::open(path, *gauge_name) : host::Gauge::open(path);
        gauges_.push_back(std::move(placed));
    } catch (const host::Error& problem) {
        throw host::Error(where + problem.what());
    }
}

void LivePanel::start() {
    int next_x = kModuleSpacing;
    for (LiveGauge& placed : gauges_) {
        placed.gauge->install();
        placed.gauge->initialize();
        const host::Size face = placed.gauge->face_size();
        // Faces 200 and 150 wide land at x 20 and 20 + 200 + 20 = 240. Width and height are held
        // to at least 1, so an empty face still has a place.
        if (laid_out_by_faces_) {
            // Side by side at their faces' sizes.
            placed.x = next_x;
            placed.y = kModuleSpacing;
            placed.width = std::max(face.width, 1);
            placed.height = std::max(face.height, 1);
            next_x += placed.width + kModuleSpacing;
        }
        // As host::Panel: without a height, the face's proportions.
        const int height = placed.height.value_or(
            face.width > 0 ? static_cast<int>(std::lround(static_cast<double>(placed.width) *
                                                          face.height / face.width))
                           : placed.width);
        // A configured width of 300 with a face of 200 by 100 gives a height of 300 * 100 / 200 =
        // 150; a face without width gives a square. The result goes into `drawn` and leaves an
        // unset `height` unset.
        placed.drawn = host::Size{placed.width, height};
        for (const std::string& problem : placed.gauge->problems()) {
            warnings_.push_back(placed.module + ": " + problem);
        }
    }
    // A loop of its own, so no gauge settles before every one is installed and initialized.
    for (LiveGauge& placed : gauges_) placed.gauge->settle();
}

void LivePanel::tick() {
    for (LiveGauge& placed : gauges_) placed.gauge->update();
}

host::Size LivePanel::size() const {
    // A configured window size wins, even when gauges reach beyond it.
    if (window_size_) return *window_size_;
    host::Size reach;
    for (const LiveGauge& placed : gauges_) {
        reach.width = std::max(reach.width, placed.x + placed.width);
        // An unset height counts as the width here, and the larger of this and the drawn height
        // stands: a gauge 300 wide at y 0, drawn 150 high, still reaches down to 300.
        reach.height = std::max(reach.height, placed.y + placed.height.value_or(placed.width));
        reach.height = std::max(reach.height, placed.y + placed.drawn.height);
    }
    // The same margin at the right and bottom as start() leaves at the left and top.
    if (laid_out_by_faces_) {
        reach.width += kModuleSpacing;
        reach.height += kModuleSpacing;
    }
    return reach;
}

const std::vector<host::Rect>& LivePanel::frame(host::Lighting lighting) {
    const host::Size panel = size();
    // The panel itself is not luminous: by night it is dimmed like a face.
    const std::uint32_t light =
        lighting == host::Lighting::night ? host::kNightBrightness : host::kFullBrightness;
    // Multiplying before dividing keeps the integer arithmetic from rounding the light down to
    // zero; at full brightness the factor cancels and the colour is unchanged.
    const host::Pixel background = host::make_pixel(background_.r * light / host::kFullBrightness,
                                                    background_.g * light / host::kFullBrightness,
                                                    background_.b * light / host::kFullBrightness);
    // A new canvas holds only the background, so the drawer must drop what it remembers of the old
    // one, or gauges that did not change could stay unpainted.
    if (canvas_.width != panel.width || canvas_.height != panel.height) {
        canvas_ = host::Canvas(panel.width, panel.height, background);
        drawer_.forget();
    }
    // Rebuilt for each frame, with pointers borrowed from gauges_, which keeps ownership. Each
    // gauge generates its state before the drawer looks at it.
    placed_.clear();
    for (LiveGauge& placed : gauges_) {
        placed.gauge->generate();
        placed_.push_back({.gauge = placed.gauge.get(), .placement = placed.placement()});
    }
    return drawer_.draw(canvas_, placed_, background, lighting);
}

std::optional<std::size_t> LivePanel::find_gauge(const std::string& module) const {
    // When a module appears twice, the first one is found.
    for (std::size_t i = 0; i < gauges_.size(); ++i) {
        if (gauges_[i].module == module) return i;
    }
    return std::nullopt;
}

PanelSpot LivePanel::spot_at(int x, int y) const {
    // The last gauge drawn lies on top.
    for (std::size_t i = gauges_.size(); i-- > 0;) {
        const LiveGauge& placed = gauges_[i];
        const host::MouseSpot spot = placed.gauge->mouse_at(x, y, placed.placement());
        if (!spot.on_gauge) continue;
        // The topmost gauge settles the answer, even where it has no tooltip or click area; gauges
        // beneath it are not asked. The hand needs both a click area and that area's hand cursor.
        return PanelSpot{.gauge = static_cast<int>(i),
                         .tooltip = placed.gauge->tooltip_at(x, y, placed.placement()),
                         .hand = spot.click_area != nullptr && spot.cursor == CURSOR_HAND};
    }
    return PanelSpot{};
}

LivePanel::Click LivePanel::click(int x, int y) {
    // Asking spot_at first sends the click to the gauge whose tooltip and cursor show there. Its
    // number is returned even when no click area took the click.
    const PanelSpot spot = spot_at(x, y);
    if (spot.gauge < 0) return Click{};
    LiveGauge& placed = gauges_[static_cast<std::size_t>(spot.gauge)];
    return Click{.gauge = spot.gauge,
                 .taken = placed.gauge->click(x, y, placed.placement()).has_value()};
}

bool LivePanel::click_face(std::size_t gauge, int face_x, int face_y) {
    // An unknown gauge number gives false, the same answer as a click that nothing took.
    if (gauge >= gauges_.size()) return false;
    return gauges_[gauge].gauge->click(face_x, face_y).has_value();
}

std::vector<std::uint32_t> LivePanel::tokens_read() const {
    // The set both sorts the tokens and drops repeats, so a variable shared by several gauges is
    // listed once.
    std::set<std::uint32_t> tokens;
    for (const LiveGauge& placed : gauges_) {
        for (const ELEMENT_HEADER* element : placed.gauge->elements()) {
            // The kind tells which structure the header belongs to, so each cast is valid only
            // under its own case. Other kinds add nothing.
            switch (element->kind) {
                case ELEMENT_ICON_KIND:
                    add_token(tokens, reinterpret_cast<const ELEMENT_ICON*>(element)->source_var);
                    break;
                case ELEMENT_NEEDLE_KIND:
                    add_token(tokens, reinterpret_cast<const ELEMENT_NEEDLE*>(element)->source_var);
                    break;
                case ELEMENT_SPRITE_KIND: {
                    const auto* sprite = reinterpret_cast<const ELEMENT_SPRITE*>(element);
                    add_token(tokens, sprite->source_var_x);
                    add_token(tokens, sprite->source_var_y);
                    add_token(tokens, sprite->source_var_rotation);
                    break;
                }
                default:
                    break;
            }
        }
        // Standalone variables hang on the gauge's state, not on its elements; a gauge with no
        // state found is skipped.
        if (const host::GaugeState* state = host::find_gauge_state(&placed.gauge->header())) {
            for (const MODULE_VAR* variable : state->bound_variables) add_token(tokens, *variable);
        }
    }
    return {tokens.begin(), tokens.end()};
}

}  // namespace live

#include "host/panels/panel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "host/drawing/element_drawing.h"
#include "host/host_error.h"
#include "host/loading/module_folder.h"

namespace host {

Panel::Panel(const PanelWindow& window, const std::string& config_name,
             const std::string& module_folder)
    : window_(window), name_(config_name) {
    const std::string panel_folder = std::filesystem::path(config_name).parent_path().string();
    std::map<std::filesystem::path, int> first_use;  // each module file: the line that used it
    for (const PanelGauge& config : window.gauges) {
        const std::string where = config_name + ": line " + std::to_string(config.line) + ": ";
        const std::string path = module_path(config.module, module_folder, panel_folder);
        std::error_code error;
        const std::filesystem::path file = std::filesystem::canonical(path, error);
        if (!error) {
            // A module holds one gauge, and its records exist once.
            const auto [first, fresh] = first_use.emplace(file, config.line);
            if (!fresh) {
                throw Error(where + config.module + " is used twice: first on line " +
                            std::to_string(first->second) + " (a module shows its gauge once)");
            }
        }
        try {
            gauges_.push_back(Placed{
                .config = config, .gauge = Gauge::open(path, config.gauge_name), .drawn = {}});
        } catch (const Error& problem) {
            throw Error(where + problem.what());
        }
    }
}

void Panel::start() {
    for (Placed& placed : gauges_) {
        placed.gauge->install();
        placed.gauge->initialize();
        const Size face = placed.gauge->face_size();
        const int height = placed.config.height.value_or(
            face.width > 0 ? static_cast<int>(std::lround(static_cast<double>(placed.config.width) *
                                                          face.height / face.width))
                           : placed.config.width);
        placed.drawn = Size{placed.config.width, height};
        for (const std::string& problem : placed.gauge->problems()) {
            warnings_.push_back(name_ + ": line " + std::to_string(placed.config.line) + ": " +
                                placed.config.module + ": " + problem);
        }
    }
    for (Placed& placed : gauges_) placed.gauge->settle();
}

bool Panel::click(int x, int y) {
    // The last gauge drawn lies on top.
    for (auto placed = gauges_.rbegin(); placed != gauges_.rend(); ++placed) {
        const Placement at =
            placed->gauge->placement_for(placed->config.x, placed->config.y, placed->drawn);
        if (!placed->gauge->mouse_at(x, y, at).on_gauge) continue;
        const bool taken = placed->gauge->click(x, y, at).has_value();
        placed->gauge->settle();
        return taken;
    }
    return false;
}

std::set<std::uint32_t> Panel::tokens_read() const {
    std::set<std::uint32_t> tokens;
    for (const Placed& placed : gauges_) tokens.merge(placed.gauge->tokens_read());
    return tokens;
}

Size Panel::size() const {
    if (window_.size) return *window_.size;
    Size reach;
    for (const PanelGauge& config : window_.gauges) {
        reach.width = std::max(reach.width, config.x + config.width);
        reach.height = std::max(reach.height, config.y + config.height.value_or(config.width));
    }
    for (const Placed& placed : gauges_) {
        reach.height = std::max(reach.height, placed.config.y + placed.drawn.height);
    }
    return reach;
}

Pixel Panel::background(Lighting lighting) const {
    // The panel itself is not luminous: by night it is dimmed like a face.
    const Rgb colour = window_.background.value_or(kPanelBackground);
    const std::uint32_t light = lighting == Lighting::night ? kNightBrightness : kFullBrightness;
    return make_pixel(colour.r * light / kFullBrightness, colour.g * light / kFullBrightness,
                      colour.b * light / kFullBrightness);
}

void Panel::place_gauges(double scale) {
    placed_.clear();
    for (Placed& placed : gauges_) {
        const Size drawn{static_cast<int>(std::lround(placed.drawn.width * scale)),
                         static_cast<int>(std::lround(placed.drawn.height * scale))};
        placed_.push_back(
            PlacedGauge{.gauge = placed.gauge.get(),
                        .placement = placed.gauge->placement_for(placed.config.x * scale,
                                                                 placed.config.y * scale, drawn)});
    }
}

Canvas Panel::draw(Lighting lighting, double scale) {
    const Size panel = size();
    Canvas canvas(static_cast<int>(std::lround(panel.width * scale)),
                  static_cast<int>(std::lround(panel.height * scale)));
    for (Placed& placed : gauges_) placed.gauge->generate();
    place_gauges(scale);
    FrameDrawer whole;
    whole.draw_full(canvas, placed_, background(lighting), lighting);
    return canvas;
}

const std::vector<Rect>& Panel::frame(Lighting lighting, double scale) {
    const Size panel = size();
    const int width = static_cast<int>(std::lround(panel.width * scale));
    const int height = static_cast<int>(std::lround(panel.height * scale));
    if (canvas_.width != width || canvas_.height != height) canvas_ = Canvas(width, height);
    for (Placed& placed : gauges_) {
        placed.gauge->update();
        placed.gauge->generate();
    }
    place_gauges(scale);
    return frames_.draw(canvas_, placed_, background(lighting), lighting);
}

}  // namespace host

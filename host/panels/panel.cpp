/*
 * Opens the gauge modules of one panel window, brings them to life and draws them onto a canvas. A
 * constructor finds and opens each module into members_; start() then installs the gauges and
 * fixes the size each is drawn at, which hit testing, clicking at a panel point and drawing rely
 * on, so it comes before them. While running, tick() moves the gauges on, and draw() or frame()
 * generates them, rebuilds placed_ from members_ and hands that list to a FrameDrawer. The order
 * of members_ is also the stacking order: later gauges lie on top, so hit tests walk the list
 * backwards.
 */
#include "host/panels/panel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "host/drawing/element_drawing.h"
#include "host/host_error.h"
#include "host/loading/module_folder.h"

namespace host {

namespace {

// A panel file's line, as its errors and warnings name it; nothing for a
// module named on the command line.
std::string where(const std::string& panel_name, const PanelGauge& config) {
    if (config.line == 0) return "";
    return panel_name + ": line " + std::to_string(config.line) + ": ";
}

// A module holds one gauge, and its records exist once: the line that opened
// the module's file before, if one did; otherwise the file is noted as
// opened by this line.
std::optional<int> opened_before(std::map<std::filesystem::path, int>& opened,
                                 const std::string& path, int line) {
    // The canonical path resolves links and relative parts, so two spellings of one file give the
    // same key. The error code form reports a missing file here instead of throwing.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;  // not there: opening it says so
    // emplace() leaves an existing entry alone, so a repeat gets the line that came first.
    const auto [first, fresh] = opened.emplace(file, line);
    if (fresh) return std::nullopt;
    return first->second;
}

// "gauge03 at -20,10"
std::string placed_at(const PanelGauge& config) {
    return config.key + " at " + std::to_string(config.x) + "," + std::to_string(config.y);
}

}  // namespace

Panel::Panel(const PanelWindow& window, const std::string& config_name,
             const std::string& module_folder)
    : window_(window), name_(config_name) {
    const std::string panel_folder = std::filesystem::path(config_name).parent_path().string();
    std::map<std::filesystem::path, int> opened;
    for (const PanelGauge& config : window.gauges) {
        if (const auto missing = missing_module(config.module, module_folder)) {
            throw Error(where(name_, config) + *missing);
        }
        const std::string path = module_path(config.module, module_folder, panel_folder);
        if (const auto first = opened_before(opened, path, config.line)) {
            throw Error(where(name_, config) + config.module + " is used twice: first on line " +
                        std::to_string(*first) + " (a module shows its gauge once)");
        }
        open(config, path, where(name_, config));
    }
}

Panel::Panel(const std::vector<std::string>& modules, const std::string& module_folder)
    : laid_out_by_faces_(true) {
    std::map<std::filesystem::path, int> opened;
    for (const std::string& module : modules) {
        const PanelGauge config{.line = 0,
                                .key = {},
                                .module = module,
                                .gauge_name = {},
                                .x = 0,
                                .y = 0,
                                .width = 0,
                                .height = std::nullopt};
        if (const auto missing = missing_module(module, module_folder)) throw Error(*missing);
        const std::string path = module_path(module, module_folder);
        if (opened_before(opened, path, config.line)) {
            throw Error(module + " is named twice (a module shows its gauge once)");
        }
        open(config, path, "");
    }
}

// The member is added only once its gauge has opened. A host Error is thrown again with the prefix
// in front; other exceptions pass through unchanged.
void Panel::open(const PanelGauge& config, const std::string& path, const std::string& where) {
    try {
        members_.push_back(PanelMember{.config = config,
                                       .gauge = config.gauge_name.empty()
                                                    ? Gauge::open(path)
                                                    : Gauge::open(path, config.gauge_name),
                                       .drawn = {}});
    } catch (const Error& problem) {
        throw Error(where + problem.what());
    }
}

void Panel::start() {
    int next_x = kModuleSpacing;
    for (PanelMember& member : members_) {
        // The face size is asked for only after install(), since the layout and the drawn size
        // below are worked out from it.
        member.gauge->install();
        member.gauge->initialize();
        const Size face = member.gauge->face_size();
        PanelGauge& config = member.config;
        if (laid_out_by_faces_) {
            // Side by side at their faces' sizes.
            config.x = next_x;
            config.y = kModuleSpacing;
            // At least one pixel each way, so an empty face still gets a usable size.
            config.width = std::max(face.width, 1);
            config.height = std::max(face.height, 1);
            // Faces 80 and 100 wide stand at x = 20 and x = 20 + 80 + 20 = 120.
            next_x += config.width + kModuleSpacing;
        }
        // Without a height, the face's proportions.
        const int height = config.height.value_or(
            face.width > 0 ? static_cast<int>(std::lround(static_cast<double>(config.width) *
                                                          face.height / face.width))
                           : config.width);
        // For example, a width of 100 with a face of 80 x 60 and no height given is drawn 100 x
        // 75; a face without width falls back to a square. This must be set before
        // check_within_panel(), which reads it.
        member.drawn = Size{config.width, height};
        if (!laid_out_by_faces_) check_within_panel(member);
        // Problems a gauge reports do not stop the panel; they are kept as warnings that name the
        // line and module.
        for (const std::string& problem : member.gauge->problems()) {
            warnings_.push_back(where(name_, config) + config.module + ": " + problem);
        }
    }
    settle();
}

void Panel::check_within_panel(const PanelMember& member) const {
    const PanelGauge& config = member.config;
    if (config.x < 0 || config.y < 0) {
        throw Error(where(name_, config) + placed_at(config) +
                    " lies outside the panel, which starts at 0,0");
    }
    // Without a configured size there is no far edge to pass, as size() then grows to hold the
    // gauges.
    if (!window_.size) return;
    const Size& panel = *window_.size;
    // Touching the edge is allowed: in a panel 200 wide, a gauge 20 wide fits at x = 180 but not
    // at 181.
    if (config.x + member.drawn.width > panel.width ||
        config.y + member.drawn.height > panel.height) {
        throw Error(where(name_, config) + placed_at(config) + ", drawn " +
                    std::to_string(member.drawn.width) + " x " +
                    std::to_string(member.drawn.height) + ", reaches past the panel's " +
                    std::to_string(panel.width) + " x " + std::to_string(panel.height) +
                    " (size_mm)");
    }
}

void Panel::tick() {
    for (PanelMember& member : members_) member.gauge->update();
}

void Panel::settle() {
    for (PanelMember& member : members_) member.gauge->settle();
}

// The point and `at` must be in the same coordinates. An empty result means the point misses the
// gauge, which lets spot_at() try the one beneath; a point on the gauge but outside its click
// areas still counts as a hit.
std::optional<PanelSpot> Panel::spot_of(std::size_t member, int x, int y,
                                        const Placement& at) const {
    const Gauge& gauge = *members_[member].gauge;
    const MouseSpot spot = gauge.mouse_at(x, y, at);
    if (!spot.on_gauge) return std::nullopt;
    return PanelSpot{.gauge = static_cast<int>(member),
                     .tooltip = gauge.tooltip_at(x, y, at),
                     .hand = spot.click_area != nullptr && spot.cursor == CURSOR_HAND};
}

// The loop tests i before lowering it, so three members are visited as 2, 1, 0 and an empty panel
// is never indexed.
PanelSpot Panel::spot_at(int x, int y) const {
    // The last gauge drawn lies on top.
    for (std::size_t i = members_.size(); i-- > 0;) {
        if (const auto spot = spot_of(i, x, y, members_[i].placement())) return *spot;
    }
    return PanelSpot{};
}

PanelSpot Panel::spot_on_face(std::size_t member, int face_x, int face_y) const {
    // spot_of() indexes members_ unchecked, so an index out of range is turned away here.
    if (member >= members_.size()) return PanelSpot{};
    return spot_of(member, face_x, face_y, Placement{}).value_or(PanelSpot{});
}

PanelClick Panel::click(int x, int y) {
    const PanelSpot spot = spot_at(x, y);
    // The -1 for no gauge must not reach the cast below, which would turn it into a huge index.
    if (spot.gauge < 0) return PanelClick{};
    PanelMember& member = members_[static_cast<std::size_t>(spot.gauge)];
    // The top gauge gets the click even when none of its click areas answers; it is not passed to
    // a gauge beneath. Then `gauge` is set and `taken` is false.
    return PanelClick{.gauge = spot.gauge,
                      .taken = member.gauge->click(x, y, member.placement()).has_value()};
}

bool Panel::click_face(std::size_t member, int face_x, int face_y) {
    if (member >= members_.size()) return false;
    return members_[member].gauge->click(face_x, face_y).has_value();
}

std::optional<std::size_t> Panel::find_member(const std::string& module) const {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // Compared as written in the configuration, so another spelling of the same path does not
        // match.
        if (members_[i].config.module == module) return i;
    }
    return std::nullopt;
}

std::set<std::uint32_t> Panel::tokens_read() const {
    std::set<std::uint32_t> tokens;
    // merge() takes over only tokens not yet in the set, so a variable read by several gauges
    // appears once.
    for (const PanelMember& member : members_) tokens.merge(member.gauge->tokens_read());
    return tokens;
}

Size Panel::size() const {
    if (window_.size) return *window_.size;
    Size reach;
    for (const PanelMember& member : members_) {
        const PanelGauge& config = member.config;
        reach.width = std::max(reach.width, config.x + config.width);
        // A gauge without a height counts here as at least as tall as it is wide: 100 wide at y =
        // 10 reaches 110, even if it is drawn 75 tall. The drawn height below can only extend
        // that.
        reach.height = std::max(reach.height, config.y + config.height.value_or(config.width));
        reach.height = std::max(reach.height, config.y + member.drawn.height);
    }
    // Adds the margin right and below, matching the one start() leaves at the left and top: a last
    // face 100 wide at x = 120 gives a width of 240.
    if (laid_out_by_faces_) {
        reach.width += kModuleSpacing;
        reach.height += kModuleSpacing;
    }
    return reach;
}

Pixel Panel::background(Lighting lighting) const {
    // The panel itself is not luminous: by night it is dimmed like a face.
    const Rgb colour = window_.background.value_or(kPanelBackground);
    const std::uint32_t light = lighting == Lighting::night ? kNightBrightness : kFullBrightness;
    // Multiplying before dividing keeps the integer division from losing the fraction; at full
    // brightness the colour comes out unchanged.
    return make_pixel(colour.r * light / kFullBrightness, colour.g * light / kFullBrightness,
                      colour.b * light / kFullBrightness);
}

// Fills placed_ in member order with plain pointers to gauges that members_ owns, so it is rebuilt
// before each drawing.
void Panel::place_gauges(double scale) {
    placed_.clear();
    for (PanelMember& member : members_) {
        // Sizes are rounded to whole pixels, halves away from zero: 75 at scale 1.5 is 112.5,
        // drawn as 113. The place is passed on unrounded.
        const Size drawn{static_cast<int>(std::lround(member.drawn.width * scale)),
                         static_cast<int>(std::lround(member.drawn.height * scale))};
        placed_.push_back(
            PlacedGauge{.gauge = member.gauge.get(),
                        .placement = member.gauge->placement_for(member.config.x * scale,
                                                                 member.config.y * scale, drawn)});
    }
}

Canvas Panel::draw(Lighting lighting, double scale) {
    const Size panel = size();
    Canvas canvas(static_cast<int>(std::lround(panel.width * scale)),
                  static_cast<int>(std::lround(panel.height * scale)));
    for (PanelMember& member : members_) member.gauge->generate();
    place_gauges(scale);
    // A drawer of its own keeps a still picture from disturbing frames_, which follows what
    // changed between running frames.
    FrameDrawer whole;
    whole.draw_full(canvas, placed_, background(lighting), lighting);
    return canvas;
}

const std::vector<Rect>& Panel::frame(Lighting lighting, double scale) {
    const Size panel = size();
    const int width = static_cast<int>(std::lround(panel.width * scale));
    const int height = static_cast<int>(std::lround(panel.height * scale));
    // The canvas is replaced only when its pixel size changes: frames redraw just what changed, so
    // the pixels of the last frame have to stay.
    if (canvas_.width != width || canvas_.height != height) canvas_ = Canvas(width, height);
    for (PanelMember& member : members_) member.gauge->generate();
    place_gauges(scale);
    return frames_.draw(canvas_, placed_, background(lighting), lighting);
}

}  // namespace host

#include "gauge_session.h"

#include <charconv>
#include <cmath>

#include "commands.h"
#include "host/host_error.h"
#include "host/loading/module_folder.h"
#include "host/variables/variable_store.h"

namespace gaugeview {
namespace {

bool whole_number(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

ClickPoint parse_click(const std::string& text) {
    const auto comma = text.find(',');
    ClickPoint point{0, 0};
    if (comma == std::string::npos ||
        !whole_number(std::string_view(text).substr(0, comma), point.x) ||
        !whole_number(std::string_view(text).substr(comma + 1), point.y)) {
        throw host::Error("bad click '" + text + "' (expected X,Y in whole pixels)");
    }
    return point;
}

void apply_settings(const std::vector<std::string>& settings) {
    host::variables().reset();
    for (const std::string& setting : settings) host::apply_setting(host::variables(), setting);
}

GaugeSession::GaugeSession(const SessionOptions& options) : scale_(options.scale) {
    apply_settings(options.settings);
    gauge_ = host::Gauge::open(host::module_path(options.module, options.module_folder));
    gauge_->install();
    gauge_->initialize();
    gauge_->settle();
    for (const ClickPoint& click : options.clicks) {
        if (!gauge_->click(click.x, click.y, placement())) {
            warn("the click at " + std::to_string(click.x) + "," + std::to_string(click.y) +
                 " reaches no click area");
        }
        gauge_->settle();
    }
    for (const std::string& problem : gauge_->problems()) {
        warn(gauge_->module().path() + ": " + problem);
    }
}

host::Placement GaugeSession::placement() const {
    return host::Placement{.x = 0.0, .y = 0.0, .scale_x = scale_, .scale_y = scale_};
}

host::Size GaugeSession::picture_size() const {
    const host::Size face = gauge_->face_size();
    return host::Size{static_cast<int>(std::lround(face.width * scale_)),
                      static_cast<int>(std::lround(face.height * scale_))};
}

}  // namespace gaugeview

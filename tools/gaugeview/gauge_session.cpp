/*
 * Brings one gauge to the state in which it can be drawn, and checks the click and module texts
 * that lead there. The GaugeSession constructor does the work in a fixed order, so a constructed
 * session is ready to use, and placement() and picture_size() answer at the scale its clicks were
 * made at. What makes the gauge unusable throws host::Error; missed clicks, reported problems and
 * unread settings only warn.
 */
#include "tools/gaugeview/gauge_session.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "host/host_error.h"
#include "host/loading/module_file.h"
#include "host/loading/module_folder.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/picture_size.h"
#include "tools/gaugeview/settings.h"

namespace gaugeview {
namespace {

// The number must fill the text: "12px" stops at the p and fails, as do "", "+5" and a value too
// large for int, while "-3" passes. A failed call may still have changed `value`.
bool whole_number(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

ClickPoint parse_click(const std::string& text) {
    const auto comma = text.find(',');
    ClickPoint point{0, 0};
    // The missing comma is tested first because npos + 1 wraps to 0, which would read the whole
    // text as Y.
    if (comma == std::string::npos ||
        !whole_number(std::string_view(text).substr(0, comma), point.x) ||
        !whole_number(std::string_view(text).substr(comma + 1), point.y)) {
        throw host::Error("bad click '" + text + "' (expected X,Y in whole pixels)");
    }
    return point;
}

std::string native_module_path(const std::string& name_or_path, const std::string& folder) {
    if (const auto missing = host::missing_module(name_or_path, folder)) {
        throw host::Error(*missing + "; gaugeview list names the modules there");
    }
    const std::string path = host::module_path(name_or_path, folder);
    std::error_code error;
    // With the error code, a file system failure counts as "not a regular file" instead of
    // throwing, and the path is returned for the opening to deal with.
    if (!std::filesystem::is_regular_file(path, error) || !host::is_windows_module(path)) {
        return path;
    }
    const std::string stem = std::filesystem::path(path).stem().string();
    const std::string native = host::module_path(stem, folder);
    throw host::Error(path + ": the Windows module of " + stem + "; gaugeview runs native modules" +
                      (std::filesystem::is_regular_file(native, error)
                           ? ": use " + stem + " (" + native + ")"
                           : ", and there is no " + native));
}

GaugeSession::GaugeSession(const SessionOptions& options) : scale_(options.scale) {
    apply_settings(options.settings, options.module);
    gauge_ = host::Gauge::open(native_module_path(options.module, options.module_folder));
    gauge_->install();
    gauge_->initialize();
    gauge_->settle();
    for (const ClickPoint& click : options.clicks) {
        // Settling after each click lets the next one meet the gauge as the previous left it.
        if (!gauge_->click(click.x, click.y, placement())) {
            warn("the click at " + std::to_string(click.x) + "," + std::to_string(click.y) +
                 " reaches no click area");
        }
        gauge_->settle();
    }
    for (const std::string& problem : gauge_->problems()) {
        warn(gauge_->module().path() + ": " + problem);
    }
    warn_of_unread_settings(
        options.settings, gauge_->tokens_read(),
        Readers{.not_reading = gauge_->name() + " does not read", .reading = "it reads"});
}

host::Placement GaugeSession::placement() const {
    return host::Placement{.x = 0.0, .y = 0.0, .scale_x = scale_, .scale_y = scale_};
}

host::Size GaugeSession::picture_size() const {
    const host::Size face = gauge_->face_size();
    // Checked before scaling, so that a gauge without a face is named as the cause and not the
    // scale.
    if (face.width <= 0 || face.height <= 0) {
        throw host::Error(gauge_->module().path() + ": the gauge has no face to draw");
    }
    return scaled_picture_size(face, scale_);
}

}  // namespace gaugeview

#include "tools/gaugeview/gauge_session.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "host/host_error.h"
#include "host/loading/module_file.h"
#include "host/loading/module_folder.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/picture_size.h"

namespace gaugeview {
namespace {

// "engine1_rpm (token 136)", or "token 400" for one the catalogue does not name.
std::string token_name(std::uint32_t token) {
    const host::VariableInfo* info = host::find_variable(token);
    if (info == nullptr) return "token " + std::to_string(token);
    return std::string(info->name) + " (token " + std::to_string(token) + ")";
}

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
    for (const std::string& setting : settings) {
        host::apply_setting(host::variables(), setting);
        const std::uint32_t token = host::setting_token(setting);
        if (host::find_variable(token) == nullptr) {
            warn("--set " + setting + ": token " + std::to_string(token) +
                 " is not a variable of the catalogue");
        }
    }
}

void warn_of_unread_settings(const std::vector<std::string>& settings,
                             const std::set<std::uint32_t>& read, const Readers& readers) {
    for (const std::string& setting : settings) {
        const std::uint32_t token = host::setting_token(setting);
        if (read.contains(token)) continue;
        std::string names;
        for (const std::uint32_t each : read)
            names += (names.empty() ? "" : ", ") + token_name(each);
        warn("--set " + setting + ": " + readers.not_reading + " " + token_name(token) + "; " +
             readers.reading + (names.empty() ? " no variable" : " " + names));
    }
}

std::string native_module_path(const std::string& name_or_path, const std::string& folder) {
    const std::string path = host::module_path(name_or_path, folder);
    std::error_code error;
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
    apply_settings(options.settings);
    gauge_ = host::Gauge::open(native_module_path(options.module, options.module_folder));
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
    warn_of_unread_settings(
        options.settings, gauge_->tokens_read(),
        Readers{.not_reading = gauge_->name() + " does not read", .reading = "it reads"});
}

host::Placement GaugeSession::placement() const {
    return host::Placement{.x = 0.0, .y = 0.0, .scale_x = scale_, .scale_y = scale_};
}

host::Size GaugeSession::picture_size() const {
    const host::Size face = gauge_->face_size();
    if (face.width <= 0 || face.height <= 0) {
        throw host::Error(gauge_->module().path() + ": the gauge has no face to draw");
    }
    return scaled_picture_size(face, scale_);
}

}  // namespace gaugeview

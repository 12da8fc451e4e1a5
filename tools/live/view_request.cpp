/*
 * Reads a view socket's query into gauge indices and a rounded size. The query is cut into pairs,
 * each pair is unescaped and checked, and only then are the gauges looked up in the panel and the
 * size rounded. The first problem found ends the parse with its reason in `error`.
 */
#include "tools/live/view_request.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/live/text_split.h"

namespace live {
namespace {

// The query's keys and values as a browser writes them: %XX escapes (a
// comma becomes %2C) and + for a space.
std::optional<std::string> unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%') {
            unsigned value = 0;
            // Both digits must be there: "%2" at the end of the text is refused, "%2C" is read.
            if (i + 2 >= text.size()) return std::nullopt;
            const auto [end, problem] =
                std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            // from_chars stops at the first character that is not a hex digit, so the end is
            // checked to refuse "%2G".
            if (problem != std::errc() || end != text.data() + i + 3) return std::nullopt;
            plain += static_cast<char>(value);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The whole text must be digits with a value from 1: "12px", "0", "+5" and a number too large for
// long long all give nothing.
std::optional<long long> side_of(std::string_view text) {
    long long value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int rounded_view_side(long long asked) {
    // Anything beyond the largest side is the largest side (and cannot overflow).
    const long long held = std::clamp(asked, 1LL, static_cast<long long>(kMaxViewSide));
    // Adding half a step rounds to the nearest: 1080 gives 1088 / 16 = 68 steps, so 1088 pixels. A
    // side of 7 gives 0 steps, which the next line raises to one, 16 pixels.
    const long long steps = (held + kViewSizeStep / 2) / kViewSizeStep;
    return static_cast<int>(std::max(steps, 1LL) * kViewSizeStep);
}

std::optional<ViewRequest> parse_view_request(std::string_view query, const run::PanelFacts& panel,
                                              std::string& error) {
    ViewRequest request;
    std::optional<std::string> gauges;
    std::optional<long long> width, height;
    const auto refuse = [&error](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    for (const std::string_view pair :
         query.empty() ? std::vector<std::string_view>() : split(query, '&')) {
        // Cutting at & and = comes before unescaping, so an escaped %26 or %3D stays part of its
        // value. A pair without = is a key with an empty value.
        const auto equals = pair.find('=');
        const auto key = unescaped(pair.substr(0, equals));
        const auto value = unescaped(equals == std::string_view::npos ? std::string_view()
                                                                      : pair.substr(equals + 1));
        if (!key || !value) return refuse("a view's address is not well escaped");
        if (*key == "gauges" || *key == "gauge") {
            if (gauges) return refuse("a view names its gauges once");
            gauges = *value;
        } else if (*key == "width" || *key == "height") {
            std::optional<long long>& side = *key == "width" ? width : height;
            if (side) return refuse("a view gives its " + *key + " once");
            side = side_of(*value);
            if (!side) return refuse(*key + " must be a whole number of pixels from 1");
        } else {
            return refuse("a view is asked with gauges, width and height, not '" + *key + "'");
        }
    }
    // From here on a width implies a height, so the code below tests only the width.
    if (width.has_value() != height.has_value()) {
        return refuse("a view's size needs both width and height");
    }
    if (gauges) {
        // The value is already unescaped, so commas written as %2C separate gauges too.
        for (const std::string_view module : split(*gauges, ',')) {
            const run::GaugeFacts* gauge = panel.find_gauge(std::string(module));
            if (gauge == nullptr)
                return refuse("the panel has no gauge '" + std::string(module) + "'");
            // The index comes from pointer distance, which relies on find_gauge returning an
            // element of panel.gauges itself.
            const auto index = static_cast<std::size_t>(gauge - panel.gauges.data());
            if (std::find(request.gauges.begin(), request.gauges.end(), index) !=
                request.gauges.end()) {
                return refuse("a view shows " + std::string(module) + " once");
            }
            request.gauges.push_back(index);
        }
        // Only the whole panel has a size of its own to fall back on; gauges laid out in 0 x 0
        // would get a scale of 0.
        if (!width) return refuse("a view of gauges needs its width and height");
    }
    if (width) request.size = host::Size{rounded_view_side(*width), rounded_view_side(*height)};
    return request;
}

}  // namespace live

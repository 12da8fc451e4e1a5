/*
 * Turns the text of a panel file into windows with their gauges, sizes and colours, leaving the
 * split into sections and keys to inih. inih pulls lines from a Reader through next_line and hands
 * its entries to on_entry, which passes them to Parse::entry; that finds or creates the window and
 * sends the value to gauge_line, size_line or colour_line. Problems in the text are not thrown
 * from inside the C library: fail keeps the first one with its line, and parse_panel_config throws
 * once inih has returned.
 */
#include "host/panels/panel_config.h"

#include <ini.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "host/host_error.h"
#include "host/input/input_text.h"

namespace host {
namespace {

constexpr std::string_view kWindowPrefix = "Window";
constexpr std::string_view kGaugePrefix = "gauge";
constexpr std::size_t kGaugeFields = 4;  // module!Gauge_Name, x, y, width
constexpr std::size_t kGaugeFieldsWithHeight = 5;
constexpr int kColourMax = 255;
constexpr std::string_view kSlashComment = "//";

// Keys of the format that a picture of the panel has no use for.
constexpr std::string_view kUnusedKeys[] = {"file",        "position",   "visible", "ident",
                                            "window_size", "window_pos", "zorder",  "sizeable",
                                            "nomenu",      "child_3d"};

// The result is a view into the caller's text, not a copy. The casts to unsigned char matter
// because isspace is undefined for negative char values, which bytes above 127 can be.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Empty text is refused, so a bare "Window" or "gauge" does not pass for a numbered one.
bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Empty parts are kept: "1,,2" gives "1", "" and "2", and empty text gives one empty part, so
// element 0 exists whatever the input. The parts are trimmed views into text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(trimmed(text.substr(start, at - start)));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

struct Reader {
    std::string_view text;
    std::size_t position = 0;
    int line = 0;
    int overlong_line = 0;  // the first line longer than kMaxPanelLine, if any
};

// The line without a "//" comment: one that starts the line, or follows a
// blank (so "a//b" in a path stays), with the blanks before it.
std::string_view without_slash_comment(std::string_view line) {
    for (std::size_t at = line.find(kSlashComment); at != std::string_view::npos;
         at = line.find(kSlashComment, at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
            line = line.substr(0, at);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
                line.remove_suffix(1);
            }
            return line;
        }
    }
    return line;
}

// Hands inih one line at a time, counting them, with leading blanks taken
// off so that no line reads as the continuation of the one before, and
// "//" comments taken off (inih knows ';' and '#' ones).
char* next_line(char* buffer, int size, void* stream) {
    auto& reader = *static_cast<Reader*>(stream);
    if (reader.position >= reader.text.size()) return nullptr;
    std::size_t end = reader.text.find('\n', reader.position);
    if (end == std::string_view::npos) end = reader.text.size();
    std::string_view line = reader.text.substr(reader.position, end - reader.position);
    // For a last line without a newline this is one past the text's size, hence the >= in the test
    // for the end.
    reader.position = end + 1;
    ++reader.line;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Measured before blanks and comments come off, so a long comment counts too. The line is
    // still handed on; parse_panel_config reports it afterwards.
    if (line.size() > kMaxPanelLine && reader.overlong_line == 0)
        reader.overlong_line = reader.line;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    line = without_slash_comment(line);
    // Two bytes of the buffer are kept for the newline and the terminating null. One newline for
    // each call keeps inih's own line count, which it returns for a syntax error, equal to
    // reader.line.
    const std::size_t length = std::min(line.size(), static_cast<std::size_t>(size - 2));
    line.copy(buffer, length);
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
    return buffer;
}

// The state of one parse, reached by on_entry through inih's user pointer. windows holds indices
// and not pointers because config.windows may move its elements as it grows. The checking methods
// return false or nullopt after calling fail, so a caller need only pass the failure on.
struct Parse {
    std::string name;
    Reader reader;
    PanelConfig config;
    std::map<std::string, std::size_t> windows;  // section -> index in config.windows
    std::map<std::string, int> gauge_lines;      // "Window00/gauge03" -> its line
    std::string error;                           // the first error
    int error_line = 0;

    int line() const { return reader.line; }
    bool fail(const std::string& problem) {
        if (error.empty()) {
            error = problem;
            error_line = line();
        }
        return false;
    }
    void warn(const std::string& problem) {
        config.warnings.push_back(name + ": line " + std::to_string(line()) + ": " + problem);
    }

    // The whole text must be one decimal int: from_chars stops at the first character it cannot
    // use, so "12px" fails on end, and a value too large for int fails on result. It takes "-5"
    // but neither "+5" nor leading blanks, which split has already trimmed.
    std::optional<int> number(std::string_view text, const char* what) {
        int value = 0;
        const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || result != std::errc() || end != text.data() + text.size()) {
            fail("bad number '" + std::string(text) + "' for " + what);
            return std::nullopt;
        }
        return value;
    }

    std::optional<int> positive(std::string_view text, const char* what) {
        auto value = number(text, what);
        if (value && *value <= 0) {
            fail(std::string(what) + " must be positive, got " + std::to_string(*value));
            return std::nullopt;
        }
        return within_panel(value, what);
    }

    std::optional<int> coordinate(std::string_view text, const char* what) {
        auto value = number(text, what);
        if (value && (*value < -kMaxPanelSide || *value > kMaxPanelSide)) {
            fail(std::string(what) + " " + std::to_string(*value) + " lies outside -" +
                 std::to_string(kMaxPanelSide) + " to " + std::to_string(kMaxPanelSide));
            return std::nullopt;
        }
        return value;
    }

    std::optional<int> within_panel(std::optional<int> value, const char* what) {
        if (value && *value > kMaxPanelSide) {
            fail(std::string(what) + " " + std::to_string(*value) + " is larger than a panel (" +
                 std::to_string(kMaxPanelSide) + " pixels)");
            return std::nullopt;
        }
        return value;
    }

    // Adds one gauge to the window, or fails and leaves its list as it was. entry has lowered the
    // key and checked that it starts with "gauge", which the substr below relies on.
    bool gauge_line(PanelWindow& window, std::string_view key, std::string_view value) {
        if (!all_digits(key.substr(kGaugePrefix.size()))) {
            return fail("'" + std::string(key) + "' is not a gaugeNN key");
        }
        // window.section keeps the spelling the section first had, so [Window00] and a later
        // [WINDOW00] share one check for duplicates.
        const std::string where = window.section + "/" + std::string(key);
        if (const auto first = gauge_lines.find(where); first != gauge_lines.end()) {
            return fail(std::string(key) + " is given twice in [" + window.section +
                        "] (first on line " + std::to_string(first->second) + ")");
        }
        gauge_lines[where] = line();
        const auto fields = split(value, ',');
        const auto bang = fields[0].find('!');
        if ((fields.size() != kGaugeFields && fields.size() != kGaugeFieldsWithHeight) ||
            bang == std::string_view::npos) {
            return fail("expected module!Gauge_Name, x, y, width[, height], got '" +
                        std::string(value) + "'");
        }
        // The strings are copied because the fields point into inih's line buffer, which the next
        // line overwrites.
        PanelGauge gauge{.line = line(),
                         .key = std::string(key),
                         .module = std::string(trimmed(fields[0].substr(0, bang))),
                         .gauge_name = std::string(trimmed(fields[0].substr(bang + 1))),
                         .x = 0,
                         .y = 0,
                         .width = 0,
                         .height = std::nullopt};
        if (gauge.module.empty()) return fail("the module name before '!' is empty");
        if (gauge.gauge_name.empty()) return fail("the gauge name after '!' is empty");
        // Each field is read only if the one before it was good, so an empty width stands for a
        // failure in any of the three.
        const auto x = coordinate(fields[1], "x");
        const auto y = x ? coordinate(fields[2], "y") : std::nullopt;
        const auto width = y ? positive(fields[3], "width") : std::nullopt;
        if (!width) return false;
        if (fields.size() == kGaugeFieldsWithHeight) {
            gauge.height = positive(fields[4], "height");
            if (!gauge.height) return false;
        }
        // Wholly or partly inside the largest panel.
        if (!within_panel(*x + *width, "x + width") ||
            (gauge.height && !within_panel(*y + *gauge.height, "y + height"))) {
            // For example, x 16000 with width 500 reaches 16500 and ends here, though each number
            // passes on its own.
            return false;
        }
        gauge.x = *x, gauge.y = *y, gauge.width = *width;
        window.gauges.push_back(std::move(gauge));
        return true;
    }

    bool size_line(PanelWindow& window, std::string_view value) {
        const auto fields = split(value, ',');
        if (fields.size() != 2)
            return fail("expected size_mm=width,height, got '" + std::string(value) + "'");
        const auto width = positive(fields[0], "the window width");
        const auto height = width ? positive(fields[1], "the window height") : std::nullopt;
        if (!height) return false;
        window.size = Size{*width, *height};
        return true;
    }

    bool colour_line(PanelWindow& window, std::string_view value) {
        const auto fields = split(value, ',');
        if (fields.size() != 3) {
            return fail("expected background_color=red,green,blue, got '" + std::string(value) +
                        "'");
        }
        // Channels stay int until checked, since a cast to uint8_t would turn 256 into 0
        // unnoticed.
        int channels[3] = {};
        for (int i = 0; i < 3; ++i) {
            const auto channel = number(fields[i], "a colour channel");
            if (!channel) return false;
            if (*channel < 0 || *channel > kColourMax) {
                return fail("colour channel " + std::to_string(*channel) + " is not 0 to 255");
            }
            channels[i] = *channel;
        }
        window.background =
            Rgb{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                static_cast<std::uint8_t>(channels[2])};
        return true;
    }

    bool entry(std::string_view section, std::string key_as_written, std::string_view value) {
        // Keys and section names compare without regard to case.
        std::string key = lower(key_as_written);
        // The prefix test comes first: substr throws when its start lies past the end, and &&
        // keeps a name shorter than "Window" from reaching it.
        const bool is_window =
            lower(section.substr(0, kWindowPrefix.size())) == lower(kWindowPrefix) &&
            all_digits(section.substr(kWindowPrefix.size()));
        if (!is_window) {
            if (key.substr(0, kGaugePrefix.size()) == kGaugePrefix) {
                return fail(std::string(key) + " outside a [WindowNN] section");
            }
            warn("section [" + std::string(section) + "] is not used");
            return true;
        }
        const std::string window_name = lower(section);
        if (!windows.contains(window_name)) {
            windows[window_name] = config.windows.size();
            config.windows.push_back(PanelWindow{.section = std::string(section)});
        }
        // Taken after the push_back above, which may move the windows and would leave an earlier
        // reference dangling.
        PanelWindow& window = config.windows[windows[window_name]];
        if (key.substr(0, kGaugePrefix.size()) == kGaugePrefix)
            return gauge_line(window, key, value);
        if (key == "size_mm") return size_line(window, value);
        if (key == "background_color") return colour_line(window, value);
        bool known = false;
        for (std::string_view unused : kUnusedKeys) known = known || key == unused;
        warn("key '" + std::string(key) + "' in [" + std::string(section) + "] is not used" +
             (known ? "" : " (not a key of the format)"));
        return true;
    }
};

// inih takes a 0 from this handler as an error on that line. 1 is returned even after a failure,
// since a 0 would come back as syntax_error and its general message would hide the exact one in
// Parse::error. After the first error, later entries are skipped.
int on_entry(void* user, const char* section, const char* key, const char* value) {
    auto& parse = *static_cast<Parse*>(user);
    if (!parse.error.empty()) return 1;
    parse.entry(section, key, value);
    return 1;
}

}  // namespace

PanelConfig parse_panel_config(std::string_view text, const std::string& name) {
    Parse parse{.name = name, .reader = Reader{.text = text}};
    const int syntax_error = ini_parse_stream(next_line, &parse.reader, on_entry, &parse);
    // The first of the problems found is the one reported.
    int line = 0;
    std::string problem;
    // An at of 0 means no problem of that kind. The lowest line wins and a tie keeps the one
    // considered first: 9, then 5, then 7 leaves 5 with its text.
    const auto consider = [&](int at, const std::string& what) {
        if (at > 0 && (line == 0 || at < line)) line = at, problem = what;
    };
    consider(parse.reader.overlong_line,
             "longer than " + std::to_string(kMaxPanelLine) + " characters");
    consider(syntax_error, "not a [section] or key=value line");
    consider(parse.error_line, parse.error);
    if (line != 0) throw Error(name + ": line " + std::to_string(line) + ": " + problem);
    bool any_gauge = false;
    for (const PanelWindow& window : parse.config.windows)
        any_gauge = any_gauge || !window.gauges.empty();
    if (!any_gauge) throw Error(name + ": no [WindowNN] section names a gauge");
    return parse.config;
}

// The number is padded to two digits, so 3 looks for "window03" and 12 for "window12". The pointer
// leads into config.windows and is good only while config lives and that vector is unchanged.
const PanelWindow* find_window(const PanelConfig& config, int number) {
    char section[16];
    std::snprintf(section, sizeof(section), "window%02d", number);
    for (const PanelWindow& window : config.windows) {
        if (lower(window.section) == section) return &window;
    }
    return nullptr;
}

PanelConfig read_panel_config(const std::string& path) {
    return parse_panel_config(read_input_text(path, kPanelFile), path);
}

}  // namespace host

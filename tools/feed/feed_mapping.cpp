/*
 * Reads the text that ties a protocol's fields to simulator variables, then applies it to each
 * packet. Parsing resolves names, fields and units once, reports errors with their line, and moves
 * capacities to the front. read_values walks that order, converting, wrapping and clamping each
 * number into a setting; a level can therefore use a capacity set earlier in the same packet.
 */
#include "tools/feed/feed_mapping.h"

#include <algorithm>
#include <cmath>

#include "host/host_error.h"
#include "host/input/input_kind.h"
#include "host/input/input_text.h"
#include "host/variables/name_matching.h"
#include "tools/run/variable_rules.h"
#include "tools/run/written_lines.h"

namespace feed {
namespace {

constexpr std::string_view kNight = "night";
constexpr double kNightAbove = 0.5;
constexpr double kFullCircleDegrees = 360.0;

int field_of(std::string_view name, const GenericProtocol& protocol, const run::LineError& error) {
    const int index = protocol.field_index(name);
    if (index < 0) {
        error.fail("the protocol " + protocol.name + " has no field '" + std::string(name) + "'");
    }
    return index;
}

// Whether the variable is a capacity another variable's level is read by.
bool is_capacity(const host::VariableInfo& variable) {
    for (const host::VariableInfo& each : host::variable_catalogue()) {
        if (each.display.capacity != nullptr &&
            host::same_without_case(each.display.capacity, variable.name)) {
            return true;
        }
    }
    return false;
}

// The capacity a level in gallons is read by: as this packet set it (the
// mapping converts capacities first), or else as the store holds it; 0
// for any other conversion.
double capacity_of(const host::UnitConversion& conversion,
                   const std::vector<run::Setting>& settings, const host::VariableStore& store) {
    // Only a conversion that names a capacity needs one. If the packet's own capacity could not be
    // converted, it has no setting and the store's value is used.
    if (conversion.capacity == 0) return 0.0;
    for (auto setting = settings.rbegin(); setting != settings.rend(); ++setting) {
        if (setting->token == conversion.capacity) return setting->value;
    }
    return store.value(conversion.capacity);
}

}  // namespace

std::set<std::uint32_t> FeedMapping::tokens() const {
    std::set<std::uint32_t> tokens;
    for (const MappedVariable& mapped : variables) tokens.insert(mapped.conversion.variable->token);
    return tokens;
}

FeedMapping parse_feed_mapping(std::string_view text, const std::string& name,
                               const GenericProtocol& protocol) {
    // The -1 means that no night line has been seen, which is also how read_values knows to leave
    // night alone.
    FeedMapping mapping{.variables = {}, .night_field = -1};
    int night_line = 0;
    run::WrittenLines lines(text);
    for (run::WrittenLine line; lines.next(line);) {
        const int number = line.number;
        const run::LineError error(name, number);
        const std::vector<std::string_view>& words = line.words;
        if (words.size() < 3 || words[1] != "=") {
            error.fail("expected VARIABLE = FIELD UNIT, got '" + std::string(words[0]) +
                       (words.size() > 1 ? " " + std::string(words[1]) : std::string()) + "...'");
        }
        // Handled before the variable lookup, since night is a keyword with no unit and no
        // catalogue entry.
        if (host::same_without_case(words[0], kNight)) {
            if (words.size() != 3) error.fail("expected night = FIELD");
            if (mapping.night_field >= 0) {
                error.fail("night is named twice (first on line " + std::to_string(night_line) +
                           ")");
            }
            mapping.night_field = field_of(words[2], protocol, error);
            night_line = number;
            continue;
        }
        std::string problem;
        const host::VariableInfo* variable = run::writable_variable(words[0], problem);
        if (variable == nullptr) error.fail(problem);
        // Compares catalogue entries rather than the written words, so two spellings that resolve
        // to the same variable are still caught.
        for (const MappedVariable& earlier : mapping.variables) {
            if (earlier.conversion.variable == variable) {
                error.fail(std::string(variable->name) + " is named twice (first on line " +
                           std::to_string(earlier.line) + ")");
            }
        }
        MappedVariable mapped{.conversion = {},
                              .field = field_of(words[2], protocol, error),
                              .minus_field = -1,
                              .wraps = false,
                              .line = number};
        // The unit is word 3, or word 5 after a subtraction: in "X = A - B UNIT" the words 0 to 5
        // end with the unit. The count check below then rejects both a missing unit and trailing
        // words.
        std::size_t unit_word = 3;
        if (words.size() >= 5 && words[3] == "-") {
            mapped.minus_field = field_of(words[4], protocol, error);
            unit_word = 5;
        }
        if (words.size() != unit_word + 1) {
            error.fail("expected VARIABLE = FIELD UNIT or VARIABLE = FIELD - FIELD UNIT");
        }
        const auto conversion = host::unit_conversion(*variable, words[unit_word], problem);
        if (!conversion) error.fail(problem);
        mapped.conversion = *conversion;
        // Angles wrap around the circle; other quantities are only clamped.
        mapped.wraps = host::display_unit(*variable).quantity == host::Quantity::angle;
        mapping.variables.push_back(mapped);
    }
    // Runs after the loop because a level may be written above its capacity. The stable form keeps
    // the file's order within each group, and each entry carries its own line number, so moving it
    // loses nothing.
    std::stable_partition(
        mapping.variables.begin(), mapping.variables.end(),
        [](const MappedVariable& mapped) { return is_capacity(*mapped.conversion.variable); });
    return mapping;
}

FeedMapping read_feed_mapping(const std::string& path, const GenericProtocol& protocol) {
    return parse_feed_mapping(host::read_input_text(path, host::kFeedMappingFile), path, protocol);
}

FeedReading read_values(const FeedMapping& mapping, std::span<const double> values,
                        const host::VariableStore& store) {
    FeedReading reading;
    for (const MappedVariable& mapped : mapping.variables) {
        // The indexes were checked against the protocol when parsing, not against this packet, so
        // values must hold every field of that protocol.
        double given = values[static_cast<std::size_t>(mapped.field)];
        // The subtraction is done in the feed's unit, before conversion, so the unit applies to
        // the difference.
        if (mapped.minus_field >= 0) given -= values[static_cast<std::size_t>(mapped.minus_field)];
        std::string problem;
        const std::optional<double> converted =
            host::to_catalogue(mapped.conversion, given,
                               capacity_of(mapped.conversion, reading.settings, store), problem);
        // Non-finite numbers must go here: NaN fails both range comparisons below and would
        // otherwise reach the settings. The variable is skipped and counted, while the rest of the
        // packet still applies.
        if (!converted || !std::isfinite(*converted)) {
            ++reading.unconverted;
            continue;
        }
        const host::VariableInfo& variable = *mapped.conversion.variable;
        double value = *converted;
        if (mapped.wraps) {
            // A full circle in the catalogue's own unit. Subtracting the converted zero cancels
            // any offset, and fabs keeps the period positive if the conversion reverses direction.
            const double period = std::fabs(host::from_display(variable, kFullCircleDegrees) -
                                            host::from_display(variable, 0.0));
            // Measured from the minimum, so ranges that don't start at zero work too: with minimum
            // -180 and period 360, 190 gives fmod(370, 360) = 10 and becomes -170.
            value = variable.minimum + std::fmod(value - variable.minimum, period);
            // fmod keeps the sign of its first argument: with minimum 0 and period 360, -10 stays
            // -10 until this adds a turn and makes it 350.
            if (value < variable.minimum) value += period;
        }
        // Checked after wrapping, so an angle is held only if it still lies outside the range
        // within one turn. A held value is still applied.
        if (value < variable.minimum || value > variable.maximum) {
            value = std::clamp(value, variable.minimum, variable.maximum);
            ++reading.held_to_range;
        }
        reading.settings.push_back(run::Setting{.token = variable.token, .value = value});
    }
    if (mapping.night_field >= 0) {
        // The comparison is strict, so exactly 0.5 is not night.
        reading.night = values[static_cast<std::size_t>(mapping.night_field)] > kNightAbove;
    }
    return reading;
}

}  // namespace feed

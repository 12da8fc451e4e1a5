/*
 * Turns one packet into the protocol's numbers, or into a single reason for refusing it.
 * read_packet checks the size, takes off one line ending, then walks the line field by field,
 * cutting each field's fixed text away and giving the rest to decimal_number. Values gather in a
 * local vector that is returned only once the count matches, so a refusal never hands back part of
 * a packet. The first check that fails decides the problem reported.
 */
#include "tools/feed/feed_packet.h"

#include <charconv>
#include <cmath>

#include "host/variables/name_matching.h"

namespace feed {
namespace {

// A decimal number as printf writes it: optional sign, digits, optional
// fraction and exponent. No spaces, no hexadecimal, no words but printf's
// own for values that are not finite (nan, inf), read as such.
bool decimal_number(std::string_view text, double& value) {
    // Words for non-finite values succeed with HUGE_VAL, so that read_packet reports them as
    // not_finite; the first-character test below would turn them into not_a_number.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const std::string_view word = text.substr(1);
        if (host::same_without_case(word, "nan") || host::same_without_case(word, "inf") ||
            host::same_without_case(word, "infinity")) {
            value = HUGE_VAL;
            return true;
        }
    }
    for (const std::string_view word : {"nan", "inf", "infinity", "-nan"}) {
        if (host::same_without_case(text, word)) {
            value = HUGE_VAL;
            return true;
        }
    }
    // std::from_chars takes a minus sign but no plus sign, so the plus goes first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!(first >= '0' && first <= '9') && first != '.') return false;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The number must fill the whole text: "12x" stops at the x and is refused. This also covers
    // text where nothing was parsed, as the end is then the start.
    if (end != text.data() + text.size()) return false;
    if (error == std::errc::result_out_of_range) {
        value = HUGE_VAL;  // refused as not finite
        return true;
    }
    return error == std::errc();
}

}  // namespace

const char* packet_problem_text(PacketProblem problem) {
    switch (problem) {
        case PacketProblem::too_large:
            return "too large";
        case PacketProblem::not_one_line:
            return "not one line";
        case PacketProblem::field_count:
            return "too few or too many fields";
        case PacketProblem::not_a_number:
            return "a field that is not a number";
        case PacketProblem::not_finite:
            return "a value that is not finite";
    }
    // Reached only by a value that is none of the enumerators.
    return "refused";
}

std::optional<std::vector<double>> read_packet(std::string_view packet,
                                               const GenericProtocol& protocol,
                                               PacketProblem& problem) {
    if (packet.size() > kMaxPacketBytes) {
        problem = PacketProblem::too_large;
        return std::nullopt;
    }
    const std::string_view ending = protocol.line_separator;
    // Only one ending is removed, so one still found below means a second line or a blank one.
    if (!ending.empty() && packet.ends_with(ending)) packet.remove_suffix(ending.size());
    if (packet.empty() || (!ending.empty() && packet.find(ending) != std::string_view::npos) ||
        packet.find('\0') != std::string_view::npos) {
        problem = PacketProblem::not_one_line;
        return std::nullopt;
    }
    std::vector<double> values;
    values.reserve(protocol.fields.size());
    const std::string_view separator = protocol.field_separator;
    std::size_t at = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t end =
            separator.empty() ? std::string_view::npos : packet.find(separator, at);
        std::string_view text = packet.substr(at, end == std::string_view::npos ? end : end - at);
        // Tested before the field is looked up, which keeps the index in range. With two fields,
        // "1,2," fails here on its empty third part.
        if (i >= protocol.fields.size()) {
            problem = PacketProblem::field_count;
            return std::nullopt;
        }
        const ProtocolField& field = protocol.fields[i];
        double value = 0.0;
        // The size test stops prefix and suffix from sharing characters: with both "x", the text
        // "x" passes the first two tests but is shorter than 2. It must come before the
        // subtraction, which would wrap round.
        if (!text.starts_with(field.prefix) || !text.ends_with(field.suffix) ||
            text.size() < field.prefix.size() + field.suffix.size() ||
            !decimal_number(text.substr(field.prefix.size(),
                                        text.size() - field.prefix.size() - field.suffix.size()),
                            value)) {
            problem = PacketProblem::not_a_number;
            return std::nullopt;
        }
        if (!std::isfinite(value)) {
            problem = PacketProblem::not_finite;
            return std::nullopt;
        }
        values.push_back(value);
        if (end == std::string_view::npos) break;
        at = end + separator.size();
    }
    // The loop itself stops too many fields; this catches too few, such as "1,2" for three fields.
    if (values.size() != protocol.fields.size()) {
        problem = PacketProblem::field_count;
        return std::nullopt;
    }
    return values;
}

}  // namespace feed

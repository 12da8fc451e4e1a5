// One packet of a feed: a line of the protocol's fields, read into numbers.
//
//     1282.0,7.24,53.9,...,0.000\n
//
// The line is the protocol's fields in order, separated by its field
// separator and ended by its line separator (which a datagram may leave
// off); each field is its format's text around one decimal number. A
// packet is taken whole or refused whole, for one reason of those below,
// each counted apart.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/feed/generic_protocol.h"

namespace feed {

// The largest datagram read; anything longer is refused unread.
inline constexpr std::size_t kMaxPacketBytes = 8 * 1024;

enum class PacketProblem {
    too_large,     // over kMaxPacketBytes
    not_one_line,  // empty, or a line separator before its end
    field_count,   // too few or too many fields
    not_a_number,  // a field that is not its format's text around a decimal number
    not_finite,    // nan, inf, or beyond a double's range
};
inline constexpr std::size_t kPacketProblems = 5;
const char* packet_problem_text(PacketProblem problem);

// The values of a packet, in the protocol's field order; or the reason it
// is refused, in `problem`.
std::optional<std::vector<double>> read_packet(std::string_view packet,
                                               const GenericProtocol& protocol,
                                               PacketProblem& problem);

}  // namespace feed

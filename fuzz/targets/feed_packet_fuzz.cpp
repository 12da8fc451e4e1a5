// The feed's packet reader, fed any datagram: the first byte picks the
// protocol (even: the shipped one, odd: one with text around its numbers),
// the rest is the datagram. A packet is taken whole, one finite value for
// each field, or refused for one of the problems the reader names; a taken
// packet of the shipped protocol then goes through the shipped mapping
// into settings of the catalogue, each within its variable's range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/targets/feed_protocols.h"
#include "fuzz/targets/fuzz_check.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_packet.h"

namespace {

const feed::FeedMapping& shipped_mapping() {
    static const feed::FeedMapping mapping =
        feed::read_feed_mapping(FLIGHTGEAR_DIR "/twin_panel.map", fuzz_feed::shipped_protocol());
    return mapping;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool worded = (data[0] & 1) != 0;
    const feed::GenericProtocol& protocol =
        worded ? fuzz_feed::worded_protocol() : fuzz_feed::shipped_protocol();
    const std::string_view packet(reinterpret_cast<const char*>(data) + 1, size - 1);

    feed::PacketProblem problem = feed::PacketProblem::too_large;
    const auto values = feed::read_packet(packet, protocol, problem);
    if (!values) {
        FUZZ_CHECK(static_cast<std::size_t>(problem) < feed::kPacketProblems);
        FUZZ_CHECK(problem != feed::PacketProblem::too_large ||
                   packet.size() > feed::kMaxPacketBytes);
        return 0;
    }
    FUZZ_CHECK(packet.size() <= feed::kMaxPacketBytes);
    FUZZ_CHECK(values->size() == protocol.fields.size());
    for (const double value : *values) FUZZ_CHECK(std::isfinite(value));
    if (worded) return 0;

    const host::VariableStore store;
    const feed::FeedReading reading = feed::read_values(shipped_mapping(), *values, store);
    FUZZ_CHECK(reading.settings.size() + reading.unconverted == shipped_mapping().variables.size());
    for (const run::Setting& setting : reading.settings) {
        const host::VariableInfo* variable = host::find_variable(setting.token);
        FUZZ_CHECK(variable != nullptr);
        FUZZ_CHECK(std::isfinite(setting.value));
        FUZZ_CHECK(setting.value >= variable->minimum && setting.value <= variable->maximum);
    }
    return 0;
}

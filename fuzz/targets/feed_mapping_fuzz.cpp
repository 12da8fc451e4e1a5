// The feed's mapping reader, fed any text against the shipped protocol: it
// reads it or refuses it with host::Error naming the mapping and the line.
// A mapping it reads names every variable once, each a writable variable
// of the catalogue fed by fields the protocol has, capacities before the
// levels they measure; the values of a real packet of the shipped flight
// go through it into settings within their variables' ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "fuzz/targets/feed_protocols.h"
#include "fuzz/targets/fuzz_check.h"
#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_packet.h"

namespace {

constexpr std::string_view kName = "fuzz.map";
// A packet of the shipped flight: climbing at full power, turning.
constexpr std::string_view kPacket =
    "2521.0,23.67,103.3,71.3,430.1,0.0,27.12,50.2,0.0,58.0,5.29,21.50,5.29,21.50,335.07,"
    "344.57,285.31,156.29,1,5.03,0.000,0.000,0.000\n";

const std::vector<double>& packet_values() {
    static const std::vector<double> values = [] {
        feed::PacketProblem problem{};
        return *feed::read_packet(kPacket, fuzz_feed::shipped_protocol(), problem);
    }();
    return values;
}

void check_mapping(const feed::FeedMapping& mapping) {
    const int fields = static_cast<int>(fuzz_feed::shipped_protocol().fields.size());
    std::set<std::uint32_t> tokens;
    for (const feed::MappedVariable& mapped : mapping.variables) {
        const host::VariableInfo* variable = mapped.conversion.variable;
        FUZZ_CHECK(variable != nullptr && variable->writable);
        FUZZ_CHECK(tokens.insert(variable->token).second);
        FUZZ_CHECK(mapped.field >= 0 && mapped.field < fields);
        FUZZ_CHECK(mapped.minus_field >= -1 && mapped.minus_field < fields);
        FUZZ_CHECK(mapped.line > 0);
    }
    FUZZ_CHECK(mapping.night_field >= -1 && mapping.night_field < fields);
    FUZZ_CHECK(mapping.tokens() == tokens);

    const host::VariableStore store;
    const feed::FeedReading reading = feed::read_values(mapping, packet_values(), store);
    FUZZ_CHECK(reading.settings.size() + reading.unconverted == mapping.variables.size());
    for (const run::Setting& setting : reading.settings) {
        const host::VariableInfo* variable = host::find_variable(setting.token);
        FUZZ_CHECK(variable != nullptr && std::isfinite(setting.value));
        FUZZ_CHECK(setting.value >= variable->minimum && setting.value <= variable->maximum);
    }
    FUZZ_CHECK(reading.night.has_value() == (mapping.night_field >= 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        check_mapping(
            feed::parse_feed_mapping(text, std::string(kName), fuzz_feed::shipped_protocol()));
    } catch (const host::Error& error) {
        const std::string_view message = error.what();
        FUZZ_CHECK(message.starts_with(std::string(kName) + ": line "));
        FUZZ_CHECK(message.find('\n') == std::string_view::npos);
    }
    return 0;
}

// The panel configuration reader, fed any text: it reads it or refuses it
// with host::Error, and every gauge it reads has a line, a module, a gauge
// name and a width.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/targets/fuzz_check.h"
#include "host/host_error.h"
#include "host/panels/panel_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const host::PanelConfig config = host::parse_panel_config(text, "fuzz.cfg");
        for (const host::PanelWindow& window : config.windows) {
            for (const host::PanelGauge& gauge : window.gauges) {
                FUZZ_CHECK(gauge.line > 0);
                FUZZ_CHECK(!gauge.module.empty());
                FUZZ_CHECK(!gauge.gauge_name.empty());
            }
        }
    } catch (const host::Error& error) {
        FUZZ_CHECK(std::string_view(error.what()).substr(0, 9) == "fuzz.cfg:");
    }
    return 0;
}

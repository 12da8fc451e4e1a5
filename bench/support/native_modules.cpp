/*
 * Hands benchmarks the build's TWIN_PANEL_CONFIG as a new string.
 */
#include "bench/support/native_modules.h"

namespace bench {

std::string twin_panel_config() {
    return TWIN_PANEL_CONFIG;
}

}  // namespace bench

// The panel services table the host stores in every module's ImportTable:
// the twelve services, each a plain function of the interface's calling
// convention. They find the host's state of a gauge from the records they
// are handed (an element's gauge-header field, the GAUGEHDR given with a
// mouse list, the MODULE_VAR itself), record every call in service_log(),
// and never let anything of the host's unwind into a module: what goes wrong
// is noted among the gauge's problems and the service returns 0.
#pragma once

#include "frame/abi.h"

namespace host {

PANEL_SERVICES& panel_services();

}  // namespace host

// The baselines of the value callback benchmark, in a module of their own
// built as the gauge modules are: a needle whose callback does nothing, and
// needles whose callbacks do nothing but look up one or two standalone
// variables, as the callbacks that read standalone variables must.
#include "frame/abi.h"

#define BASELINE_EXPORT __attribute__((visibility("default")))

extern "C" {
BASELINE_EXPORT extern IMPORT_TABLE ImportTable;
BASELINE_EXPORT extern ELEMENT_NEEDLE EmptyNeedle;
BASELINE_EXPORT extern ELEMENT_NEEDLE OneLookupNeedle;
BASELINE_EXPORT extern ELEMENT_NEEDLE TwoLookupNeedle;
}

IMPORT_TABLE ImportTable = {
    .services = {.id = kServicesImportId, .pointer = nullptr},
    .end = {.id = 0, .pointer = nullptr},
};

namespace {

MODULE_VAR first_var = {.token = 1};
MODULE_VAR second_var = {.token = 2};

double GAUGE_CALL empty_cb(MODULE_VAR* /*variable*/) {
    return 0.0;
}

double GAUGE_CALL one_lookup_cb(MODULE_VAR* /*variable*/) {
    ImportTable.services.pointer->lookup_var(&first_var);
    return 0.0;
}

double GAUGE_CALL two_lookup_cb(MODULE_VAR* /*variable*/) {
    ImportTable.services.pointer->lookup_var(&first_var);
    ImportTable.services.pointer->lookup_var(&second_var);
    return 0.0;
}

constexpr ELEMENT_NEEDLE needle_with(ValueCallback callback) {
    return ELEMENT_NEEDLE{
        .header = {.kind = ELEMENT_NEEDLE_KIND},
        .source_var = {.token = 0},
        .callback = callback,
    };
}

}  // namespace

ELEMENT_NEEDLE EmptyNeedle = needle_with(empty_cb);
ELEMENT_NEEDLE OneLookupNeedle = needle_with(one_lookup_cb);
ELEMENT_NEEDLE TwoLookupNeedle = needle_with(two_lookup_cb);

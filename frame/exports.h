// The two records a module exports, by their undecorated C names.
#pragma once

#include "frame/abi.h"

#if defined(_WIN32)
#define GAUGE_EXPORT __declspec(dllexport)
#else
#define GAUGE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
GAUGE_EXPORT extern LINKAGE Linkage;
GAUGE_EXPORT extern IMPORT_TABLE ImportTable;
}

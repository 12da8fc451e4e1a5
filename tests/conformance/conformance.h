// What every module test needs: the module loaded as the host loads it, its
// records walked as the host walks them, its resources read as the host
// reads them, and expectations that name the record and field that differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/abi.h"
#include "host/gauge/gauge.h"
#include "host/gauge/service_log.h"

namespace conformance {

// The module, loaded; fails the test with the loader's message when it
// cannot be (a deliverable this build did not make among them).
std::unique_ptr<host::Gauge> open_gauge(std::string_view deliverable);

// The ImportTable export of a module the host has loaded, or null.
const IMPORT_TABLE* loaded_import_table(const std::string& path);

// The children of an element: the entries of its next-element list.
std::vector<ELEMENT_HEADER*> children(const ELEMENT_HEADER& element);
// Every element of the tree, each before its children, the children in order.
std::vector<ELEMENT_HEADER*> tree_in_order(ELEMENT_HEADER* face);

// The fields an element header sets; every other header field must be zero
// (previous position, previous element, failure records, aux flags, reserved)
// and the gauge-header field must point at the module's GAUGEHDR.
struct HeaderFields {
    std::uint32_t kind;
    std::uint32_t bitmap_id;
    PIXPOINT position;
    PIXPOINT pivot;
    std::uint32_t image_flags;
    std::size_t children;
};
void expect_header(const ELEMENT_HEADER& element, const HeaderFields& expected,
                   const GAUGEHDR& gauge, std::string_view name);

// The token a MODULE_VAR is bound by; its other fields are the host's.
void expect_token(const MODULE_VAR& variable, std::uint32_t token, std::string_view name);

// The face: the head element at the origin, drawn with transparency.
void expect_face(const ELEMENT_HEADER& face, std::uint32_t bitmap_id, std::size_t children,
                 const GAUGEHDR& gauge);

// A dial overlay: a one-frame icon at the origin, drawn luminous, without
// variable or callback.
void expect_dial_overlay(const ELEMENT_ICON& overlay, std::uint32_t bitmap_id, std::size_t children,
                         const GAUGEHDR& gauge);

// A multi-frame icon: unbound (token 0), erased and transparent, with a value
// callback that picks the frame.
struct FrameIconFields {
    std::uint32_t bitmap_id;
    PIXPOINT position;
    std::size_t children;
    std::uint32_t frame_count;
};
void expect_frame_icon(const ELEMENT_ICON& icon, const FrameIconFields& expected,
                       const GAUGEHDR& gauge, std::string_view name);

struct Row {
    PIXPOINT face_point;
    double value;
};
// The needle's nonlinearity table: these rows, in this order, every degree
// field zero.
void expect_table(const ELEMENT_NEEDLE& needle, const std::vector<Row>& rows,
                  std::string_view name);

// Every field of a needle the module sets, and zero in the others.
struct NeedleFields {
    std::uint32_t bitmap_id;
    PIXPOINT position;
    PIXPOINT pivot;
    std::uint32_t image_flags;
    std::size_t children;
    std::uint32_t token;
    bool callback;  // a value callback, or none (the variable shown unchanged)
    PIXPOINT needle_tip;
    std::uint32_t max_degrees_per_second;
    std::vector<Row> rows;
};
void expect_needle(const ELEMENT_NEEDLE& needle, const NeedleFields& expected,
                   const GAUGEHDR& gauge, std::string_view name);

// The service calls a routine makes.
std::vector<host::ServiceCall> calls_of(const std::function<void()>& routine);
std::vector<host::Service> services_of(const std::vector<host::ServiceCall>& calls);

// One mouse-list entry (counted from 1): type, box, cursor, help id and flags
// as `expected` has them, event id 0, no callback data, and a mouse callback
// exactly when `callback` is true.
void expect_mouse_rect(const MOUSERECT& entry, const MOUSERECT& expected, bool callback,
                       std::size_t number);
// A mouse list of one tooltip area and no click area.
void expect_tooltip_only(const MOUSERECT* list, std::uint32_t help_id);

// A bitmap resource as stored: the header fields that matter.
struct BitmapFormat {
    std::uint32_t resource_size;  // header, palette and pixels
    std::int32_t width;
    std::int32_t height;  // positive: stored bottom-up
    std::uint16_t bits_per_pixel;
    std::uint32_t compression;
    std::uint32_t colours_used;
};
std::optional<BitmapFormat> bitmap_format(ModuleHandle resources, std::uint32_t id);
// Every bitmap the module carries, each with its size, 8 bits with a full
// palette or 24 bits without one, bottom-up and uncompressed.
struct ExpectedBitmap {
    std::uint32_t id;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bits_per_pixel = 8;
};
void expect_bitmaps(ModuleHandle resources, std::initializer_list<ExpectedBitmap> bitmaps);
// The four corner pixels of a bitmap are pure black.
void expect_black_corners(ModuleHandle resources, std::uint32_t id);

// Calls a value callback with a variable holding `value`.
double call_value_callback(ValueCallback callback, double value);

// A variable's value and the reading a callback must return for it.
struct Reading {
    double variable;
    double shown;
};
// The callback called with the reading's variable returns its reading to the
// last bit, or not a number for not a number; a failure names `what` (such
// as "token 39 at") before the value.
void expect_reading(ValueCallback callback, const Reading& reading,
                    std::string_view what = "variable");
// True when two readings are the same double, bit for bit (so 0.0 differs
// from -0.0 and every not-a-number with the same bits matches).
bool same_reading(double a, double b);
// The same reading, or both not a number, whatever their bits.
bool same_reading_or_both_nan(double a, double b);

}  // namespace conformance

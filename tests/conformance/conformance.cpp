/*
 * Shared checks that compare a loaded gauge module with expected values. A test opens the gauge,
 * finds its import table or walks its element tree, and passes each element to the check for its
 * kind; these run the common header check first and then their own fields. Other helpers record
 * the host services a routine calls, compare mouse lists, inspect bitmap resources and run value
 * callbacks on a made-up variable. Mismatches are reported as test failures under a trace naming
 * the element, and the pointers handed out belong to the module, so the gauge must stay open while
 * they are used.
 */
#include "tests/conformance/conformance.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "host/bitmaps/resource_bitmaps.h"
#include "host/host_error.h"
#include "platform/win32.h"
#include "tests/support/deliverables.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace conformance {

// A host error becomes a test failure and a null result, so the caller has to check the pointer
// before using it. Exceptions of other types pass through.
std::unique_ptr<host::Gauge> open_gauge(std::string_view deliverable) {
    try {
        return host::Gauge::open(gauge_tests::module_path(deliverable));
    } catch (const host::Error& error) {
        ADD_FAILURE() << error.what();
        return nullptr;
    }
}

// Finds the table only in a module that is already loaded, and gives null when the module is not
// loaded or does not export it. Nothing here keeps the module loaded, so the result is valid only
// while the host holds it.
const IMPORT_TABLE* loaded_import_table(const std::string& path) {
#if defined(_WIN32)
    // This lookup adds no reference to the module, so there is nothing to release afterwards.
    HMODULE module = GetModuleHandleA(path.c_str());
    if (module == nullptr) return nullptr;
    return reinterpret_cast<const IMPORT_TABLE*>(GetProcAddress(module, "ImportTable"));
#else
    // RTLD_NOLOAD keeps this from loading a second copy or a module the host never opened. A
    // successful call still adds a reference, which the dlclose below gives back.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) return nullptr;
    const auto* table = static_cast<const IMPORT_TABLE*>(dlsym(module, "ImportTable"));
    dlclose(module);  // the host's own reference keeps it loaded
    return table;
#endif
}

// The child list is an array of pointers ended by a null. An element without an array and one
// whose array holds only the null both give an empty result.
std::vector<ELEMENT_HEADER*> children(const ELEMENT_HEADER& element) {
    std::vector<ELEMENT_HEADER*> list;
    if (element.next_element == nullptr) return list;
    for (ELEMENT_HEADER** child = element.next_element; *child != nullptr; ++child) {
        list.push_back(*child);
    }
    return list;
}

// Depth first, each parent before its children and siblings in list order: a face with children A
// and B, where A has child C, gives face, A, C, B. The face must not be null, and the recursion
// ends only because the tree has no cycles.
std::vector<ELEMENT_HEADER*> tree_in_order(ELEMENT_HEADER* face) {
    std::vector<ELEMENT_HEADER*> order{face};
    for (ELEMENT_HEADER* child : children(*face)) {
        for (ELEMENT_HEADER* element : tree_in_order(child)) order.push_back(element);
    }
    return order;
}

// Besides the expected fields this requires the ones the module must leave clear: previous
// position, previous element, failure records, auxiliary flags and the reserved word.
void expect_header(const ELEMENT_HEADER& element, const HeaderFields& expected,
                   const GAUGEHDR& gauge, std::string_view name) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(element.kind, expected.kind);
    EXPECT_EQ(element.bitmap_id, expected.bitmap_id);
    EXPECT_EQ(element.position.x, expected.position.x);
    EXPECT_EQ(element.position.y, expected.position.y);
    EXPECT_EQ(element.previous_position.x, 0);
    EXPECT_EQ(element.previous_position.y, 0);
    EXPECT_EQ(element.pivot.x, expected.pivot.x);
    EXPECT_EQ(element.pivot.y, expected.pivot.y);
    // Compares addresses: the element must point at this very gauge header, not at an equal copy.
    EXPECT_EQ(element.gauge_header, &gauge);
    EXPECT_EQ(element.previous_element, nullptr);
    EXPECT_EQ(children(element).size(), expected.children);
    // The count alone cannot tell a missing list from one holding only its end mark, so a leaf's
    // pointer is checked as well.
    if (expected.children == 0) {
        EXPECT_EQ(element.next_element, nullptr) << "a leaf has no list";
    }
    EXPECT_EQ(element.failure_records, nullptr);
    EXPECT_EQ(element.image_flags, expected.image_flags);
    EXPECT_EQ(element.aux_flags, 0u);
    EXPECT_EQ(element.reserved, 0u);
}

void expect_token(const MODULE_VAR& variable, std::uint32_t token, std::string_view name) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(variable.token, token);
}

// The face sits at the origin with a zero pivot, so only its bitmap and the number of its children
// vary between gauges.
void expect_face(const ELEMENT_HEADER& face, std::uint32_t bitmap_id, std::size_t children,
                 const GAUGEHDR& gauge) {
    expect_header(face,
                  {.kind = ELEMENT_STATIC_IMAGE_KIND,
                   .bitmap_id = bitmap_id,
                   .position = {0, 0},
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_TRANSPARENCY,
                   .children = children},
                  gauge, "face");
}

// An overlay covers the face from the same origin and is fixed: one frame, no variable and no
// callback. The luminous flag sets it apart from the icons checked by expect_frame_icon.
void expect_dial_overlay(const ELEMENT_ICON& overlay, std::uint32_t bitmap_id, std::size_t children,
                         const GAUGEHDR& gauge) {
    expect_header(overlay.header,
                  {.kind = ELEMENT_ICON_KIND,
                   .bitmap_id = bitmap_id,
                   .position = {0, 0},
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY,
                   .children = children},
                  gauge, "dial_overlay");
    // The trace set inside expect_header ended when it returned, so the name is set again for the
    // checks that follow.
    SCOPED_TRACE("dial_overlay");
    expect_token(overlay.source_var, 0, "dial_overlay");
    EXPECT_EQ(overlay.callback, nullptr);
    EXPECT_EQ(overlay.reserved, 0u);
    EXPECT_EQ(overlay.frame_count, 1u);
}

// Unlike a dial overlay, such an icon must have a callback, while its variable's token stays 0.
// Only the callback's presence is checked here, not what it returns.
void expect_frame_icon(const ELEMENT_ICON& icon, const FrameIconFields& expected,
                       const GAUGEHDR& gauge, std::string_view name) {
    expect_header(icon.header,
                  {.kind = ELEMENT_ICON_KIND,
                   .bitmap_id = expected.bitmap_id,
                   .position = expected.position,
                   .pivot = {0, 0},
                   .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
                   .children = expected.children},
                  gauge, name);
    SCOPED_TRACE(std::string(name));
    expect_token(icon.source_var, 0, name);
    EXPECT_NE(icon.callback, nullptr);
    EXPECT_EQ(icon.reserved, 0u);
    EXPECT_EQ(icon.frame_count, expected.frame_count);
}

void expect_table(const ELEMENT_NEEDLE& needle, const std::vector<Row>& rows,
                  std::string_view name) {
    SCOPED_TRACE(std::string(name));
    // The count is asserted before the loop so that a shorter table is never read past its end. A
    // failed assertion leaves this function only; the caller carries on.
    ASSERT_EQ(needle.row_count, rows.size());
    ASSERT_NE(needle.nonlinearity_table, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NONLINEARITY& actual = needle.nonlinearity_table[i];
        EXPECT_EQ(actual.face_point.x, rows[i].face_point.x) << "row " << i + 1;
        EXPECT_EQ(actual.face_point.y, rows[i].face_point.y) << "row " << i + 1;
        // Exact comparison is meant: the values are constants in the module, not results of
        // arithmetic done here.
        EXPECT_EQ(actual.value, rows[i].value) << "row " << i + 1;
        EXPECT_EQ(actual.degrees, 0.0) << "row " << i + 1;
    }
}

void expect_needle(const ELEMENT_NEEDLE& needle, const NeedleFields& expected,
                   const GAUGEHDR& gauge, std::string_view name) {
    expect_header(needle.header,
                  {.kind = ELEMENT_NEEDLE_KIND,
                   .bitmap_id = expected.bitmap_id,
                   .position = expected.position,
                   .pivot = expected.pivot,
                   .image_flags = expected.image_flags,
                   .children = expected.children},
                  gauge, name);
    SCOPED_TRACE(std::string(name));
    expect_token(needle.source_var, expected.token, name);
    // Compares presence only, so a needle that gains or loses a callback fails whichever way round
    // it is.
    EXPECT_EQ(needle.callback != nullptr, expected.callback)
        << (expected.callback ? "expected a value callback"
                              : "expected no callback: the variable is shown unchanged");
    EXPECT_EQ(needle.reserved[0], 0u);
    EXPECT_EQ(needle.reserved[1], 0u);
    EXPECT_EQ(needle.reserved[2], 0u);
    EXPECT_EQ(needle.needle_tip.x, expected.needle_tip.x);
    EXPECT_EQ(needle.needle_tip.y, expected.needle_tip.y);
    EXPECT_EQ(needle.max_degrees_per_second, expected.max_degrees_per_second);
    expect_table(needle, expected.rows, name);
}

// The service log is shared, so it is cleared first to drop calls made earlier, and again
// afterwards so that these do not leak into a later check. The calls are copied out before the
// second clearing.
std::vector<host::ServiceCall> calls_of(const std::function<void()>& routine) {
    host::service_log().clear();
    routine();
    std::vector<host::ServiceCall> calls = host::service_log().calls();
    host::service_log().clear();
    return calls;
}

// Keeps order and repeats, so a test can compare the exact sequence of services without their
// arguments.
std::vector<host::Service> services_of(const std::vector<host::ServiceCall>& calls) {
    std::vector<host::Service> services;
    for (const host::ServiceCall& call : calls) services.push_back(call.service);
    return services;
}

// The callback is checked for presence only, and the event and callback data must be clear in
// every entry. The number serves only to label a failure.
void expect_mouse_rect(const MOUSERECT& entry, const MOUSERECT& expected, bool callback,
                       std::size_t number) {
    SCOPED_TRACE("mouse entry " + std::to_string(number));
    EXPECT_EQ(entry.type, expected.type);
    EXPECT_EQ(entry.x, expected.x);
    EXPECT_EQ(entry.y, expected.y);
    EXPECT_EQ(entry.width, expected.width);
    EXPECT_EQ(entry.height, expected.height);
    EXPECT_EQ(entry.cursor, expected.cursor);
    EXPECT_EQ(entry.help_id, expected.help_id);
    EXPECT_EQ(entry.mouse_flags, expected.mouse_flags);
    EXPECT_EQ(entry.event_id, 0u);
    EXPECT_EQ(entry.callback != nullptr, callback);
    EXPECT_EQ(entry.callback_data, nullptr);
}

// Expects exactly a parent area with the help id, its end and the end of the list. The three
// entries are read by position, so the list must hold at least three.
void expect_tooltip_only(const MOUSERECT* list, std::uint32_t help_id) {
    ASSERT_NE(list, nullptr);
    expect_mouse_rect(
        list[0], {.type = MOUSE_RECT_PARENT, .cursor = CURSOR_NONE, .help_id = help_id}, false, 1);
    expect_mouse_rect(list[1], {.type = MOUSE_RECT_END_PARENT, .cursor = CURSOR_NONE}, false, 2);
    expect_mouse_rect(list[2], {.type = MOUSE_RECT_EOL, .cursor = CURSOR_NONE}, false, 3);
}

namespace {

// Copies the bytes out because a field in a resource need not be aligned for its type. T must be
// trivially copyable, and the caller must make sure the field lies inside the resource.
template <typename T>
T read_field(const unsigned char* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

// Offsets in a BITMAPINFOHEADER.
constexpr std::size_t kInfoHeaderSize = 40;
// A bitmap resource has no 14-byte file header, so these offsets count from the start of the
// resource: the width is at 4 here but at 18 in a bitmap file.
constexpr std::size_t kWidthAt = 4;
constexpr std::size_t kHeightAt = 8;
constexpr std::size_t kBitsAt = 14;
constexpr std::size_t kCompressionAt = 16;
constexpr std::size_t kColoursUsedAt = 32;
constexpr std::uint32_t kPaletteEntrySize = 4;
constexpr std::uint32_t kUncompressed = 0;

}  // namespace

// Reads the header fields as stored, without decoding pixels. The size check covers every read
// below, the last of which ends at byte 36 of 40. A missing, short or unreadable resource gives no
// value.
std::optional<BitmapFormat> bitmap_format(ModuleHandle resources, std::uint32_t id) {
    auto module = static_cast<HMODULE>(resources);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (found == nullptr || SizeofResource(module, found) < kInfoHeaderSize) return std::nullopt;
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    if (bytes == nullptr) return std::nullopt;
    return BitmapFormat{
        .resource_size = SizeofResource(module, found),
        .width = read_field<std::int32_t>(bytes, kWidthAt),
        .height = read_field<std::int32_t>(bytes, kHeightAt),
        .bits_per_pixel = read_field<std::uint16_t>(bytes, kBitsAt),
        .compression = read_field<std::uint32_t>(bytes, kCompressionAt),
        .colours_used = read_field<std::uint32_t>(bytes, kColoursUsedAt),
    };
}

void expect_bitmaps(ModuleHandle resources, std::initializer_list<ExpectedBitmap> bitmaps) {
    for (const ExpectedBitmap& expected : bitmaps) {
        SCOPED_TRACE("bitmap " + std::to_string(expected.id));
        const std::optional<BitmapFormat> format = bitmap_format(resources, expected.id);
        // Leaves the whole function, so bitmaps listed after a missing one are not checked.
        ASSERT_TRUE(format.has_value()) << "not among the module's resources";
        EXPECT_EQ(format->width, expected.width);
        EXPECT_EQ(format->height, expected.height) << "a positive height is stored bottom-up";
        EXPECT_EQ(format->bits_per_pixel, expected.bits_per_pixel);
        EXPECT_EQ(format->compression, kUncompressed);
        // A full palette before 8-bit pixels, none before 24-bit ones; rows
        // padded to whole 32-bit words, and nothing after the last.
        const std::uint32_t palette_entries = expected.bits_per_pixel == 8 ? 256 : 0;
        EXPECT_EQ(format->colours_used, palette_entries);
        // Rounds the row's bits up to whole 32-bit words: 29 pixels at 24 bits are 696 bits, (696
        // + 31) / 32 = 22 words, 88 bytes.
        const std::uint32_t row_bytes = (expected.width * expected.bits_per_pixel + 31) / 32 * 4;
        // Equality also rules out trailing bytes. A 5 x 3 picture at 8 bits takes 40 + 1024 + 8 *
        // 3 = 1088.
        EXPECT_EQ(format->resource_size, kInfoHeaderSize + kPaletteEntrySize * palette_entries +
                                             row_bytes * expected.height);
        std::string error;
        // The header can be right and the picture still unusable to the host, so its own loader
        // has to accept it too.
        EXPECT_TRUE(host::load_resource_bitmap(resources, expected.id, &error).has_value())
            << error;
    }
}

// Looks at the decoded picture, so the same check serves palette and 24-bit bitmaps. Every corner
// must be exactly (0, 0, 0); a near-black one fails.
void expect_black_corners(ModuleHandle resources, std::uint32_t id) {
    SCOPED_TRACE("bitmap " + std::to_string(id));
    std::string error;
    const std::optional<host::Bitmap> bitmap = host::load_resource_bitmap(resources, id, &error);
    ASSERT_TRUE(bitmap.has_value()) << error;
    const host::Rgb black{0, 0, 0};
    const int right = bitmap->width - 1;
    const int bottom = bitmap->height - 1;
    EXPECT_EQ(bitmap->at(0, 0), black) << "top left";
    EXPECT_EQ(bitmap->at(right, 0), black) << "top right";
    EXPECT_EQ(bitmap->at(0, bottom), black) << "bottom left";
    EXPECT_EQ(bitmap->at(right, bottom), black) << "bottom right";
}

// Only the value is filled in and the rest of the variable is value-initialised, so this suits
// callbacks that work from the value alone.
double call_value_callback(ValueCallback callback, double value) {
    MODULE_VAR variable{};
    variable.value = value;
    return callback(&variable);
}

// The result must match to the last bit, with no tolerance, except that any NaN satisfies an
// expected NaN.
void expect_reading(ValueCallback callback, const Reading& reading, std::string_view what) {
    const double shown = call_value_callback(callback, reading.variable);
    EXPECT_TRUE(same_reading_or_both_nan(shown, reading.shown))
        << what << " " << reading.variable << " showed " << shown << ", not " << reading.shown;
}

// Compares bit patterns, which is stricter than ==: 0.0 and -0.0 differ, while a NaN equals
// another with the same bits.
bool same_reading(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Two NaNs may differ in sign or payload and still count as the same reading; a NaN against a
// number does not.
bool same_reading_or_both_nan(double a, double b) {
    return same_reading(a, b) || (std::isnan(a) && std::isnan(b));
}

}  // namespace conformance

// Binary interface between the panel host and a gauge module.
//
// Every record a module hands the host is declared here, with the widths and
// offsets both sides rely on. The records use the natural alignment of the
// target; the offsets below are asserted at compile time on the 32-bit
// Windows build, where they are part of the product. On 64-bit builds the same
// declarations hold with 8-byte pointers.
#pragma once

#include <cstddef>
#include <cstdint>

// The calling convention of every routine, callback and panel service.
#if defined(_WIN32) && defined(__i386__)
#define GAUGE_CALL __stdcall
#else
#define GAUGE_CALL
#endif

// Opaque handle under which the host loaded the module; finds its resources.
using ModuleHandle = void*;

struct GAUGEHDR;
struct ELEMENT_HEADER;
struct MODULE_VAR;
struct MOUSERECT;

// Identifiers and constants of the interface.
inline constexpr std::uint32_t kModuleId = 0x13;
inline constexpr std::uint32_t kServicesImportId = 0x0F;
inline constexpr std::uint32_t kGaugeHeaderVersion = 610;

enum ElementKind : std::uint32_t {
    ELEMENT_STATIC_IMAGE_KIND = 0,
    ELEMENT_NEEDLE_KIND = 1,
    ELEMENT_ICON_KIND = 4,
    ELEMENT_SPRITE_KIND = 6,
};

enum ImageFlags : std::uint32_t {
    IMAGE_USE_TRANSPARENCY = 0x1,
    IMAGE_USE_ERASE = 0x2,
    IMAGE_USE_LUMINOUS = 0x4000,
};

enum MouseRectType : std::uint32_t {
    MOUSE_RECT_EOL = 0,
    MOUSE_RECT_PARENT = 1,
    MOUSE_RECT_CHILD = 2,
    MOUSE_RECT_END_PARENT = 3,
};

inline constexpr std::int32_t CURSOR_NONE = -1;
inline constexpr std::int32_t CURSOR_HAND = 5;
inline constexpr std::uint32_t MOUSE_LEFTSINGLE = 0x20000000;

// Function types, each with the interface's calling convention.
using ModuleRoutine = void(GAUGE_CALL*)();
using QueryRoutine = void(GAUGE_CALL*)();
using InstallRoutine = void(GAUGE_CALL*)(ModuleHandle resources);
using PlainRoutine = void(GAUGE_CALL*)();
using GenerateRoutine = void(GAUGE_CALL*)(std::uint32_t phase);
using ValueCallback = double(GAUGE_CALL*)(MODULE_VAR* variable);

struct PIXPOINT {
    std::int32_t x;
    std::int32_t y;
};
using MouseCallback = std::int32_t(GAUGE_CALL*)(PIXPOINT* point, std::uint32_t mouse_flags);

// The panel services table: twelve entries, in this order.
using ElementService = std::uint32_t(GAUGE_CALL*)(ELEMENT_HEADER* face);
using ElementInstallService = std::uint32_t(GAUGE_CALL*)(ELEMENT_HEADER* face,
                                                         ModuleHandle resources);
using ElementGenerateService = std::uint32_t(GAUGE_CALL*)(ELEMENT_HEADER* face,
                                                          std::uint32_t phase);
using MouseInstallService = std::uint32_t(GAUGE_CALL*)(MOUSERECT* list, GAUGEHDR* gauge,
                                                       std::int32_t* face_size);
using MouseService = std::uint32_t(GAUGE_CALL*)(MOUSERECT* list, GAUGEHDR* gauge);
using VariableService = std::uint32_t(GAUGE_CALL*)(MODULE_VAR* variable);

struct PANEL_SERVICES {
    ElementService element_list_query;
    ElementInstallService element_list_install;
    ElementService element_list_initialize;
    ElementService element_list_update;
    ElementGenerateService element_list_generate;
    ElementService element_list_plot;
    ElementService element_list_kill;
    MouseInstallService mouse_list_install;
    MouseService mouse_list_register;
    MouseService mouse_list_unregister;
    VariableService initialize_var;
    VariableService lookup_var;
};

struct IMPORT_ENTRY {
    std::uint32_t id;
    PANEL_SERVICES* pointer;
};

struct IMPORT_TABLE {
    IMPORT_ENTRY services;  // id kServicesImportId; the host stores its table here
    IMPORT_ENTRY end;       // (0, null)
};

struct GAUGEHDR {
    std::uint32_t version;
    const char* gauge_name;
    ELEMENT_HEADER** element_list;  // the head-element variable, which points at the face
    QueryRoutine query_routine;
    InstallRoutine install_routine;
    PlainRoutine initialize_routine;
    PlainRoutine update_routine;
    GenerateRoutine generate_routine;
    PlainRoutine draw_routine;
    PlainRoutine kill_routine;
    std::uint32_t reserved;
    std::uint32_t default_size_mm;
};

struct LINKAGE {
    std::uint32_t module_id;
    ModuleRoutine module_init;
    ModuleRoutine module_deinit;
    std::uint32_t reserved[3];
    GAUGEHDR* gauge_headers[2];  // one header, then null
};

struct ELEMENT_HEADER {
    std::uint32_t kind;
    std::uint32_t bitmap_id;
    PIXPOINT position;
    PIXPOINT previous_position;
    PIXPOINT pivot;
    GAUGEHDR* gauge_header;
    ELEMENT_HEADER* previous_element;
    ELEMENT_HEADER** next_element;  // null-terminated list of children, or null
    void* failure_records;
    std::uint32_t image_flags;
    std::uint32_t aux_flags;
    std::uint32_t reserved;
};

struct MODULE_VAR {
    std::uint32_t token;
    void* variable;
    std::uint32_t variable_type;
    double value;
    double previous_value;
};

struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header;
    void* image;  // set by element_list_install to the host's image record
};

// The host's image record a face's image field points at once installed:
// its 32-bit words 1 and 2 are the face bitmap's width and height in pixels;
// word 0 is the host's own (the bitmap's id).
struct FACE_IMAGE_RECORD {
    std::uint32_t bitmap_id;
    std::int32_t width;
    std::int32_t height;
};

struct ELEMENT_ICON {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    ValueCallback callback;
    std::uint32_t reserved;
    std::uint32_t frame_count;
};

struct NONLINEARITY {
    PIXPOINT face_point;
    double value;
    double degrees;  // the host's
};

struct ELEMENT_NEEDLE {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    ValueCallback callback;
    std::uint32_t reserved[3];
    PIXPOINT needle_tip;
    NONLINEARITY* nonlinearity_table;
    std::uint32_t row_count;
    std::uint32_t max_degrees_per_second;
};

struct ELEMENT_SPRITE {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    ValueCallback callback_x;
    double scale_x;
    MODULE_VAR source_var_y;
    ValueCallback callback_y;
    double scale_y;
    MODULE_VAR source_var_rotation;
    ValueCallback callback_rotation;
    double scale_rotation;
    float texture_scale_x;
    float texture_scale_y;
    std::int32_t pair[2];
};

struct MOUSERECT {
    std::uint32_t type;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t cursor;
    std::uint32_t help_id;
    std::uint32_t mouse_flags;
    std::uint32_t event_id;
    MouseCallback callback;
    void* callback_data;
};

// The product's layout, asserted where it is the product: the 32-bit Windows build.
#if defined(_WIN32) && defined(__i386__)
#define ABI_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record)
static_assert(sizeof(LINKAGE) == 32);
ABI_AT(LINKAGE, module_init, 4);
ABI_AT(LINKAGE, module_deinit, 8);
ABI_AT(LINKAGE, reserved, 12);
ABI_AT(LINKAGE, gauge_headers, 24);

static_assert(sizeof(IMPORT_TABLE) == 16);
ABI_AT(IMPORT_TABLE, services.pointer, 4);
ABI_AT(IMPORT_TABLE, end, 8);

static_assert(sizeof(PANEL_SERVICES) == 48);
ABI_AT(PANEL_SERVICES, element_list_install, 4);
ABI_AT(PANEL_SERVICES, element_list_kill, 24);
ABI_AT(PANEL_SERVICES, mouse_list_install, 28);
ABI_AT(PANEL_SERVICES, lookup_var, 44);

static_assert(sizeof(GAUGEHDR) == 48);
ABI_AT(GAUGEHDR, gauge_name, 4);
ABI_AT(GAUGEHDR, element_list, 8);
ABI_AT(GAUGEHDR, query_routine, 12);
ABI_AT(GAUGEHDR, install_routine, 16);
ABI_AT(GAUGEHDR, initialize_routine, 20);
ABI_AT(GAUGEHDR, update_routine, 24);
ABI_AT(GAUGEHDR, generate_routine, 28);
ABI_AT(GAUGEHDR, draw_routine, 32);
ABI_AT(GAUGEHDR, kill_routine, 36);
ABI_AT(GAUGEHDR, reserved, 40);
ABI_AT(GAUGEHDR, default_size_mm, 44);

static_assert(sizeof(ELEMENT_HEADER) == 60);
ABI_AT(ELEMENT_HEADER, bitmap_id, 4);
ABI_AT(ELEMENT_HEADER, position, 8);
ABI_AT(ELEMENT_HEADER, previous_position, 16);
ABI_AT(ELEMENT_HEADER, pivot, 24);
ABI_AT(ELEMENT_HEADER, gauge_header, 32);
ABI_AT(ELEMENT_HEADER, previous_element, 36);
ABI_AT(ELEMENT_HEADER, next_element, 40);
ABI_AT(ELEMENT_HEADER, failure_records, 44);
ABI_AT(ELEMENT_HEADER, image_flags, 48);
ABI_AT(ELEMENT_HEADER, aux_flags, 52);
ABI_AT(ELEMENT_HEADER, reserved, 56);

static_assert(sizeof(MODULE_VAR) == 32 && alignof(MODULE_VAR) == 8);
ABI_AT(MODULE_VAR, variable, 4);
ABI_AT(MODULE_VAR, variable_type, 8);
ABI_AT(MODULE_VAR, value, 16);
ABI_AT(MODULE_VAR, previous_value, 24);

static_assert(sizeof(ELEMENT_STATIC_IMAGE) == 64);
ABI_AT(ELEMENT_STATIC_IMAGE, image, 60);

static_assert(sizeof(FACE_IMAGE_RECORD) == 12);
ABI_AT(FACE_IMAGE_RECORD, width, 4);
ABI_AT(FACE_IMAGE_RECORD, height, 8);

static_assert(sizeof(ELEMENT_ICON) == 112);
ABI_AT(ELEMENT_ICON, source_var, 64);
ABI_AT(ELEMENT_ICON, callback, 96);
ABI_AT(ELEMENT_ICON, reserved, 100);
ABI_AT(ELEMENT_ICON, frame_count, 104);

static_assert(sizeof(NONLINEARITY) == 24);
ABI_AT(NONLINEARITY, value, 8);
ABI_AT(NONLINEARITY, degrees, 16);

static_assert(sizeof(ELEMENT_NEEDLE) == 136);
ABI_AT(ELEMENT_NEEDLE, source_var, 64);
ABI_AT(ELEMENT_NEEDLE, callback, 96);
ABI_AT(ELEMENT_NEEDLE, reserved, 100);
ABI_AT(ELEMENT_NEEDLE, needle_tip, 112);
ABI_AT(ELEMENT_NEEDLE, nonlinearity_table, 120);
ABI_AT(ELEMENT_NEEDLE, row_count, 124);
ABI_AT(ELEMENT_NEEDLE, max_degrees_per_second, 128);

static_assert(sizeof(ELEMENT_SPRITE) == 224);
ABI_AT(ELEMENT_SPRITE, source_var_x, 64);
ABI_AT(ELEMENT_SPRITE, callback_x, 96);
ABI_AT(ELEMENT_SPRITE, scale_x, 104);
ABI_AT(ELEMENT_SPRITE, source_var_y, 112);
ABI_AT(ELEMENT_SPRITE, callback_y, 144);
ABI_AT(ELEMENT_SPRITE, scale_y, 152);
ABI_AT(ELEMENT_SPRITE, source_var_rotation, 160);
ABI_AT(ELEMENT_SPRITE, callback_rotation, 192);
ABI_AT(ELEMENT_SPRITE, scale_rotation, 200);
ABI_AT(ELEMENT_SPRITE, texture_scale_x, 208);
ABI_AT(ELEMENT_SPRITE, texture_scale_y, 212);
ABI_AT(ELEMENT_SPRITE, pair, 216);

static_assert(sizeof(MOUSERECT) == 44);
ABI_AT(MOUSERECT, x, 4);
ABI_AT(MOUSERECT, y, 8);
ABI_AT(MOUSERECT, width, 12);
ABI_AT(MOUSERECT, height, 16);
ABI_AT(MOUSERECT, cursor, 20);
ABI_AT(MOUSERECT, help_id, 24);
ABI_AT(MOUSERECT, mouse_flags, 28);
ABI_AT(MOUSERECT, event_id, 32);
ABI_AT(MOUSERECT, callback, 36);
ABI_AT(MOUSERECT, callback_data, 40);
#undef ABI_AT
#endif

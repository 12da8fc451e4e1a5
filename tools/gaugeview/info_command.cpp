// gaugeview info MODULE: the gauge's name and sizes, its element tree with
// kinds, bitmaps, tokens and tables, the variables it binds and its mouse
// areas as its proof sheet lists them: boxes, cursors, what a click does,
// tooltips.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "host/gauge/element_tree.h"
#include "host/gauge/service_log.h"
#include "host/variables/variable_catalogue.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/program_files.h"
#include "tools/gaugeview/settings.h"
#include "tools/sheets/area_map.h"

namespace gaugeview {
namespace {

struct InfoOptions {
    std::string module;
    std::string module_folder = program_files().module_folder;
};

// Sixteen characters are ample: "0x", at most eight digits for 32 bits, and the terminator make
// eleven.
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string point(PIXPOINT p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// %g keeps six significant digits and drops trailing zeros: 0.50 prints as 0.5, and 1234567 as
// 1.23457e+06.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The raw value comes first, so bits without a name here still show; the names follow in brackets
// only when at least one of the three is set.
std::string flags(std::uint32_t image_flags) {
    std::string names;
    const auto add = [&](std::uint32_t flag, const char* name) {
        if ((image_flags & flag) == 0) return;
        names += names.empty() ? "" : ", ";
        names += name;
    };
    add(IMAGE_USE_TRANSPARENCY, "transparent");
    add(IMAGE_USE_ERASE, "erase");
    add(IMAGE_USE_LUMINOUS, "luminous");
    return hex(image_flags) + (names.empty() ? "" : " (" + names + ")");
}

std::string token(const MODULE_VAR& variable) {
    // Token 0 stands for a variable not bound to one. A token the catalogue does not know is
    // printed as its bare number, without name and unit.
    if (variable.token == 0) return "no token";
    const host::VariableInfo* info = host::find_variable(variable.token);
    return "token " + std::to_string(variable.token) +
           (info != nullptr ? std::string(" ") + info->name + " [" + info->unit + "]" : "");
}

// Prints an element, then its children one level deeper, depth first. Depth 0 is indented by two
// spaces with its details at four, and a child at depth 1 starts at four.
void print_element(const ELEMENT_HEADER& element, int depth,
                   std::set<const ELEMENT_HEADER*>& seen) {
    // An element reached by a second path is printed only the first time, which also ends the
    // recursion should the tree lead back to itself.
    if (!seen.insert(&element).second) return;
    const std::string indent(2 * depth + 2, ' ');
    std::printf("%s%s, bitmap %u at %s, flags %s\n", indent.c_str(),
                host::kind_name(element.kind).c_str(), element.bitmap_id,
                point(element.position).c_str(), flags(element.image_flags).c_str());
    const std::string more = indent + "  ";
    switch (element.kind) {
        case ELEMENT_ICON_KIND: {
            // The kind tells which larger structure this header begins, so each cast is valid only
            // inside its own case.
            const auto& icon = reinterpret_cast<const ELEMENT_ICON&>(element);
            std::printf("%s%u frame(s), %s, %s\n", more.c_str(), icon.frame_count,
                        token(icon.source_var).c_str(),
                        icon.callback != nullptr ? "value callback" : "no callback");
            break;
        }
        case ELEMENT_NEEDLE_KIND: {
            const auto& needle = reinterpret_cast<const ELEMENT_NEEDLE&>(element);
            std::printf("%spivot %s, tip %s, %s, %s, speed %u deg/s\n", more.c_str(),
                        point(element.pivot).c_str(), point(needle.needle_tip).c_str(),
                        token(needle.source_var).c_str(),
                        needle.callback != nullptr ? "value callback" : "no callback",
                        needle.max_degrees_per_second);
            std::printf("%stable:", more.c_str());
            // A null table ends the loop at once, whatever row_count says, leaving "table:" with
            // nothing after it. A row of value 10 at face point 35, 80 prints as " 10 (35, 80);".
            for (std::uint32_t i = 0; i < needle.row_count && needle.nonlinearity_table; ++i) {
                const NONLINEARITY& row = needle.nonlinearity_table[i];
                std::printf(" %s %s;", number(row.value).c_str(), point(row.face_point).c_str());
            }
            std::printf("\n");
            break;
        }
        case ELEMENT_SPRITE_KIND: {
            const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE&>(element);
            // The window disc is taken as the third bitmap after the element's own: an element
            // with bitmap 100 shows disc 103.
            std::printf("%spivot %s, window disc bitmap %u\n", more.c_str(),
                        point(element.pivot).c_str(), element.bitmap_id + 3);
            std::printf("%sx: %s, scale %s; y: %s, scale %s\n", more.c_str(),
                        token(sprite.source_var_x).c_str(), number(sprite.scale_x).c_str(),
                        token(sprite.source_var_y).c_str(), number(sprite.scale_y).c_str());
            std::printf("%srotation: %s, scale %s; texture scale %s x %s; pair %d, %d\n",
                        more.c_str(), token(sprite.source_var_rotation).c_str(),
                        number(sprite.scale_rotation).c_str(),
                        number(sprite.texture_scale_x).c_str(),
                        number(sprite.texture_scale_y).c_str(), sprite.pair[0], sprite.pair[1]);
            break;
        }
        // Other kinds have just the common line above, but their children are still visited below.
        default:
            break;
    }
    if (element.next_element == nullptr) return;
    // The child list ends at a null pointer; kMaxElements bounds the walk for a list that lacks
    // one.
    for (std::size_t i = 0; i < host::kMaxElements && element.next_element[i] != nullptr; ++i) {
        print_element(*element.next_element[i], depth + 1, seen);
    }
}

// Numbered as on the proof sheet, described as its legend describes them.
void print_mouse_areas(const std::vector<sheets::MouseAreaRow>& areas, bool has_list) {
    // No list at all is told apart from a list without areas, which prints the heading below and
    // no rows.
    if (!has_list) {
        std::printf("Mouse: no mouse list (no tooltip, no click)\n");
        return;
    }
    std::printf(
        "Mouse areas, as numbered on the proof sheet (box: (x, y) width x height in face "
        "pixels; what a click does, seen on the gauge loaded afresh):\n");
    for (const sheets::MouseAreaRow& area : areas) {
        std::printf("  %d  %s", area.number, sheets::area_legend(area).c_str());
        if (area.help_id != 0) std::printf(" (help %s)", hex(area.help_id).c_str());
        std::printf("\n");
    }
}

void run_info(const InfoOptions& options) {
    apply_settings({});
    const std::string path = native_module_path(options.module, options.module_folder);
    // Each click made on the module loaded afresh, before it is opened here.
    const std::vector<sheets::MouseAreaRow> areas = sheets::mouse_areas(path);
    auto gauge = host::Gauge::open(path);
    // Cleared after opening and before install(), so the variables listed further down are those
    // bound while this gauge installs and initializes, not ones logged earlier.
    host::service_log().clear();
    gauge->install();
    gauge->initialize();

    const host::Size face = gauge->face_size();
    std::printf("Gauge \"%s\" in %s\n", gauge->name().c_str(), gauge->module().path().c_str());
    std::printf("Default size: %u mm\n", gauge->header().default_size_mm);
    std::printf("Face: %d x %d pixels (bitmap %u)\n", face.width, face.height,
                gauge->face()->bitmap_id);
    std::printf("Elements, in drawing order:\n");
    std::set<const ELEMENT_HEADER*> seen;
    print_element(*gauge->face(), 0, seen);

    std::string bound;
    for (const host::ServiceCall& call : host::service_log().calls()) {
        // The subject is an untyped pointer, and it is read as a MODULE_VAR only for this service.
        // The gauge is still open here, so variables living in its module can be read. A variable
        // initialized twice is listed twice, as nothing removes repeats.
        if (call.service != host::Service::initialize_var) continue;
        bound += "  " + token(*static_cast<const MODULE_VAR*>(call.subject)) + "\n";
    }
    // With nothing bound, " none" completes the heading on its own line; otherwise each variable
    // follows on a line of its own.
    std::printf("Standalone variables:%s\n%s", bound.empty() ? " none" : "", bound.c_str());
    print_mouse_areas(areas, gauge->mouse_list() != nullptr);
    for (const std::string& problem : gauge->problems())
        warn(gauge->module().path() + ": " + problem);
}

}  // namespace

Runner add_info_command(CLI::App& app) {
    // CLI11 keeps references to these members and fills them during parsing, after this function
    // has returned, so the options are shared with the runner, which keeps them alive.
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "Describe a gauge module");
    command
        ->add_option("module", options->module,
                     "The module: a path, or a deliverable name such as deicer_pressure "
                     "(gaugeview list names them)")
        ->type_name("MODULE")
        ->required();
    command
        ->add_option("--modules", options->module_folder, "Where deliverable names are looked up")
        ->type_name("FOLDER");
    return [command, options] {
        // A CLI11 command converts to true once it was given on the line, so this runner can be
        // called along with the others and does nothing for another command.
        if (*command) run_info(*options);
    };
}

}  // namespace gaugeview

/*
 * Finds the folder of the running program, picks one of two layouts relative to it and keeps the
 * resulting folders for the rest of the run. The functions for the twin panel and the FlightGear
 * files join fixed names to the stored example folder, so they follow whichever layout was picked.
 */
#include "tools/gaugeview/program_files.h"

#include <filesystem>
#include <system_error>

namespace gaugeview {
namespace {

namespace fs = std::filesystem;

// The layouts, from the folder holding the program's file.
struct Layout {
    const char* modules;
    const char* examples;
};
constexpr Layout kInstalled = {.modules = "../lib/gaugeview",
                               .examples = "../share/gaugeview/examples"};
constexpr Layout kBuildTree = {.modules = "../../gauges",
                               .examples = "../../share/gaugeview/examples"};
constexpr const char* kTwinPanel = "twin_panel/panel.cfg";
constexpr const char* kFlightGearProtocol = "flightgear/Protocol/twin_panel.xml";
constexpr const char* kFlightGearMapping = "flightgear/twin_panel.map";

// The folder of the program's own file; the working folder if the system
// cannot say.
fs::path program_folder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // If the working folder cannot be found either, the path is empty and the layouts become
    // relative paths.
    if (error || self.empty()) return fs::current_path(error);
    return self.parent_path();
}

std::string under(const fs::path& folder, const char* relative) {
    // The dots are resolved on the text alone, without looking at the disk: /opt/bin with
    // ../lib/gaugeview gives /opt/lib/gaugeview.
    return (folder / relative).lexically_normal().string();
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

const ProgramFiles& program_files() {
    // The first call runs the lambda and later calls return the same object. If neither modules
    // folder exists, the installed layout is used, so the paths may name nothing on disk.
    static const ProgramFiles files = [] {
        const fs::path folder = program_folder();
        // An installation unless the build tree's layout is there instead.
        const Layout& layout = !is_folder(under(folder, kInstalled.modules)) &&
                                       is_folder(under(folder, kBuildTree.modules))
                                   ? kBuildTree
                                   : kInstalled;
        return ProgramFiles{.module_folder = under(folder, layout.modules),
                            .example_folder = under(folder, layout.examples)};
    }();
    return files;
}

std::string twin_panel_config() {
    return (fs::path(program_files().example_folder) / kTwinPanel).string();
}

std::string flightgear_protocol() {
    return (fs::path(program_files().example_folder) / kFlightGearProtocol).string();
}

std::string flightgear_mapping() {
    return (fs::path(program_files().example_folder) / kFlightGearMapping).string();
}

}  // namespace gaugeview

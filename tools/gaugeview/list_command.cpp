// gaugeview list [--modules DIR]: the modules in the folder, each with the
// gauge it holds, or why it cannot be used.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/gauge/gauge.h"
#include "host/host_error.h"
#include "host/loading/module_folder.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/program_files.h"

namespace gaugeview {
namespace {

struct ListOptions {
    std::string module_folder = program_files().module_folder;
};

void run_list(const ListOptions& options) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(options.module_folder, error)) {
        throw host::Error(options.module_folder + ": no such directory");
    }
    std::vector<fs::path> modules;
    for (const fs::directory_entry& entry : fs::directory_iterator(options.module_folder, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == host::module_suffix()) {
            modules.push_back(entry.path());
        }
    }
    if (error) throw host::Error(options.module_folder + ": cannot be read: " + error.message());
    if (modules.empty()) {
        throw host::Error(options.module_folder + ": no modules (" + host::module_suffix() +
                          " files) in it");
    }
    std::sort(modules.begin(), modules.end());
    std::printf("Modules in %s:\n", options.module_folder.c_str());
    for (const fs::path& module : modules) {
        std::string holds;
        try {
            holds = "\"" + host::Gauge::open(module.string())->name() + "\"";
        } catch (const host::Error& problem) {
            holds = std::string("cannot be used: ") + problem.what();
        }
        std::printf("  %-20s %s\n", module.stem().c_str(), holds.c_str());
    }
}

}  // namespace

Runner add_list_command(CLI::App& app) {
    auto options = std::make_shared<ListOptions>();
    CLI::App* command =
        app.add_subcommand("list", "Name the modules in the folder of built modules");
    command->add_option("--modules", options->module_folder, "The folder to look in instead")
        ->type_name("FOLDER");
    return [command, options] {
        if (*command) run_list(*options);
    };
}

}  // namespace gaugeview

// gaugeview list [--modules DIR]: the modules in the folder, each with the
// gauge it holds, or why it cannot be used.
// gaugeview list --scenarios [--panel PANEL.cfg]...: the example scenarios,
// each with the panels it fits (examples/*/panel.cfg unless named): those
// it reads against, every click landing on a gauge the panel has.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "host/gauge/gauge.h"
#include "host/host_error.h"
#include "host/loading/module_folder.h"
#include "host/panels/panel.h"
#include "tools/gaugeview/commands.h"
#include "tools/run/example_scenarios.h"
#include "tools/run/panel_facts.h"
#include "tools/run/panel_opening.h"
#include "tools/gaugeview/program_files.h"

namespace gaugeview {
namespace {

// The folder default is worked out when the options object is made, before the command line is
// parsed, so --modules simply overwrites it. An empty panels list is what makes list_scenarios
// fall back to the example panels.
struct ListOptions {
    std::string module_folder = program_files().module_folder;
    bool scenarios = false;
    std::vector<std::string> panels;  // for the scenarios; none: the example panels
};

namespace fs = std::filesystem;

// The example panels: each folder beside the twin-engine panel's that holds a panel.cfg.
std::vector<std::string> example_panels() {
    std::vector<std::string> panels;
    std::error_code error;
    const fs::path examples = program_files().example_folder;
    // With the error code passed in, an examples folder that cannot be opened gives a loop with no
    // turns instead of an exception here. Each entry's panel.cfg is then tested for itself, so a
    // folder without one, such as scenarios, drops out.
    for (const fs::directory_entry& entry : fs::directory_iterator(examples, error)) {
        const fs::path config = entry.path() / "panel.cfg";
        if (fs::is_regular_file(config, error)) panels.push_back(config.string());
    }
    // A directory is read in no particular order, so sorting keeps the printed order the same from
    // run to run.
    std::sort(panels.begin(), panels.end());
    return panels;
}

// A panel as the list names it: its folder for a panel.cfg, else its file's name.
std::string panel_name(const std::string& config) {
    // For example, examples/twin_panel/panel.cfg is listed as twin_panel and cockpit/left.cfg as
    // left.cfg. A bare panel.cfg has no parent path to take a name from, so it stays panel.cfg.
    const fs::path path(config);
    if (path.filename() == "panel.cfg" && path.has_parent_path()) {
        return path.parent_path().filename().string();
    }
    return path.filename().string();
}

// Works in two passes: the first goes panel by panel and collects, under each scenario's name, the
// panels it fits; the second goes scenario by scenario and prints. Nothing is printed until every
// panel has been opened, so a panel that throws leaves no half list.
void list_scenarios(const ListOptions& options) {
    const std::vector<std::string> panels =
        options.panels.empty() ? example_panels() : options.panels;
    const run::ExampleScenarios& examples = run::example_scenarios();
    std::map<std::string, std::vector<std::string>> fits;
    for (const std::string& config : panels) {
        const std::unique_ptr<host::Panel> panel = run::open_panel(run::PanelChoice{
            .config = config, .modules = {}, .window = 0, .module_folder = options.module_folder});
        // The panel is started before its facts are taken, and it is released at the end of each
        // turn, before the next one is opened.
        panel->start();
        for (const auto& [name, text] : run::examples_fitting(examples, run::facts_of(*panel))) {
            fits[name].push_back(panel_name(config));
        }
    }
    std::printf(
        "Example scenarios (serve --scenario NAME, film NAME), each with the panels it fits:\n");
    for (const auto& [name, text] : examples) {
        std::string names;
        // Indexing the map adds an empty entry for a scenario that fitted nothing, which leaves
        // names empty and prints "(none of these)". Two panels a and b come out as "a, b".
        for (const std::string& panel : fits[name]) names += (names.empty() ? "" : ", ") + panel;
        std::printf("  %-20s %s\n", name.c_str(),
                    names.empty() ? "(none of these)" : names.c_str());
    }
}

void run_list(const ListOptions& options) {
    if (options.scenarios) return list_scenarios(options);
    std::error_code error;
    if (!fs::is_directory(options.module_folder, error)) {
        throw host::Error(options.module_folder + ": no such directory");
    }
    std::vector<fs::path> modules;
    for (const fs::directory_entry& entry : fs::directory_iterator(options.module_folder, error)) {
        // The iterator does not go down into subfolders, so only files directly in the folder
        // count, and only those with the platform's module suffix.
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
        // Each module is really opened to learn its gauge's name. A host::Error becomes that
        // module's line and the list goes on; any other exception ends the command. The name is
        // copied into holds within the statement, because what open returns is a temporary.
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

// CLI11 keeps references to the option fields and fills them in while parsing, after this function
// has returned. The shared pointer in the returned runner keeps them alive, so the runner must be
// held until parsing is over.
Runner add_list_command(CLI::App& app) {
    auto options = std::make_shared<ListOptions>();
    CLI::App* command = app.add_subcommand(
        "list", "Name the modules in the folder of built modules, or the example scenarios");
    command->add_option("--modules", options->module_folder, "The folder to look in instead")
        ->type_name("FOLDER");
    command->add_flag("--scenarios", options->scenarios,
                      "Name the example scenarios instead, each with the panels it fits");
    command
        ->add_option("--panel", options->panels,
                     "With --scenarios: a panel to fit them to (default: the example panels)")
        ->type_name("PANEL.cfg")
        ->check(CLI::ExistingFile);
    return [command, options] {
        // A subcommand converts to true only if the command line named it, so calling this runner
        // for another command does nothing.
        if (*command) run_list(*options);
    };
}

}  // namespace gaugeview

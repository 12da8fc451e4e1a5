// gaugeview sheet MODULE -o SHEET.png: the gauge's proof sheet.
#include "host/loading/module_folder.h"
#include "host/panels/png_file.h"
#include "tools/gaugeview/commands.h"
#include "tools/sheets/sheet.h"

namespace gaugeview {
namespace {

struct SheetOptions {
    std::string module;
    std::string module_folder = kBuiltModuleFolder;
    std::string output;
};

void run_sheet(const SheetOptions& options) {
    const host::Canvas sheet =
        sheets::make_sheet(host::module_path(options.module, options.module_folder));
    host::write_png(sheet, options.output);
}

}  // namespace

Runner add_sheet_command(CLI::App& app) {
    auto options = std::make_shared<SheetOptions>();
    CLI::App* command = app.add_subcommand(
        "sheet", "Draw a gauge's proof sheet: its needles on their marks, its mouse areas");
    command
        ->add_option("module", options->module,
                     "The module: a path, or a deliverable name such as deicer_pressure")
        ->required();
    command->add_option("-o,--output", options->output, "The PNG file to write")->required();
    command->add_option("--modules", options->module_folder,
                        "Where deliverable names are looked up");
    return [command, options] {
        if (*command) run_sheet(*options);
    };
}

}  // namespace gaugeview

// gaugeview sheet MODULE -o SHEET.png: the gauge's proof sheet.
#include "host/panels/png_file.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/option_checks.h"
#include "tools/gaugeview/program_files.h"
#include "tools/sheets/sheet.h"

namespace gaugeview {
namespace {

struct SheetOptions {
    std::string module;
    std::string module_folder = program_files().module_folder;
    std::string output;
};

void run_sheet(const SheetOptions& options) {
    // The module may be a path or a deliverable name, and native_module_path settles which file is
    // meant. The sheet is drawn completely before write_png is reached, so a module that fails to
    // draw never gets as far as writing the output.
    const host::Canvas sheet =
        sheets::make_sheet(native_module_path(options.module, options.module_folder));
    host::write_png(sheet, options.output);
}

}  // namespace

Runner add_sheet_command(CLI::App& app) {
    // Shared because CLI11 fills the fields through references after this function has returned;
    // the runner keeps them alive until it is called.
    auto options = std::make_shared<SheetOptions>();
    CLI::App* command = app.add_subcommand(
        "sheet", "Draw a gauge's proof sheet: its needles on their marks, its mouse areas");
    command
        ->add_option("module", options->module,
                     "The module: a path, or a deliverable name such as deicer_pressure "
                     "(gaugeview list names them)")
        ->type_name("MODULE")
        ->required();
    command->add_option("-o,--output", options->output, "The PNG file to write")
        ->type_name("FILE")
        ->check(output_name())
        ->required();
    command
        ->add_option("--modules", options->module_folder, "Where deliverable names are looked up")
        ->type_name("FOLDER");
    return [command, options] {
        // True only when sheet was the command named on the line.
        if (*command) run_sheet(*options);
    };
}

}  // namespace gaugeview

// gaugeview panel PANEL.cfg [--set NAME=VALUE|TOKEN=VALUE]... [--night]
//                           [--scale F] [--window N] -o OUT.png
#include <cstdio>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "host/panels/png_file.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/option_checks.h"
#include "tools/gaugeview/picture_size.h"
#include "tools/gaugeview/program_files.h"
#include "tools/gaugeview/settings.h"

namespace gaugeview {
namespace {

// The defaults stand for options left out: window 0, scale 1 and day lighting. The config and
// output have none because the command line requires them.
struct PanelOptions {
    std::string config;
    std::vector<std::string> settings;
    bool night = false;
    double scale = 1.0;
    int window = 0;
    std::string output;
    std::string module_folder = program_files().module_folder;
};

// Draws the panel in an order that puts the refusals first: settings, output file, configuration,
// window and picture size are all dealt with before the drawing. An exception at any step leaves
// before the commit.
void run_panel(const PanelOptions& options) {
    // The variables are set before the panel exists, so its gauges find them when they start.
    apply_settings(options.settings);
    host::OutputFile picture(options.output);
    const host::PanelConfig config = host::read_panel_config(options.config);
    for (const std::string& warning : config.warnings) warn(warning);
    const host::PanelWindow* window = host::find_window(config, options.window);
    if (window == nullptr) {
        char section[16];
        // Window 3 is reported as [Window03], the spelling used in the configuration file.
        std::snprintf(section, sizeof(section), "Window%02d", options.window);
        throw host::Error(options.config + ": no [" + section + "] section");
    }

    host::Panel panel(*window, options.config, options.module_folder);
    panel.start();
    for (const std::string& warning : panel.warnings()) warn(warning);
    // Asked only after the start, once the gauges have run and tokens_read has something to tell.
    // A setting that nothing reads brings a warning, and the picture is still drawn.
    warn_of_unread_settings(
        options.settings, panel.tokens_read(),
        Readers{.not_reading = "no gauge of the panel reads", .reading = "they read"});
    // Called only for its exception; the size it returns is not used. It stops a scale that gives
    // no pixel or too many before draw makes a canvas.
    scaled_picture_size(panel.size(), options.scale);
    const host::Canvas canvas =
        panel.draw(options.night ? host::Lighting::night : host::Lighting::day, options.scale);
    host::write_png(canvas, picture);
    picture.commit();
}

}  // namespace

Runner add_panel_command(CLI::App& app) {
    auto options = std::make_shared<PanelOptions>();
    CLI::App* command = app.add_subcommand("panel", "Draw a panel configuration to a PNG file");
    command->add_option("config", options->config, "The panel configuration file")
        ->type_name("PANEL.cfg")
        ->required();
    command
        ->add_option("--set", options->settings,
                     "Set a variable before the gauges start: NAME=VALUE or TOKEN=VALUE")
        ->type_name("NAME=VALUE");
    command->add_flag("--night", options->night, "Night lighting: only luminous parts lit");
    command->add_option("--scale", options->scale, "Picture pixels per panel pixel (1)")
        ->type_name("SCALE")
        ->check(positive_number());
    // The upper limit of 99 matches the two digits of a [WindowNN] section name.
    command->add_option("--window", options->window, "The [WindowNN] section to draw (0)")
        ->type_name("N")
        ->check(whole_number_from(0, 99));
    command
        ->add_option("-o,--output", options->output,
                     "The PNG file to write (a regular file; - for standard output)")
        ->type_name("FILE")
        ->check(output_name())
        ->required();
    command
        ->add_option("--modules", options->module_folder,
                     "Where the panel's module names are looked up")
        ->type_name("FOLDER");
    // The runner shares ownership of the options but holds only a plain pointer to the command,
    // which belongs to the app, so the app must outlive the runner.
    return [command, options] {
        if (*command) run_panel(*options);
    };
}

}  // namespace gaugeview

// gaugeview film SCENARIO [PANEL.cfg | MODULE...] -o FILM.webm [--set ...]...
//                 [--night] [--window N] [--modules DIR]
// The panel played through a scenario onto film: pictures at 30 a second,
// the gauges updated at their own tick between them, the scenario's clicks
// made, and the sounds the gauges play in the sound track (VP9 and Opus in
// WebM). How far it has come is shown on the terminal.
#include <cstdio>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "host/panels/panel.h"
#include "tools/film/film_maker.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/panel_choice.h"
#include "tools/gaugeview/progress.h"
#include "tools/run/panel_facts.h"
#include "tools/run/panel_opening.h"

namespace gaugeview {
namespace {

struct FilmOptions {
    std::string scenario;
    std::vector<std::string> panel;  // PANEL.cfg, or modules
    run::PanelChoice choice{
        .config = {}, .modules = {}, .window = 0, .module_folder = kBuiltModuleFolder};
    std::vector<std::string> settings;
    bool night = false;
    std::string output;
};

void run_film(FilmOptions options) {
    // Where the film goes is checked before any work is done.
    host::OutputFile output(options.output);
    apply_settings(options.settings);
    choose_panel(options.panel, options.choice);
    const std::unique_ptr<host::Panel> panel = run::open_panel(options.choice);
    panel->start();
    for (const std::string& warning : panel->warnings()) warn(warning);
    const run::Scenario scenario = run::load_scenario(options.scenario, run::facts_of(*panel));
    if (film::frames_of(scenario.length) == 0) {
        throw host::Error(options.scenario +
                          ": the scenario lasts no time, so the film would show "
                          "nothing (its last line's t= gives its length)");
    }
    const host::Size size = panel->size();

    film::WebmWriter writer(output.stream(), options.output,
                            {.width = size.width,
                             .height = size.height,
                             .frames_per_second = film::kFramesPerSecond,
                             .sample_rate = film::kSampleRate});
    Progress progress("filming", scenario.length);
    const film::FilmFigures figures = film::make_film(
        *panel, scenario, options.night ? host::Lighting::night : host::Lighting::day, writer,
        {.picture = {}, .progress = [&](double done, double) { progress.update(done); }});
    output.commit();
    if (!output.is_standard_output()) {
        std::fprintf(stderr,
                     "gaugeview: %s: %.1f s of film, %lld pictures, encoded at %.1f times the "
                     "speed it plays\n",
                     options.output.c_str(), figures.seconds,
                     static_cast<long long>(figures.frames),
                     figures.seconds / figures.encoding_seconds);
    }
}

}  // namespace

Runner add_film_command(CLI::App& app) {
    auto options = std::make_shared<FilmOptions>();
    CLI::App* command = app.add_subcommand(
        "film", "Film a panel played through a scenario, with its sounds, as a WebM file");
    command
        ->add_option("scenario", options->scenario,
                     "A scenario file, or an example by name (engine_start, cruise...)")
        ->required();
    command->add_option("panel", options->panel,
                        "A panel configuration (.cfg) or modules side by side (default: the "
                        "twin-engine panel)");
    command->add_option("-o,--output", options->output, "The WebM file to write")->required();
    command->add_option("--set", options->settings,
                        "Set a variable before the gauges start: TOKEN=VALUE or NAME=VALUE");
    command->add_flag("--night", options->night, "Night lighting: only luminous parts lit");
    command->add_option("--window", options->choice.window, "The [WindowNN] section to film (0)")
        ->check(CLI::Range(0, 99));
    command->add_option("--modules", options->choice.module_folder,
                        "Where module names are looked up");
    return [command, options] {
        if (*command) run_film(*options);
    };
}

}  // namespace gaugeview

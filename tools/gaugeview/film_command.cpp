// gaugeview film SCENARIO [PANEL.cfg | MODULE...] -o FILM.webm [--set ...]...
//                 [--night] [--window N] [--modules DIR] [--max-seconds N]
// gaugeview film --feed-file FLIGHT.fgrec [PANEL.cfg | MODULE...] -o FILM.webm
//                 [--feed-map FILE] [--feed-protocol FILE] ...
// The panel played through a scenario, or driven by a recorded flight,
// onto film: pictures at 30 a second, the gauges updated at their own tick
// between them, the scenario's clicks made, and the sounds the gauges play
// in the sound track (VP9 and Opus in WebM). Its length and about how large
// it will be are said as it starts, and how far it has come is shown on the
// terminal.
#include <cstdio>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "host/panels/panel.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/replayed_flight.h"
#include "tools/film/film_maker.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/option_checks.h"
#include "tools/gaugeview/panel_choice.h"
#include "tools/gaugeview/program_files.h"
#include "tools/gaugeview/progress.h"
#include "tools/gaugeview/settings.h"
#include "tools/gaugeview/work_limits.h"
#include "tools/run/panel_facts.h"
#include "tools/run/panel_opening.h"

namespace gaugeview {
namespace {

struct FilmOptions {
    std::string scenario;
    std::vector<std::string> panel;  // PANEL.cfg, or modules
    run::PanelChoice choice{
        .config = {}, .modules = {}, .window = 0, .module_folder = program_files().module_folder};
    std::vector<std::string> settings;
    bool night = false;
    std::string output;
    double max_seconds = kDefaultMaxSeconds;
    std::string feed_file;  // a recorded flight, in place of a scenario
    std::string feed_protocol = flightgear_protocol();
    std::string feed_mapping = flightgear_mapping();
};

void run_film(FilmOptions options) {
    if (options.scenario.empty() == options.feed_file.empty()) {
        throw UsageError("film",
                         "give a scenario or a recorded flight (--feed-file FILE), one of the two");
    }
    choose_panel(options.panel, "film", options.choice);
    apply_settings(options.settings);
    // Where the film goes is checked before any work is done.
    host::OutputFile output(options.output);
    const std::unique_ptr<host::Panel> panel = run::open_panel(options.choice);
    panel->start();
    for (const std::string& warning : panel->warnings()) warn(warning);

    run::PanelRun run(*panel);
    // A recorded flight as the film's source: its packets at the film's time.
    std::unique_ptr<feed::ReplayedFlight> filmed;
    double seconds = 0.0;
    if (!options.feed_file.empty()) {
        filmed = feed::open_replayed_flight(options.feed_file, options.feed_protocol,
                                            options.feed_mapping, false);
        run.attach_feed(*filmed->flight, feed::kFlightGear, filmed->mapping.tokens());
        seconds = filmed->replay->length();
        if (film::frames_of(seconds) == 0) {
            throw host::Error(options.feed_file +
                              ": the recording lasts no time, so the film would show nothing");
        }
    } else {
        const run::Scenario scenario = run::load_scenario(options.scenario, run::facts_of(*panel));
        if (film::frames_of(scenario.length) == 0) {
            throw host::Error(options.scenario +
                              ": the scenario lasts no time, so the film would show "
                              "nothing (its last line's t= gives its length)");
        }
        seconds = scenario.length;
        run.player().load(scenario);
        run.player().play();
    }
    const host::Size size = panel->size();
    const film::FilmFormat format{.width = size.width,
                                  .height = size.height,
                                  .frames_per_second = film::kFramesPerSecond,
                                  .sample_rate = film::kSampleRate};
    const std::string& source = options.feed_file.empty() ? options.scenario : options.feed_file;
    const std::uint64_t bytes = film::estimated_bytes(format, seconds);
    check_work_length(source, "film", seconds, bytes, options.max_seconds);
    output.require_room(bytes);
    std::fprintf(stderr, "gaugeview: filming %s s of %s, %lld pictures of %d x %d, about %s\n",
                 seconds_text(seconds).c_str(), source.c_str(),
                 static_cast<long long>(film::frames_of(seconds)), size.width, size.height,
                 host::byte_size_text(bytes).c_str());

    film::WebmWriter writer(output.stream(), options.output, format);
    Progress progress("filming", seconds);
    const host::Lighting chosen = options.night ? host::Lighting::night : host::Lighting::day;
    // A recorded flight whose mapping follows the panel lights sets the lighting.
    const film::FilmLighting lighting = [&] {
        if (filmed) {
            if (const std::optional<bool> night = filmed->flight->night()) {
                return *night ? host::Lighting::night : host::Lighting::day;
            }
        }
        return chosen;
    };
    const film::FilmFigures figures = film::make_film(
        run, seconds, lighting, writer,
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
        ->type_name("SCENARIO");
    command
        ->add_option("panel", options->panel,
                     "A panel configuration (.cfg) or modules side by side, not both (default: "
                     "the twin-engine panel)")
        ->type_name("PANEL.cfg|MODULE...");
    command->add_option("-o,--output", options->output, "The WebM file to write")
        ->type_name("FILE")
        ->check(output_name())
        ->required();
    command
        ->add_option("--set", options->settings,
                     "Set a variable before the gauges start: NAME=VALUE or TOKEN=VALUE")
        ->type_name("NAME=VALUE");
    command->add_flag("--night", options->night, "Night lighting: only luminous parts lit");
    command->add_option("--window", options->choice.window, "The [WindowNN] section to film (0)")
        ->type_name("N")
        ->check(whole_number_from(0, 99));
    add_max_seconds_option(*command, options->max_seconds, "film");
    command
        ->add_option("--modules", options->choice.module_folder, "Where module names are looked up")
        ->type_name("FOLDER");
    command
        ->add_option("--feed-file", options->feed_file,
                     "Film a recorded flight (serve --feed-record) in place of a scenario")
        ->type_name("FILE");
    command
        ->add_option("--feed-map", options->feed_mapping,
                     "Which variable each field of the recording sets (the shipped "
                     "examples/flightgear/twin_panel.map)")
        ->type_name("FILE");
    command
        ->add_option("--feed-protocol", options->feed_protocol,
                     "The generic protocol the recording's fields are named by (the shipped "
                     "examples/flightgear/Protocol/twin_panel.xml)")
        ->type_name("FILE");
    command->parse_complete_callback([options] {
        // With a recorded flight, every name on the line is the panel's.
        if (!options->feed_file.empty() && !options->scenario.empty()) {
            options->panel.insert(options->panel.begin(), options->scenario);
            options->scenario.clear();
        }
    });
    return [command, options] {
        if (*command) run_film(*options);
    };
}

}  // namespace gaugeview

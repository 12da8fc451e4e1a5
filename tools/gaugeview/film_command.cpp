// gaugeview film SCENARIO [PANEL.cfg | MODULE...] -o FILM.webm [--set ...]...
//                 [--night] [--window N] [--modules DIR]
// gaugeview film --feed-file FLIGHT.fgrec [PANEL.cfg | MODULE...] -o FILM.webm
//                 [--feed-map FILE] [--feed-protocol FILE] ...
// The panel played through a scenario, or driven by a recorded flight,
// onto film: pictures at 30 a second, the gauges updated at their own tick
// between them, the scenario's clicks made, and the sounds the gauges play
// in the sound track (VP9 and Opus in WebM). How far it has come is shown
// on the terminal.
#include <cstdio>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "host/panels/panel.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/generic_protocol.h"
#include "tools/feed/recording_replay.h"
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
    std::string feed_file;  // a recorded flight, in place of a scenario
    std::string feed_protocol = kFlightGearProtocol;
    std::string feed_mapping = kFlightGearMapping;
};

// A recorded flight as a film's source: its packets at the film's time.
struct FilmedFlight {
    feed::GenericProtocol protocol;
    feed::FeedMapping mapping;
    std::unique_ptr<feed::RecordingReplay> replay;
    std::unique_ptr<feed::FlightFeed> flight;
};

void run_film(FilmOptions options) {
    // Where the film goes is checked before any work is done.
    host::OutputFile output(options.output);
    apply_settings(options.settings);
    choose_panel(options.panel, options.choice);
    const std::unique_ptr<host::Panel> panel = run::open_panel(options.choice);
    panel->start();
    for (const std::string& warning : panel->warnings()) warn(warning);

    run::PanelRun run(*panel);
    FilmedFlight filmed;
    double seconds = 0.0;
    if (!options.feed_file.empty()) {
        filmed.protocol = feed::read_generic_protocol(options.feed_protocol);
        filmed.mapping = feed::read_feed_mapping(options.feed_mapping, filmed.protocol);
        filmed.replay =
            std::make_unique<feed::RecordingReplay>(options.feed_file, filmed.protocol, false);
        filmed.flight = std::make_unique<feed::FlightFeed>(filmed.mapping, *filmed.replay);
        run.attach_feed(*filmed.flight, feed::kFlightGear, filmed.mapping.tokens());
        seconds = filmed.replay->length();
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

    film::WebmWriter writer(output.stream(), options.output,
                            {.width = size.width,
                             .height = size.height,
                             .frames_per_second = film::kFramesPerSecond,
                             .sample_rate = film::kSampleRate});
    Progress progress("filming", seconds);
    const host::Lighting chosen = options.night ? host::Lighting::night : host::Lighting::day;
    // A recorded flight whose mapping follows the panel lights sets the lighting.
    const film::FilmLighting lighting = [&] {
        if (filmed.flight) {
            if (const std::optional<bool> night = filmed.flight->night()) {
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
    command->add_option("scenario", options->scenario,
                        "A scenario file, or an example by name (engine_start, cruise...)");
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
        if (options->scenario.empty() == options->feed_file.empty()) {
            throw CLI::ValidationError(
                "film", "give a scenario or a recorded flight (--feed-file FILE), one of the two");
        }
    });
    return [command, options] {
        if (*command) run_film(*options);
    };
}

}  // namespace gaugeview

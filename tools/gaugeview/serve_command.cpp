// gaugeview serve [PANEL.cfg | MODULE...] [--port N] [--bind ADDR] [--set ...]...
//                 [--scenario FILE|NAME [--loop]] [--night] [--window N]
//                 [--key-file FILE] [--new-key]
//                 [--feed flightgear[:PORT] [--feed-bind ADDR [--feed-from ADDR]]
//                  [--feed-record FILE] | --feed-file FILE [--loop]]
//                 [--feed-map FILE] [--feed-protocol FILE]
// The panel live in a browser page: tools/live/ holds the simulation, the
// server, the protocol and the page; tools/feed/ the flight feed. Bound
// beyond this machine it prints each address with its key, and a QR code
// of the first in a terminal.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "host/variables/name_matching.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/option_checks.h"
#include "tools/gaugeview/panel_choice.h"
#include "tools/gaugeview/program_files.h"
#include "tools/gaugeview/settings.h"
#include "tools/live/feed_listener.h"
#include "tools/live/serve_panel.h"
#include "tools/live/server_options.h"
#include "tools/live/terminal_qr.h"

namespace gaugeview {
namespace {

// CLI11 writes the parsed words straight into these fields, so the values set here are what stays
// when an option is left out. The words in panel, settings and feed are raw text that serve_panel
// never sees: run_serve resolves the first two, and check_feed_options turns the third into
// serve.feed.listen and a port.
struct ServeCommandOptions {
    std::vector<std::string> panel;     // PANEL.cfg, or modules
    std::vector<std::string> settings;  // before the gauges start
    live::ServeOptions serve{.panel = {.config = {},
                                       .modules = {},
                                       .window = 0,
                                       .module_folder = program_files().module_folder},
                             .scenario = {},
                             .loop = false,
                             .night = false,
                             .bind = live::kDefaultBind,
                             .port = live::kDefaultPort,
                             .key_file = {},
                             .new_key = false,
                             .feed = {.listen = false,
                                      .where = {},
                                      .replay = {},
                                      .protocol = flightgear_protocol(),
                                      .mapping = flightgear_mapping(),
                                      .record = {}}};
    std::string feed;         // flightgear[:PORT]
    // Kept apart from the text so that an empty value still reaches feed_port and is refused
    // there, rather than passing for no feed at all.
    bool feed_given = false;  // --feed, even with an empty value
};

constexpr std::string_view kFlightGearFeed = "flightgear";

// The port of "flightgear" (the default) or "flightgear:PORT", the name in
// any case; nothing for any other text.
std::optional<unsigned short> port_of_feed(std::string_view feed) {
    // substr stops at the end of a shorter text, so "flight" is compared whole and refused. Past
    // this check the text has at least the ten characters of the name, which the indexing below
    // relies on.
    if (!host::same_without_case(feed.substr(0, kFlightGearFeed.size()), kFlightGearFeed)) {
        return std::nullopt;
    }
    if (feed.size() == kFlightGearFeed.size()) return live::kDefaultFeedPort;
    // The text is longer than the name here, so this character exists: "flightgearx" stops on its
    // x.
    if (feed[kFlightGearFeed.size()] != ':') return std::nullopt;
    const std::string_view port = feed.substr(kFlightGearFeed.size() + 1);
    unsigned int number = 0;
    // from_chars skips no spaces and takes no sign, and it stops at the first character that is
    // not a digit. So "5500x" fails on the end pointer, "flightgear:" on the empty text, and
    // 65536, which fits an unsigned int, on the range test. Port 0 passes.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
        number > 65535) {
        return std::nullopt;
    }
    return static_cast<unsigned short>(number);
}

// --feed flightgear[:PORT]: the port FlightGear sends to, or a usage error.
unsigned short feed_port(const std::string& feed) {
    const std::optional<unsigned short> port = port_of_feed(feed);
    // Thrown while CLI11 is still parsing, since check_feed_options runs in the parse callback, so
    // it leaves the parse as an option's own failed check does.
    if (!port) {
        throw CLI::ValidationError("--feed",
                                   "expected flightgear or flightgear:PORT, got '" + feed + "'");
    }
    return *port;
}

// The feed's options, checked together once the line is read.
void check_feed_options(ServeCommandOptions& options) {
    live::ServeFeedOptions& feed = options.serve.feed;
    // This comes first because each check below reads feed.listen, which no option sets directly.
    // Without --feed the default port stays in place.
    if (options.feed_given) {
        feed.listen = true;
        feed.where.port = feed_port(options.feed);
    }
    if (feed.listen && !feed.replay.empty()) {
        throw CLI::ValidationError("--feed-file",
                                   "replays a recording in place of a live --feed: "
                                   "give one or the other");
    }
    // No flag records that --feed-bind was given: its address is compared with a default-made
    // FeedListenOptions. Giving the default address without a live feed therefore passes, while a
    // different one is refused.
    if (!feed.listen &&
        (!feed.record.empty() || feed.where.bind != live::FeedListenOptions{}.bind ||
         !feed.where.from.empty())) {
        throw CLI::ValidationError("--feed-record, --feed-bind and --feed-from",
                                   "need a live feed (--feed flightgear)");
    }
    // A loopback address passes without --feed-from, as only this machine can reach it. With a
    // wider one the sender has to be named, or the command ends here before a socket is opened.
    if (feed.listen && !live::is_loopback_address(feed.where.bind) && feed.where.from.empty()) {
        throw CLI::ValidationError("--feed-bind " + feed.where.bind,
                                   "listens beyond this machine: say which machine FlightGear "
                                   "runs on with --feed-from ADDRESS");
    }
}

// The addresses, the first with a QR code when a key is wanted: the only
// place the key is ever shown.
void announce(const live::Announcement& where) {
    // Read without a test for an empty list, so an announcement has to carry at least one address.
    std::printf("gaugeview: serving the panel at %s (Ctrl-C stops)\n", where.addresses[0].c_str());
    for (std::size_t i = 1; i < where.addresses.size(); ++i) {
        std::printf("gaugeview: also at %s\n", where.addresses[i].c_str());
    }
    if (where.keyed) {
        // The code is drawn only on a terminal, so output sent to a file or a pipe holds the plain
        // lines alone.
        if (isatty(STDOUT_FILENO))
            std::fputs(live::terminal_qr(where.addresses[0]).c_str(), stdout);
        std::printf(
            "gaugeview: a browser that opens an address with its key stays let in; the key is "
            "kept in %s (--new-key replaces it)\n",
            where.key_file.c_str());
    }
    if (where.feed) {
        std::printf("gaugeview: listening for FlightGear's packets at %s\n", where.feed->c_str());
    }
    // When stdout is not a terminal it is fully buffered, and the lines would sit unseen while the
    // server runs.
    std::fflush(stdout);
}

// The order matters: the panel is chosen first, since config and modules in serve.panel are bound
// to no option, then the variables are set, and only then does serve_panel start the gauges. A
// setting that is refused throws before anything is served.
void run_serve(ServeCommandOptions options) {
    // A live feed does not satisfy --loop, as it has no end to start again from; only a scenario
    // or a replayed recording does.
    if (options.serve.loop && options.serve.scenario.empty() && options.serve.feed.replay.empty()) {
        throw UsageError("serve",
                         "--loop plays a scenario or a recorded flight over and over: give "
                         "--scenario or --feed-file too");
    }
    choose_panel(options.panel, "serve", options.serve.panel);
    // Called even when no --set was given, as it also puts the variables back to their cruise
    // values.
    apply_settings(options.settings);
    live::serve_panel(options.serve, announce, warn);
}

}  // namespace

// CLI11 keeps references to the option fields and writes them only when the line is parsed, after
// this function has returned. The options are therefore shared, and both the callback and the
// returned runner hold them alive.
Runner add_serve_command(CLI::App& app) {
    auto options = std::make_shared<ServeCommandOptions>();
    CLI::App* command =
        app.add_subcommand("serve", "Run a panel live and show it in a browser page");
    command->add_option("panel", options->panel,
                        "A panel configuration (.cfg) or modules side by side (default: the "
                        "twin-engine panel)");
    // Zero is let through as a request for any free port, and the upper bound keeps the number
    // within the field's unsigned short.
    command->add_option("--port", options->serve.port, "The port to listen on (8080; 0: any free)")
        ->type_name("PORT")
        ->check(whole_number_from(0, 65535));
    command->add_option("--bind", options->serve.bind,
                        "The address or name to listen on (127.0.0.1: this machine only; any "
                        "other, 0.0.0.0 for every network, wants the key)");
    command->add_option("--key-file", options->serve.key_file,
                        "Where the key is kept (default ~/.config/gaugeview/key)");
    command->add_flag("--new-key", options->serve.new_key,
                      "Make a new key, so browsers let in before must open the new address");
    command->add_option("--set", options->settings,
                        "Set a variable before the gauges start: TOKEN=VALUE or NAME=VALUE");
    command->add_option("--scenario", options->serve.scenario,
                        "Play a scenario file, or an example by name (cruise, engine_start...)");
    command->add_flag("--loop", options->serve.loop,
                      "Play the --scenario, or the recording of --feed-file, over and over");
    command->add_flag("--night", options->serve.night, "Start with night lighting");
    command
        ->add_option("--window", options->serve.panel.window, "The [WindowNN] section to run (0)")
        ->type_name("N")
        ->check(whole_number_from(0, 99));
    command->add_option("--modules", options->serve.panel.module_folder,
                        "Where module names are looked up");
    CLI::Option* feed_option =
        command
            ->add_option("--feed", options->feed,
                         "Take the variables a running FlightGear sends: flightgear or "
                         "flightgear:PORT (5500); docs/flightgear.md")
            ->type_name("SOURCE");
    command
        ->add_option("--feed-bind", options->serve.feed.where.bind,
                     "The address the feed listens on (127.0.0.1: this machine only)")
        ->type_name("ADDRESS");
    command
        ->add_option("--feed-from", options->serve.feed.where.from,
                     "The one machine the feed takes packets from, when it listens beyond "
                     "this one")
        ->type_name("ADDRESS");
    command
        ->add_option("--feed-map", options->serve.feed.mapping,
                     "Which variable each field of the feed sets (the shipped "
                     "examples/flightgear/twin_panel.map)")
        ->type_name("FILE");
    command
        ->add_option("--feed-protocol", options->serve.feed.protocol,
                     "The generic protocol file FlightGear sends by (the shipped "
                     "examples/flightgear/Protocol/twin_panel.xml)")
        ->type_name("FILE");
    command
        ->add_option("--feed-record", options->serve.feed.record,
                     "Keep what the feed sends, with its times, in a recording")
        ->type_name("FILE")
        ->check(output_name());
    command
        ->add_option("--feed-file", options->serve.feed.replay,
                     "Replay a recording of a feed at its own pace, in place of a live one")
        ->type_name("FILE");
    // Runs once the subcommand's words are all read, so the feed options can be checked against
    // each other whatever order they came in. The count tells a --feed that was given from one
    // left out, which the text alone could not.
    command->parse_complete_callback([options, feed_option] {
        options->feed_given = feed_option->count() > 0;
        check_feed_options(*options);
    });
    // The command converts to true only when it was named on the line, so calling this runner
    // after another command was chosen does nothing.
    return [command, options] {
        if (*command) run_serve(*options);
    };
}

}  // namespace gaugeview

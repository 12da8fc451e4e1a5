/*
 * Sets up and runs a live panel from start to stop. serve_panel opens the optional feed, settles
 * the key and the connection limit, builds the simulation and the server around one shared
 * Exchange and LiveStats, then starts the simulation and blocks in the server's loop. Once that
 * loop ends it stops the simulation, and the locals go in reverse order of declaration, the feed
 * last. That order matters, because the simulation ticks with a raw pointer into the feed.
 */
#include "tools/live/serve_panel.h"

#include <memory>
#include <optional>

#include "host/input/input_kind.h"
#include "host/panels/panel.h"
#include "tools/feed/feed_inbox.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/replayed_flight.h"
#include "tools/live/key_file.h"
#include "tools/live/listen_address.h"
#include "tools/live/open_file_limit.h"
#include "tools/live/server.h"
#include "tools/live/simulation.h"
#include "tools/run/example_scenarios.h"

namespace live {
namespace {

// A feed as serve runs it: a recording replayed, or FlightGear's packets
// as they arrive, with the recording they are kept in, and the feed the
// simulation ticks with. Declared in the order they must go: the feed
// after the simulation, the listener before its inbox and recording.
struct ServedFeed {
    // Set only for a replay; the members below it are filled only for a live feed.
    std::unique_ptr<feed::ReplayedFlight> replayed;
    feed::GenericProtocol protocol;
    feed::FeedMapping mapping;
    std::unique_ptr<feed::FeedInbox> inbox;
    std::unique_ptr<feed::RecordingWriter> recording;
    std::unique_ptr<FeedListener> listener;
    std::unique_ptr<feed::FlightFeed> live;

    feed::FlightFeed* flight() const { return replayed ? replayed->flight.get() : live.get(); }

    // The listener holds a raw pointer to the recording, so it has to go before the recording is
    // closed.
    ~ServedFeed() {
        listener.reset();  // no packet arrives after this
        if (recording) recording->close();
    }
};

// Returns null when no feed is asked for. Listening wins if a replay is named as well, and loop
// matters only to a replay.
std::unique_ptr<ServedFeed> open_feed(const ServeFeedOptions& options, bool loop,
                                      const std::function<void(const std::string&)>& warn) {
    if (!options.listen && options.replay.empty()) return nullptr;
    auto served = std::make_unique<ServedFeed>();
    if (!options.listen) {
        served->replayed =
            feed::open_replayed_flight(options.replay, options.protocol, options.mapping, loop);
        return served;
    }
    served->protocol = feed::read_generic_protocol(options.protocol);
    // The mapping is read against the protocol, so the protocol has to be loaded first.
    served->mapping = feed::read_feed_mapping(options.mapping, served->protocol);
    served->inbox = std::make_unique<feed::FeedInbox>(feed::kFlightGear);
    if (!options.record.empty()) {
        served->recording = std::make_unique<feed::RecordingWriter>(
            options.record, served->protocol, host::kFeedRecordingFile.max_bytes);
    }
    // The recording pointer is null when no recording was asked for.
    served->listener = std::make_unique<FeedListener>(
        options.where, served->protocol, *served->inbox, served->recording.get(), warn);
    // The source's name includes where the listener is bound, so this waits until the listener
    // exists.
    served->inbox->name_source(std::string(feed::kFlightGear) + " at " + served->listener->where());
    served->live = std::make_unique<feed::FlightFeed>(served->mapping, *served->inbox);
    return served;
}

}  // namespace

void serve_panel(const ServeOptions& options,
                 const std::function<void(const Announcement&)>& announce,
                 const std::function<void(const std::string&)>& warn) {
    // The feed goes after the simulation's thread has stopped.
    const std::unique_ptr<ServedFeed> served = open_feed(options.feed, options.loop, warn);
    const bool keyed = !served_without_key(resolve_bind(options.bind));
    // The default key file is looked up only when a key is needed and no file was named.
    const std::filesystem::path key_file =
        options.key_file.empty() && keyed ? default_key_file() : options.key_file;
    if (!keyed && (options.new_key || !options.key_file.empty())) {
        warn("no key is needed on " + options.bind + ": --key-file and --new-key are for " +
             "other addresses");
    }
    ServerOptions server_options{
        .bind = options.bind, .port = options.port, .key = {}, .stop_on_signals = true};
    // Without a key the file is neither read nor made, and server_options.key stays unset.
    if (keyed) server_options.key = load_or_make_key(key_file, options.new_key);
    const ConnectionRoom room = room_for_connections(server_options.max_connections);
    if (room.warning) warn(*room.warning);
    // Set before the Server is built, since it keeps its own copy of the options.
    server_options.max_connections = room.connections;

    // Declared before the simulation and the server, which both hold references to them and so
    // must be destroyed first.
    Exchange exchange;
    LiveStats stats;
    Simulation simulation(run::open_panel(options.panel), exchange, stats,
                          run::example_scenarios());
    for (const std::string& warning : simulation.warnings()) warn(warning);
    if (simulation.facts().gauges.empty()) warn("the panel has no gauge");
    SimulationOptions start{
        .night = options.night, .scenario = {}, .play = false, .loop = options.loop, .feed = {}};
    // Loading a scenario needs the panel's facts, hence only after the simulation is built. A
    // scenario named here plays at once; otherwise play stays false.
    if (!options.scenario.empty()) {
        start.scenario = run::load_scenario(options.scenario, simulation.facts());
        start.play = true;
    }
    if (served) start.feed = served->flight();
    // The constructor binds the port, so an address that cannot be used throws before the
    // simulation starts. It also sets exchange.wake_network while the simulation is not yet
    // running.
    Server server(exchange, stats, simulation.facts(), simulation.description(),
                  run::example_scenarios(), server_options);
    simulation.start(std::move(start));
    // The URLs come from the bound socket: with port 0 they show the port the system chose.
    Announcement announcement{.addresses = server.page_urls(),
                              .keyed = keyed,
                              .key_file = keyed ? key_file : std::filesystem::path(),
                              .feed = {}};
    // A replay has no listener, so its announcement leaves the feed empty.
    if (served && served->listener) announcement.feed = "udp://" + served->listener->where();
    announce(announcement);
    // Blocks until SIGINT or SIGTERM, as stop_on_signals was set above.
    server.run();
    // Has to come before the server is destroyed, because its destructor clears
    // exchange.wake_network.
    simulation.stop();
}

}  // namespace live

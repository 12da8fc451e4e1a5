#include "tools/live/serve_panel.h"

#include <memory>
#include <optional>

#include "host/input/input_kind.h"
#include "host/panels/panel.h"
#include "tools/feed/feed_inbox.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_recording.h"
#include "tools/feed/flight_feed.h"
#include "tools/feed/recording_replay.h"
#include "tools/live/server.h"
#include "tools/live/simulation.h"
#include "tools/run/example_scenarios.h"

namespace live {
namespace {

// A feed as serve runs it: where its packets come from, the recording
// they are kept in, and the feed the simulation ticks with. Declared in
// the order they must go: the feed after the simulation, the listener
// before its inbox and recording.
struct ServedFeed {
    feed::GenericProtocol protocol;
    feed::FeedMapping mapping;
    std::unique_ptr<feed::PacketSource> packets;
    std::unique_ptr<feed::RecordingWriter> recording;
    std::unique_ptr<FeedListener> listener;
    std::unique_ptr<feed::FlightFeed> flight;

    ~ServedFeed() {
        listener.reset();  // no packet arrives after this
        if (recording) recording->close();
    }
};

std::unique_ptr<ServedFeed> open_feed(const ServeFeedOptions& options, bool loop,
                                      const std::function<void(const std::string&)>& warn) {
    if (!options.listen && options.replay.empty()) return nullptr;
    auto served = std::make_unique<ServedFeed>();
    served->protocol = feed::read_generic_protocol(options.protocol);
    served->mapping = feed::read_feed_mapping(options.mapping, served->protocol);
    if (options.listen) {
        auto inbox = std::make_unique<feed::FeedInbox>(std::string(feed::kFlightGear) + " at " +
                                                       options.where.bind + ":" +
                                                       std::to_string(options.where.port));
        if (!options.record.empty()) {
            served->recording = std::make_unique<feed::RecordingWriter>(
                options.record, served->protocol, host::kFeedRecordingFile.max_bytes);
        }
        served->listener = std::make_unique<FeedListener>(options.where, served->protocol, *inbox,
                                                          served->recording.get(), warn);
        inbox->name_source(std::string(feed::kFlightGear) + " at " + served->listener->where());
        served->packets = std::move(inbox);
    } else {
        served->packets =
            std::make_unique<feed::RecordingReplay>(options.replay, served->protocol, loop);
    }
    served->flight = std::make_unique<feed::FlightFeed>(served->mapping, *served->packets);
    return served;
}

}  // namespace

void serve_panel(const ServeOptions& options,
                 const std::function<void(const std::string&)>& announce,
                 const std::function<void(const std::string&)>& warn) {
    // The feed goes after the simulation's thread has stopped.
    const std::unique_ptr<ServedFeed> served = open_feed(options.feed, options.loop, warn);
    Exchange exchange;
    LiveStats stats;
    Simulation simulation(run::open_panel(options.panel), exchange, stats,
                          run::example_scenarios());
    for (const std::string& warning : simulation.warnings()) warn(warning);
    if (simulation.facts().gauges.empty()) warn("the panel has no gauge");
    SimulationOptions start{
        .night = options.night, .scenario = {}, .play = false, .loop = options.loop, .feed = {}};
    if (!options.scenario.empty()) {
        start.scenario = run::load_scenario(options.scenario, simulation.facts());
        start.play = true;
    }
    if (served) start.feed = served->flight.get();
    ServerOptions server_options{.bind = options.bind,
                                 .port = options.port,
                                 .max_connections = kMaxConnections,
                                 .stop_on_signals = true};
    Server server(exchange, stats, simulation.facts(), simulation.description(),
                  run::example_scenarios(), server_options);
    simulation.start(std::move(start));
    announce("serving the panel at " + server.url() + " (Ctrl-C stops)");
    if (served && served->listener) {
        announce("listening for FlightGear's packets at udp://" + served->listener->where());
    }
    server.run();
    simulation.stop();
}

}  // namespace live

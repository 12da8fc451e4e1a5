/*
 * Runs a server on a bare panel and feeds its exchange by hand. The caller's thread publishes
 * frames and sound while the network thread serves them. Each publish puts the data in place
 * before it calls published().
 */
#include "tests/live/small_server.h"

#include <vector>

#include "tools/live/simulation.h"
#include "tools/live/wire_format.h"

namespace live_test {

SmallServer::SmallServer(const live::ServerOptions& options) {
    panel_.size = {.width = kSmallPanelWidth, .height = kSmallPanelHeight};
    server_ = std::make_unique<live::Server>(exchange_, stats_, panel_, "{}",
                                             run::ExampleScenarios{}, options);
    // Published before the thread starts, so a frame is already there when serving begins.
    publish_frame(1);
    network_ = std::thread([this] { server_->run(); });
}

SmallServer::~SmallServer() {
    server_->stop();
    network_.join();
    server_.reset();
}

void SmallServer::publish_frame(std::uint32_t number) {
    auto frame = std::make_shared<live::Frame>();
    frame->number = number;
    // The low byte of the number sets the colour, so neighbouring frames differ, but 1 and 257
    // look the same.
    frame->canvas =
        host::Canvas(kSmallPanelWidth, kSmallPanelHeight, host::make_pixel(number & 0xff, 40, 200));
    live::TileSet changed(kSmallPanelWidth, kSmallPanelHeight);
    changed.mark_all();
    exchange_.frames.publish(std::move(frame), changed);
    exchange_.published();
}

void SmallServer::publish_sound(std::uint64_t sequence) {
    // The vector starts as zeros, one sample per channel for each sound frame of the chunk.
    const std::vector<std::int16_t> silence(
        static_cast<std::size_t>(live::kSoundFormat.chunk_frames) * live::kSoundFormat.channels);
    exchange_.sound.publish(std::make_shared<const std::vector<std::uint8_t>>(
        live::encode_sound(sequence, live::kSoundFormat, silence)));
    exchange_.published();
}

}  // namespace live_test

// What no one client can do to the others: 200 slow clients from one
// address, reconnecting at once, cannot keep a page from another address
// out (a cap on connections per address that have not finished their
// request, and a deadline for the request); a full panel tells a new page
// so, and takes it once there is room; a socket whose page sends and never
// reads is let go within its queue's bound; error replies on the audio
// socket are not let go as sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/live/live_client.h"
#include "tests/live/raw_http.h"
#include "tests/live/small_server.h"
#include "tools/live/simulation.h"
#include "tools/live/socket_session.h"

namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Waits until `done` holds, for at most `within`; whether it did.
template <typename Condition>
bool wait_for(Condition done, std::chrono::milliseconds within = 5s) {
    const auto until = Clock::now() + within;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Clients that connect from `source` and send a request's first bytes one
// a tenth of a second, never finishing it; each connects again at once when
// the server lets it go. They run on a thread of their own.
class SlowClients {
  public:
    SlowClients(unsigned short port, std::size_t count, const std::string& source)
        : server_(net::ip::make_address("127.0.0.1"), port),
          source_(net::ip::make_address(source)),
          text_("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nX-Slow: ") {
        for (std::size_t i = 0; i < count; ++i) {
            clients_.push_back(std::make_unique<Client>(io_));
            open(*clients_.back());
        }
        thread_ = std::thread([this] { io_.run(); });
    }
    ~SlowClients() {
        io_.stop();
        thread_.join();
    }

    // The longest any connection lived before the server let it go.
    std::chrono::milliseconds longest_life() const { return std::chrono::milliseconds(longest_); }
    std::uint64_t connections() const { return connections_; }

  private:
    static constexpr auto kDrip = 100ms;

    struct Client {
        explicit Client(net::io_context& io) : socket(io), timer(io) {}
        tcp::socket socket;
        net::steady_timer timer;
        Clock::time_point opened;
        std::size_t sent = 0;
        unsigned generation = 0;
        char byte = 0;
    };

    void open(Client& client) {
        const unsigned generation = ++client.generation;
        beast::error_code ignored;
        client.socket.close(ignored);
        client.timer.cancel();
        client.socket.open(tcp::v4(), ignored);
        client.socket.bind(tcp::endpoint(source_, 0), ignored);
        client.socket.async_connect(server_, [this, &client, generation](beast::error_code error) {
            if (generation != client.generation) return;
            if (error) return open(client);
            client.opened = Clock::now();
            client.sent = 0;
            ++connections_;
            watch(client, generation);
            drip(client, generation);
        });
    }

    // The server never answers an unfinished request: a read ends only when
    // it lets the connection go.
    void watch(Client& client, unsigned generation) {
        client.socket.async_read_some(
            net::buffer(&client.byte, 1),
            [this, &client, generation](beast::error_code error, std::size_t) {
                if (generation != client.generation) return;
                if (!error) return watch(client, generation);
                const auto life = std::chrono::duration_cast<std::chrono::milliseconds>(
                    Clock::now() - client.opened);
                longest_ = std::max<std::int64_t>(longest_, life.count());
                open(client);
            });
    }

    void drip(Client& client, unsigned generation) {
        const char* next = client.sent < text_.size() ? &text_[client.sent] : "a";
        net::async_write(
            client.socket, net::buffer(next, 1),
            [this, &client, generation](beast::error_code error, std::size_t) {
                if (error || generation != client.generation) return;
                ++client.sent;
                client.timer.expires_after(kDrip);
                client.timer.async_wait([this, &client, generation](beast::error_code waited) {
                    if (!waited && generation == client.generation) {
                        drip(client, generation);
                    }
                });
            });
    }

    net::io_context io_;
    tcp::endpoint server_;
    net::ip::address source_;
    std::string text_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::atomic<std::int64_t> longest_{0};
    std::atomic<std::uint64_t> connections_{0};
    std::thread thread_;
};

TEST(ConnectionLimits, SlowClientsFromOneAddressCannotKeepAPageFromAnotherOut) {
    constexpr auto kDeadline = 1000ms;
    constexpr auto kFlood = 4s;
    live_test::SmallServer server(
        live::ServerOptions{.bind = "127.0.0.1", .port = 0, .request_deadline = kDeadline});
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    std::uint64_t most_connections = 0;
    std::chrono::milliseconds longest{0};
    std::uint64_t slow_connections = 0;
    {
        const auto start = Clock::now();
        SlowClients slow(server.port(), 200, "127.0.0.2");
        const auto sample = [&] {
            most_connections = std::max(most_connections, server.stats().connections.load());
        };
        while (Clock::now() - start < kFlood) {
            sample();
            // A page from another machine loads meanwhile.
            const auto page = live_test::raw_exchange(
                "127.0.0.1", server.port(), live_test::get_request("/", host), "127.0.0.3");
            EXPECT_EQ(page.status(), 200);
            const auto description =
                live_test::raw_exchange("127.0.0.1", server.port(),
                                        live_test::get_request("/panel.json", host), "127.0.0.3");
            EXPECT_EQ(description.status(), 200);
            const auto view = live_test::raw_exchange(
                "127.0.0.1", server.port(),
                live_test::upgrade_request("/view", host, "http://" + host), "127.0.0.3");
            EXPECT_EQ(view.status(), 101);
            std::this_thread::sleep_for(200ms);
        }
        longest = slow.longest_life();
        slow_connections = slow.connections();
    }
    std::printf("%llu slow connections; at most %llu open at once; the longest lived %lld ms\n",
                static_cast<unsigned long long>(slow_connections),
                static_cast<unsigned long long>(most_connections),
                static_cast<long long>(longest.count()));
    // Sixteen unfinished from 127.0.0.2, and what the page held as it was sampled.
    EXPECT_LE(most_connections, live::kMaxUnfinishedPerAddress + 2);
    EXPECT_GT(server.stats().refused_connections.load(), 0u);
    // Let go at the deadline, well before the flood ended.
    EXPECT_GT(longest, kDeadline / 2);
    EXPECT_LT(longest, 2 * kDeadline);
}

TEST(ConnectionLimits, AFullPanelTellsANewPageSoAndTakesItWhenThereIsRoom) {
    // Eight sockets: four viewers (a view and a control socket each).
    live_test::SmallServer server(live::ServerOptions{
        .bind = "127.0.0.1", .port = 0, .max_connections = 12, .kept_for_requests = 4});
    const unsigned short port = server.port();
    std::vector<std::unique_ptr<live_test::Socket>> viewers;
    for (int viewer = 0; viewer < 4; ++viewer) {
        viewers.push_back(std::make_unique<live_test::Socket>(port, "/view"));
        viewers.push_back(std::make_unique<live_test::Socket>(port, "/control"));
    }
    ASSERT_TRUE(wait_for([&] { return server.stats().websockets.load() == 8; }));

    const std::string message = "the panel has 4 viewers, the most it takes";
    const live_test::HttpAnswer page = live_test::http_get(port, "/");
    EXPECT_EQ(page.status, 503);
    EXPECT_NE(page.body.find(message), std::string::npos) << page.body;
    const live_test::HttpAnswer description = live_test::http_get(port, "/panel.json");
    EXPECT_EQ(description.status, 503);
    EXPECT_EQ(description.body, message + "\n");
    EXPECT_EQ(live_test::upgrade_status(port, "/view", "http://127.0.0.1:" + std::to_string(port)),
              503);
    // The page's own files still load: it shows the message.
    EXPECT_EQ(live_test::http_get(port, "/live.js").status, 200);

    viewers.pop_back();
    viewers.pop_back();
    ASSERT_TRUE(wait_for([&] { return server.stats().websockets.load() == 6; }));
    EXPECT_EQ(live_test::http_get(port, "/").status, 200);
}

// A WebSocket that never reads, with a small receive buffer, so that what
// the server sends it soon waits on the server's side.
class NeverReading {
  public:
    NeverReading(unsigned short port, const std::string& path) : ws_(io_) {
        tcp::socket& socket = beast::get_lowest_layer(ws_).socket();
        socket.open(tcp::v4());
        socket.set_option(net::socket_base::receive_buffer_size(kReceiveBuffer));
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        const std::string host = "127.0.0.1:" + std::to_string(port);
        ws_.set_option(beast::websocket::stream_base::decorator(
            [host](beast::websocket::request_type& request) {
                request.set(beast::http::field::origin, "http://" + host);
            }));
        ws_.handshake(host, path);
    }

    // Sends `message` `count` times, or until the server lets the socket
    // go, for at most `within`; how many went.
    std::size_t send(const std::string& message, std::size_t count,
                     std::chrono::seconds within = 30s) {
        message_ = message;
        left_ = count;
        sent_ = 0;
        io_.restart();
        next();
        io_.run_for(within);
        return sent_;
    }
    bool let_go() const { return let_go_; }

  private:
    static constexpr int kReceiveBuffer = 4096;

    void next() {
        if (left_ == 0 || let_go_) return;
        ws_.text(true);
        ws_.async_write(net::buffer(message_), [this](beast::error_code error, std::size_t) {
            if (error) {
                let_go_ = true;
                return;
            }
            --left_;
            ++sent_;
            next();
        });
    }

    net::io_context io_;
    beast::websocket::stream<beast::tcp_stream> ws_;
    std::string message_;
    std::size_t left_ = 0;
    std::size_t sent_ = 0;
    bool let_go_ = false;
};

TEST(SocketBounds, AViewSocketFloodedWithBadAcksIsLetGoWithinItsBound) {
    live_test::SmallServer server(live::ServerOptions{.bind = "127.0.0.1", .port = 0});
    NeverReading view(server.port(), "/view");
    const std::size_t sent = view.send(R"({"type":"ack","frame":4000000000})", 2000000);
    EXPECT_TRUE(view.let_go()) << "still open after " << sent << " bad acks";
    const std::uint64_t peak = server.stats().socket_queue_peak.load();
    const std::size_t bound = live::queue_bound(live::SocketKind::view, server.panel().size);
    std::printf("%zu bad acks sent; at most %llu bytes waited (the bound %zu)\n", sent,
                static_cast<unsigned long long>(peak), bound);
    EXPECT_LE(peak, bound);
    // The replies did pile up: the bound, not something else, let it go.
    EXPECT_GT(peak, 32u * 1024u);
    EXPECT_TRUE(wait_for([&] { return server.stats().connections.load() == 0; }));
    EXPECT_EQ(server.stats().queued_bytes.load(), 0u);
}

TEST(SocketBounds, ErrorRepliesOnTheAudioSocketAreNotLetGoAsSound) {
    constexpr std::uint64_t kChunks = 40;
    constexpr std::uint64_t kKeptChunks = 16;
    live_test::SmallServer server(live::ServerOptions{.bind = "127.0.0.1", .port = 0});
    NeverReading audio(server.port(), "/audio");
    // Replies to bad messages, a batch at a time, each answered before the
    // next, until some wait on the server's side (the kernel's buffers full)
    // and well within the bound on replies.
    constexpr std::size_t kBatch = 250;
    std::uint64_t sent = 0;
    for (int batch = 0; batch < 2000 && server.stats().queued_bytes.load() < 2 * 1024; ++batch) {
        sent += audio.send("{}", kBatch);
        ASSERT_TRUE(wait_for([&] { return server.stats().refused_messages.load() == sent; }));
    }
    ASSERT_GE(server.stats().queued_bytes.load(), 2u * 1024u);
    ASSERT_FALSE(audio.let_go());

    const std::size_t chunk_bytes =
        live::kSoundHeaderBytes + 2 * sizeof(std::int16_t) * live::kSoundFormat.chunk_frames;
    for (std::uint64_t chunk = 1; chunk <= kChunks; ++chunk) server.publish_sound(chunk);
    ASSERT_TRUE(
        wait_for([&] { return server.stats().sound_bytes.load() >= kChunks * chunk_bytes; }));
    // The page reads nothing: every chunk beyond the 16 kept is let go, and
    // nothing else is counted as sound let go.
    EXPECT_EQ(server.stats().sound_chunks_dropped.load(), kChunks - kKeptChunks);
}

}  // namespace

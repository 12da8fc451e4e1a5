/*
 * Runs one HTTP connection as a loop of asynchronous steps: a request is read, checked and
 * answered, and the next is read once the answer is written. A request passes the host check, then
 * on a keyed server the key check, and only then becomes an upgrade or a page, data or snapshot
 * answer; a badly framed one leaves the loop and ends in a lingering close. Each pending operation
 * holds a shared pointer to the session, which therefore goes when a step starts nothing new. An
 * upgrade hands the socket and its slot to a SocketSession and ends this session.
 */
#include "tools/live/http_session.h"

#include <array>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>

#include "host/panels/png_file.h"
#include "tools/live/key_access.h"
#include "tools/live/origin_rules.h"
#include "tools/live/page_files.h"
#include "tools/live/request_framing.h"
#include "tools/live/socket_session.h"

namespace live {
namespace {

namespace http = beast::http;
namespace websocket = beast::websocket;

// How long an answer may take to be written to a client reading it.
constexpr auto kAnswerTimeout = std::chrono::seconds(30);
// After a refused request, what the client still sends is read and dropped
// for at most this long, so that closing does not reset the connection
// before the client has read the answer.
constexpr auto kLingerTime = std::chrono::seconds(2);
// The sockets a page opens: its view and its control socket.
constexpr std::size_t kSocketsPerViewer = 2;
// Seconds a page told the panel is full may wait before asking again.
constexpr const char* kRetryAfterSeconds = "10";
constexpr const char* kPlainText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

// The ending is matched as written, case included. An unlisted ending falls to a plain byte
// stream, and since answers carry nosniff the browser will not guess better: a page file of a new
// kind needs its line here.
const char* content_type_of(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".txt")) return "text/plain; charset=utf-8";
    if (name.ends_with(".json")) return "application/json";
    if (name.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

// What a refused connection still sends goes here, unread: every session
// runs on the one network thread.
std::array<char, 16 * 1024>& dropped_bytes() {
    static std::array<char, 16 * 1024> bytes;
    return bytes;
}

// One HTTP connection: requests for the page and its data, or the upgrade
// to one of the sockets.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    // slot_ is built from server_->stats, so server_ must stay declared before slot_: members are
    // set up in the order of their declarations.
    HttpSession(tcp::socket&& socket, ServerState* server, UnfinishedSlot unfinished)
        : stream_(std::move(socket)),
          server_(server),
          slot_(server_->stats),
          unfinished_(std::move(unfinished)) {}

    void read() {
        // Waiting for the next request on a kept connection is unfinished
        // again, and counts against its address.
        if (!unfinished_.take()) return close();
        // A parser serves for one message, so each request gets a new one. buffer_ is kept, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(kHttpHeaderLimit);
        parser_->body_limit(kHttpBodyLimit);
        // One deadline covers header and body: the body read in header_read does not renew it, so
        // sending slowly gains a client no time.
        stream_.expires_after(server_->options.request_deadline);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->header_read(error);
                                });
    }

  private:
    using Request = http::request<http::string_body>;
    using Response = http::response<http::string_body>;
    enum class Then { read_next, close, linger };
    enum class Shown { as_page, as_text };

    void header_read(beast::error_code error) {
        if (error) return read_failed(error);
        if (auto refusal = framing_refusal(parser_->get())) return refuse(*refusal);
        if (parser_->is_done()) return request_read();
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (error) return self->read_failed(error);
                             self->request_read();
                         });
    }

    void read_failed(beast::error_code error) {
        if (auto refusal = read_refusal(error, parser_->get())) return refuse(*refusal);
        close();
    }

    void request_read() {
        // The request is whole, so its address gets the place back before the answer is written; a
        // client slow to read its answer does not count as unfinished. read() takes the place
        // again.
        unfinished_.give_back();
        stream_.expires_after(kAnswerTimeout);
        Request request = parser_->release();
        const std::string host(request[http::field::host]);
        const unsigned short port = server_->local.port();
        // Host names pass only on a keyed server, where check_key still stands behind this test.
        const HostNames names = server_->keyed() ? HostNames::allowed : HostNames::refused;
        if (!host_allowed(host, port, names)) {
            return respond(request, http::status::forbidden,
                           "gaugeview: this server answers only to its own address and port\n",
                           kPlainText);
        }
        const bool upgrade_asked = websocket::is_upgrade(request);
        if (server_->keyed()) {
            const KeyCheck check = check_key(request, *server_->options.key, port);
            // Browsers do not follow a redirect in a WebSocket handshake, so an upgrade with the
            // key in its address is refused even when the key is right: sockets get in by the
            // cookie alone, which an earlier page request has set.
            if (check.verdict == KeyVerdict::refuse ||
                (check.verdict == KeyVerdict::exchange && upgrade_asked)) {
                if (upgrade_asked) server_->stats.refused_connections++;
                return respond(request, http::status::forbidden, key_page(), kHtml);
            }
            if (check.verdict == KeyVerdict::exchange) {
                // The browser asks again at the address without the key, this time with the
                // cookie, so the key does not stay in the address bar.
                auto response = response_to(request, http::status::see_other, "", kPlainText);
                response->set(http::field::location, check.location);
                response->set(http::field::set_cookie, key_cookie(*server_->options.key, port));
                return send(std::move(response));
            }
        }
        if (upgrade_asked) return upgrade(std::move(request), host);
        if (request.method() == http::verb::unknown) {
            return respond(request, http::status::not_implemented, "method not implemented\n",
                           kPlainText);
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            auto response = response_to(request, http::status::method_not_allowed,
                                        "only GET and HEAD\n", kPlainText);
            response->set(http::field::allow, "GET, HEAD");
            return send(std::move(response));
        }
        route(request);
    }

    void upgrade(Request request, const std::string& host) {
        const std::string full_target(request.target());
        // Only a view's address has a query: the view it asks for.
        const auto question = full_target.find('?');
        const std::string target = full_target.substr(0, question);
        const std::string query =
            question == std::string::npos ? std::string() : full_target.substr(question + 1);
        // "/control?x=1" is no socket, while "/control?" has an empty query and passes as
        // "/control".
        if (!query.empty() && target != "/view") {
            return respond(request, http::status::not_found, "no such socket\n",
                           "text/plain; charset=utf-8");
        }
        SocketKind kind;
        if (target == "/view") {
            kind = SocketKind::view;
        } else if (target == "/control") {
            kind = SocketKind::control;
        } else if (target == "/audio") {
            kind = SocketKind::audio;
        } else {
            return respond(request, http::status::not_found, "no such socket\n", kPlainText);
        }
        // Browsers let a page open a WebSocket to another server and only report the page's
        // origin, so the origin is compared here with the host the request named.
        if (!origin_allowed(std::string(request[http::field::origin]), host)) {
            server_->stats.refused_connections++;
            return respond(request, http::status::forbidden,
                           "gaugeview: sockets are for this server's own page\n", kPlainText);
        }
        if (server_->full_for(1)) {
            server_->stats.refused_connections++;
            return full(request, Shown::as_text);
        }
        // The answer deadline set in request_read must not cut off a long-lived socket, so it is
        // lifted before the socket is released. slot_ moves along to the new session; this one has
        // nothing pending afterwards and ends.
        stream_.expires_never();
        auto session = std::make_shared<SocketSession>(stream_.release_socket(), server_, kind,
                                                       std::move(slot_), query);
        session->accept(std::move(request));
    }

    void route(const Request& request) {
        const std::string target_text(request.target());
        const std::string_view target = target_text;
        const auto question = target.find('?');
        const std::string_view path = target.substr(0, question);
        const std::string_view query =
            question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
        // A new page, or one coming back, is told at once when there is no
        // room for its sockets.
        if ((path == "/" || path == "/panel.json") && server_->full_for(kSocketsPerViewer)) {
            return full(request, path == "/" ? Shown::as_page : Shown::as_text);
        }
        if (path == "/panel.json") {
            return respond(request, http::status::ok, server_->description, "application/json");
        }
        // Statistics, snapshots and the page's other files are answered even when the panel is
        // full: they need no socket.
        if (path == "/stats.json") {
            return respond(request, http::status::ok, server_->stats.json(), "application/json");
        }
        if (path == "/snapshot.png") return snapshot(request, query);
        const std::string_view name = path == "/" ? std::string_view("index.html") : path.substr(1);
        // The name is compared whole with those in the table and never resolved against folders,
        // so a path such as "/../x" just has to match an entry like any other.
        for (const run::EmbeddedFile& file : page_files()) {
            if (file.name == name) {
                return respond(request, http::status::ok, std::string(file.bytes),
                               content_type_of(name));
            }
        }
        respond(request, http::status::not_found, "not found\n", kPlainText);
    }

    // 503: the panel has as many viewers as it takes. The page shows the text.
    void full(const Request& request, Shown shown) {
        const std::string message = server_->full_message();
        const bool page = shown == Shown::as_page;
        std::string body = page ? "<!doctype html>\n<meta charset=\"utf-8\">\n"
                                  "<title>gaugeview: the panel is full</title>\n<p>" +
                                      message + "</p>\n"
                                : message + "\n";
        auto response = response_to(request, http::status::service_unavailable, std::move(body),
                                    page ? kHtml : kPlainText);
        response->set(http::field::retry_after, kRetryAfterSeconds);
        send(std::move(response));
    }

    void snapshot(const Request& request, std::string_view query) {
        // Without a frame number the newest frame is sent. The shared pointer keeps the frame
        // alive while it is encoded, even if a newer one takes its place.
        std::shared_ptr<const Frame> frame = server_->panel_newest();
        if (query.starts_with("frame=")) {
            std::uint32_t number = 0;
            const std::string_view text = query.substr(6);
            const auto [end, problem] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            // The whole text must be a number that fits: "12x" stops at the x, "4294967296" is out
            // of range for 32 bits and an empty text holds no digit; each is a 400.
            if (problem != std::errc() || end != text.data() + text.size()) {
                return respond(request, http::status::bad_request, "bad frame number\n",
                               kPlainText);
            }
            frame = server_->frame_numbered(number);
            if (!frame) {
                return respond(request, http::status::not_found,
                               "frame " + std::string(text) + " is not kept\n", kPlainText);
            }
        }
        if (!frame) {
            return respond(request, http::status::service_unavailable, "no frame yet\n",
                           kPlainText);
        }
        // The live panel's frames are opaque: colour alone.
        const Bytes png = host::png_bytes(frame->canvas, host::PngColours::rgb);
        auto response = response_to(request, http::status::ok, std::string(png.begin(), png.end()),
                                    "image/png");
        response->set("X-Frame-Number", std::to_string(frame->number));
        send(std::move(response));
    }

    // The answer to a request read whole, with the headers every answer has.
    static std::shared_ptr<Response> response_to(const Request& request, http::status status,
                                                 std::string body, const char* content_type) {
        auto response = answer(status, request.version(), content_type);
        response->keep_alive(request.keep_alive());
        // HEAD gets the length the body would have but no body; for the others prepare_payload
        // sets the length, so it must follow the body.
        if (request.method() == http::verb::head) {
            response->content_length(body.size());
        } else {
            response->body() = std::move(body);
            response->prepare_payload();
        }
        return response;
    }

    // Takes the version rather than the request, so that refuse can use it for a request that was
    // not read whole.
    static std::shared_ptr<Response> answer(http::status status, unsigned version,
                                            const char* content_type) {
        auto response = std::make_shared<Response>(status, version);
        response->set(http::field::server, "gaugeview");
        response->set(http::field::content_type, content_type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("X-Frame-Options", "DENY");
        response->set("Referrer-Policy", "no-referrer");
        // Scripts and styles run only from this server's own files: an inline script or style
        // added to a page would be blocked by the browser.
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' blob: data:; "
                      "style-src 'self'; script-src 'self'; frame-ancestors 'none'");
        return response;
    }

    void respond(const Request& request, http::status status, std::string body,
                 const char* content_type) {
        send(response_to(request, status, std::move(body), content_type));
    }

    // A request framed wrongly: its status and reason, then the connection
    // closes, since what follows it cannot be told from a request.
    void refuse(const Refusal& refusal) {
        // 11 is Beast's way to write HTTP/1.1; the refused request's own version may not have been
        // read.
        auto response = answer(refusal.status, 11, kPlainText);
        response->keep_alive(false);
        response->body() = refusal.reason + "\n";
        response->prepare_payload();
        // request_read, which sets the answer deadline, was not reached, and little of the
        // request's own deadline may be left.
        stream_.expires_after(kAnswerTimeout);
        send(std::move(response), Then::linger);
    }

    void send(std::shared_ptr<Response> response, Then then = Then::read_next) {
        // A client that wants no further request turns read_next into close; linger stays, as it
        // closes in its own way.
        if (!response->keep_alive() && then == Then::read_next) then = Then::close;
        // The write only refers to the response, so the handler holds it until the write is done.
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response, then](beast::error_code error, std::size_t) {
                if (error || then == Then::close) return self->close();
                if (then == Then::linger) return self->linger();
                self->read();
            });
    }

    void linger() {
        beast::error_code ignored;
        // Ending only the sending side tells the client the answer is complete, while what it
        // still sends can be read.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once, not in drop_what_comes, so a client that keeps sending is cut off after two
        // seconds in all.
        stream_.expires_after(kLingerTime);
        drop_what_comes();
    }

    void drop_what_comes() {
        stream_.async_read_some(net::buffer(dropped_bytes()),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (error) return self->close();
                                    self->drop_what_comes();
                                });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    ServerState* server_;
    ConnectionSlot slot_;
    UnfinishedSlot unfinished_;
};

}  // namespace

void serve_http(tcp::socket&& socket, ServerState* server, UnfinishedSlot unfinished) {
    // read() calls shared_from_this, so the session must be owned by a shared pointer first; after
    // this returns, only the pending read keeps it alive.
    auto session = std::make_shared<HttpSession>(std::move(socket), server, std::move(unfinished));
    session->read();
}

}  // namespace live

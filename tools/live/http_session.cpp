#include "tools/live/http_session.h"

#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>

#include "host/panels/png_file.h"
#include "tools/live/origin_rules.h"
#include "tools/live/page_files.h"
#include "tools/live/socket_session.h"

namespace live {
namespace {

namespace http = beast::http;
namespace websocket = beast::websocket;

constexpr auto kHttpTimeout = std::chrono::seconds(30);
constexpr std::size_t kHttpHeaderLimit = 8 * 1024;
constexpr std::size_t kHttpBodyLimit = 4 * 1024;

const char* content_type_of(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".txt")) return "text/plain; charset=utf-8";
    if (name.ends_with(".json")) return "application/json";
    if (name.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

// One HTTP connection: requests for the page and its data, or the upgrade
// to one of the sockets.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket&& socket, ServerState* server)
        : stream_(std::move(socket)), server_(server), slot_(server_->stats) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(kHttpHeaderLimit);
        parser_->body_limit(kHttpBodyLimit);
        stream_.expires_after(kHttpTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->request_read(error);
                         });
    }

  private:
    using Request = http::request<http::string_body>;

    void request_read(beast::error_code error) {
        if (error) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
            return;
        }
        Request request = parser_->release();
        const std::string host(request[http::field::host]);
        if (!host_allowed(host, server_->acceptor.local_endpoint().port())) {
            return respond(request, http::status::forbidden,
                           "gaugeview: this server answers only to its address or localhost\n",
                           "text/plain; charset=utf-8");
        }
        if (websocket::is_upgrade(request)) return upgrade(std::move(request), host);
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return respond(request, http::status::method_not_allowed, "only GET\n",
                           "text/plain; charset=utf-8");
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
            return respond(request, http::status::not_found, "no such socket\n",
                           "text/plain; charset=utf-8");
        }
        if (!origin_allowed(std::string(request[http::field::origin]), host)) {
            server_->stats.refused_connections++;
            return respond(request, http::status::forbidden,
                           "gaugeview: sockets are for this server's own page\n",
                           "text/plain; charset=utf-8");
        }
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
        if (path == "/panel.json") {
            return respond(request, http::status::ok, server_->description, "application/json");
        }
        if (path == "/stats.json") {
            return respond(request, http::status::ok, server_->stats.json(), "application/json");
        }
        if (path == "/snapshot.png") return snapshot(request, query);
        const std::string_view name = path == "/" ? std::string_view("index.html") : path.substr(1);
        for (const run::EmbeddedFile& file : page_files()) {
            if (file.name == name) {
                return respond(request, http::status::ok, std::string(file.bytes),
                               content_type_of(name));
            }
        }
        respond(request, http::status::not_found, "not found\n", "text/plain; charset=utf-8");
    }

    void snapshot(const Request& request, std::string_view query) {
        std::shared_ptr<const Frame> frame = server_->panel_newest();
        if (query.starts_with("frame=")) {
            std::uint32_t number = 0;
            const std::string_view text = query.substr(6);
            const auto [end, problem] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            if (problem != std::errc() || end != text.data() + text.size()) {
                return respond(request, http::status::bad_request, "bad frame number\n",
                               "text/plain; charset=utf-8");
            }
            frame = server_->frame_numbered(number);
            if (!frame) {
                return respond(request, http::status::not_found,
                               "frame " + std::string(text) + " is not kept\n",
                               "text/plain; charset=utf-8");
            }
        }
        if (!frame) {
            return respond(request, http::status::service_unavailable, "no frame yet\n",
                           "text/plain; charset=utf-8");
        }
        // The live panel's frames are opaque: colour alone.
        const Bytes png = host::png_bytes(frame->canvas, host::PngColours::rgb);
        respond(request, http::status::ok, std::string(png.begin(), png.end()), "image/png",
                frame->number);
    }

    void respond(const Request& request, http::status status, std::string body,
                 const char* content_type, std::optional<std::uint32_t> frame = std::nullopt) {
        auto response =
            std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::server, "gaugeview");
        response->set(http::field::content_type, content_type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("X-Frame-Options", "DENY");
        response->set("Referrer-Policy", "no-referrer");
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' blob: data:; "
                      "style-src 'self'; script-src 'self'; frame-ancestors 'none'");
        if (frame) response->set("X-Frame-Number", std::to_string(*frame));
        response->keep_alive(request.keep_alive());
        if (request.method() == http::verb::head) {
            response->content_length(body.size());
        } else {
            response->body() = std::move(body);
            response->prepare_payload();
        }
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                if (error || !response->keep_alive()) {
                    beast::error_code ignored;
                    self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                    return;
                }
                self->read();
            });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    ServerState* server_;
    ConnectionSlot slot_;
};

}  // namespace

void serve_http(tcp::socket&& socket, ServerState* server) {
    std::make_shared<HttpSession>(std::move(socket), server)->read();
}

}  // namespace live

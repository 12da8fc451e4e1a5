// One WebSocket of the live panel, of one of three kinds, with its bounded
// outgoing queue:
//
//   view     a full frame on opening, then the tiles changed since; the page
//            acknowledges each frame and at most two are in flight, so a
//            slow page skips to the newest. Its address names its view
//            (view_request.h): the panel at its own size, or a view the
//            screen shares with every screen asking for the same
//   control  the page's commands in, the host's answers, values and state
//            out; a page that stops reading is let go
//   audio    the mix, the oldest chunks let go when the page falls behind
//
// Whatever a page does, the bytes waiting for it stay within queue_bound():
// beyond it (a page that sends and never reads) the socket is closed.
#pragma once

#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "tools/live/server_state.h"
#include "tools/live/tiles.h"

namespace live {

// The most bytes a socket of this kind keeps waiting for its page.
std::size_t queue_bound(SocketKind kind, const host::Size& panel);

// A message waiting to be written: binary or text.
struct Outgoing {
    std::shared_ptr<const Bytes> binary;
    std::shared_ptr<const std::string> text;
    std::size_t size() const { return binary ? binary->size() : text->size(); }
};

class SocketSession : public std::enable_shared_from_this<SocketSession> {
  public:
    // `view_query`: a view socket's query, the view it asks for (empty: the
    // panel at its own size).
    SocketSession(tcp::socket&& socket, ServerState* server, SocketKind kind, ConnectionSlot slot,
                  std::string view_query = {});
    ~SocketSession();

    // Completes the upgrade; once open, the socket is in the server's list.
    void accept(beast::http::request<beast::http::string_body> request);

    ViewId view() const { return view_; }
    bool closed() const { return closed_; }

    void send_text(std::string text);
    void send(Outgoing outgoing);
    // The view: the tiles changed in a newer frame.
    void frame_changed(const TileSet& changed);
    // The control socket: the values and state, when newer and the page keeps up.
    void offer_broadcasts();
    // The audio socket: a chunk of the mix.
    void sound(std::shared_ptr<const Bytes> chunk);
    void close();

  private:
    // The largest message the page may send on this socket.
    std::size_t cap() const;
    void drop_oldest_sound();
    void opened();
    // The view socket's view joined; false, the socket told why and
    // closing, when it is given none.
    bool join_view();
    void read();
    void refuse(const std::optional<std::uint64_t>& id, const std::string& why);
    void message(const std::string& text, bool binary);
    void send_frame();
    void write();
    void written(beast::error_code error);

    beast::websocket::stream<beast::tcp_stream> ws_;
    ServerState* server_;
    SocketKind kind_;
    ConnectionSlot slot_;
    ClientId id_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> queue_;
    std::size_t queued_bytes_ = 0;
    std::size_t queue_bound_;
    std::size_t reply_bytes_ = 0;  // of those, text on the view and audio sockets
    bool writing_ = false;
    bool closed_ = false;
    bool close_when_written_ = false;
    bool accepted_ = false;
    // The view.
    std::string view_query_;
    ViewId view_ = kPanelView;
    ViewRegistry* joined_ = nullptr;  // left when the socket goes
    host::Size view_size_;
    TileSet dirty_;
    bool dirty_is_newest_ = false;  // dirty_ is the newest frame's changes alone
    std::deque<std::uint32_t> in_flight_;
    std::uint32_t last_sent_ = 0;
    bool sent_any_ = false;
    // The control socket.
    std::uint64_t values_seen_ = 0;
    std::uint64_t state_seen_ = 0;
};

}  // namespace live

// A server bound to an address other than 127.0.0.1 or ::1 (here 127.0.0.2,
// another loopback address) wants its key: without it every request and
// upgrade is refused; the key in the address is exchanged once for a cookie
// that lets the browser in, sockets included; the key, kept in its file,
// outlives a restart, and a new one locks the old browsers out. Such a
// server also answers to host names, while its sockets keep to the page's
// own origin.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "host/host_error.h"
#include "tests/live/raw_http.h"
#include "tests/live/small_server.h"
#include "tools/live/key_file.h"
#include "tools/live/listen_address.h"

namespace {

using live_test::get_request;
using live_test::raw_exchange;
using live_test::SmallServer;
using live_test::upgrade_request;

constexpr const char* kKeyedAddress = "127.0.0.2";

// Port 0 takes any free port. A test that restarts the server passes the earlier port instead,
// because the cookie's name contains it.
live::ServerOptions keyed_options(const std::string& key, unsigned short port = 0) {
    return live::ServerOptions{.bind = kKeyedAddress, .port = port, .key = key};
}

// The port is always part of the result, since the server refuses a Host without it.
std::string host_of(const SmallServer& server, const std::string& name = kKeyedAddress) {
    return name + ":" + std::to_string(server.port());
}

// An empty host stands for the server's own address and port, and an empty cookie leaves the
// Cookie line out altogether and does not send an empty one.
live_test::RawAnswer get(const SmallServer& server, const std::string& target,
                         const std::string& cookie = "", const std::string& host = "") {
    const std::string cookie_line = cookie.empty() ? "" : "Cookie: " + cookie + "\r\n";
    return raw_exchange(kKeyedAddress, server.port(),
                        get_request(target, host.empty() ? host_of(server) : host, cookie_line));
}

// The cookie the server sets for the key, as the browser sends it back.
std::string cookie_for(const SmallServer& server, const std::string& key) {
    const live_test::RawAnswer answer = get(server, "/?key=" + key);
    EXPECT_EQ(answer.status(), 303);
    const std::string set_cookie(answer.response[boost::beast::http::field::set_cookie]);
    // What follows the first semicolon is attributes, which a browser keeps to itself:
    // "gaugeview_key_8080=K; HttpOnly" is sent back as "gaugeview_key_8080=K".
    return set_cookie.substr(0, set_cookie.find(';'));
}

std::filesystem::path fresh_folder() {
    // mkdtemp writes the folder's name over the six X's in place, so the pattern has to be a
    // string that can be changed. The path returned is built from it before it goes away.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "keyed-XXXXXX").string();
    return mkdtemp(pattern.data());
}

TEST(KeyedServer, WillNotListenBeyondThisMachinesOwnAddressWithoutAKey) {
    try {
        SmallServer server(live::ServerOptions{.bind = kKeyedAddress, .port = 0});
        // Reached only if the constructor did not throw; the refusal has to come while the server
        // is being made, before it could answer anybody.
        FAIL() << "listened on 127.0.0.2 without a key";
    } catch (const host::Error& error) {
        EXPECT_NE(std::string(error.what()).find("without a key"), std::string::npos)
            << error.what();
    }
}

TEST(KeyedServer, TheKeyIsExchangedOnceForACookieThatLetsTheBrowserIn) {
    const std::string key = live::make_key();
    SmallServer server(keyed_options(key));

    const live_test::RawAnswer bare = get(server, "/");
    EXPECT_EQ(bare.status(), 403);
    EXPECT_NE(bare.response.body().find("needs its key"), std::string::npos);
    EXPECT_EQ(get(server, "/panel.json").status(), 403);
    // A key of the right form but freshly made, so it is the value that is refused and not the
    // shape. The empty key after it must not count as a match either.
    EXPECT_EQ(get(server, "/?key=" + live::make_key()).status(), 403);
    EXPECT_EQ(get(server, "/?key=").status(), 403);

    const live_test::RawAnswer exchanged = get(server, "/?key=" + key);
    ASSERT_EQ(exchanged.status(), 303);
    // The redirect leads to the address without the key, so that it does not stay in the browser's
    // address bar.
    EXPECT_EQ(exchanged.response[boost::beast::http::field::location], "/");
    const std::string set_cookie(exchanged.response[boost::beast::http::field::set_cookie]);
    // Browsers do not keep cookies apart by port, so the port is in the name. Two servers on one
    // host would otherwise overwrite each other's cookie.
    const std::string cookie = "gaugeview_key_" + std::to_string(server.port()) + "=" + key;
    EXPECT_TRUE(set_cookie.starts_with(cookie + ";")) << set_cookie;
    for (const char* attribute : {"; HttpOnly", "; SameSite=Strict", "; Path=/"}) {
        EXPECT_NE(set_cookie.find(attribute), std::string::npos) << set_cookie;
    }
    // Only the key is taken out of the address; the other parameters survive the redirect.
    EXPECT_EQ(get(server, "/snapshot.png?frame=1&key=" + key)
                  .response[boost::beast::http::field::location],
              "/snapshot.png?frame=1");

    // The browser sends its cookies in one line, so the key's has to be found behind another one.
    const live_test::RawAnswer page = get(server, "/", "theme=dark; " + cookie);
    EXPECT_EQ(page.status(), 200);
    EXPECT_NE(page.response.body().find("/live.js"), std::string::npos);
    EXPECT_EQ(get(server, "/panel.json", cookie).status(), 200);
    // The cookie of another port, or a key that is nearly right, lets nobody in.
    EXPECT_EQ(get(server, "/", "gaugeview_key_1=" + key).status(), 403);
    // One character more and one fewer: the whole value has to match, not just its beginning.
    EXPECT_EQ(get(server, "/", cookie + "x").status(), 403);
    EXPECT_EQ(get(server, "/", cookie.substr(0, cookie.size() - 1)).status(), 403);
}

// The cookie and the origin are varied separately, so that a refusal can be put down to one of
// them.
struct Upgrade {
    const char* what;
    std::string path;
    bool with_cookie;
    bool own_origin;
    int status;
};

TEST(KeyedServer, SocketsNeedTheCookieAndThePagesOwnOrigin) {
    const std::string key = live::make_key();
    SmallServer server(keyed_options(key));
    const std::string cookie = cookie_for(server, key);
    // The key in the address is good only for the exchange on an ordinary request; a socket asked
    // for with it and no cookie is still refused. The last row holds a valid cookie and fails by
    // its origin alone. Status 101 means that the upgrade went through.
    const std::vector<Upgrade> cases = {
        {"no cookie", "/view", false, true, 403},
        {"the key in the address, no cookie", "/control?key=" + key, false, true, 403},
        {"the cookie", "/view", true, true, 101},
        {"the cookie, the control socket", "/control", true, true, 101},
        {"the cookie from another site's page", "/view", true, false, 403},
    };
    for (const Upgrade& upgrade : cases) {
        const std::string origin =
            upgrade.own_origin ? "http://" + host_of(server) : "http://evil.example";
        const std::string extra = upgrade.with_cookie ? "Cookie: " + cookie + "\r\n" : "";
        const live_test::RawAnswer answer =
            raw_exchange(kKeyedAddress, server.port(),
                         upgrade_request(upgrade.path, host_of(server), origin, extra));
        EXPECT_EQ(answer.status(), upgrade.status) << upgrade.what;
    }
}

TEST(KeyedServer, AnswersToHostNamesWithItsPortWhileSocketsKeepToThePagesOrigin) {
    const std::string key = live::make_key();
    SmallServer server(keyed_options(key));
    const std::string cookie = cookie_for(server, key);
    const std::string port = std::to_string(server.port());
    // All of these carry a valid cookie, so the Host alone decides. The name is free but the port
    // must be there and be the server's, and the name must be well formed: no underscore, no
    // leading hyphen, no empty part between dots.
    EXPECT_EQ(get(server, "/", cookie, "cockpit.local:" + port).status(), 200);
    EXPECT_EQ(get(server, "/", cookie, "panel-2:" + port).status(), 200);
    EXPECT_EQ(get(server, "/", cookie, "cockpit.local:1").status(), 403);
    EXPECT_EQ(get(server, "/", cookie, "cockpit.local").status(), 403);
    EXPECT_EQ(get(server, "/", cookie, "cockpit_local:" + port).status(), 403);
    EXPECT_EQ(get(server, "/", cookie, "-cockpit.local:" + port).status(), 403);
    EXPECT_EQ(get(server, "/", cookie, "cockpit..local:" + port).status(), 403);

    // The Origin is held against the Host of the same request. With both by name the socket opens;
    // with the Host by name and the Origin by number it is refused, though both lead to this
    // server.
    const std::string named = "cockpit.local:" + port;
    const std::string with_cookie = "Cookie: " + cookie + "\r\n";
    EXPECT_EQ(raw_exchange(kKeyedAddress, server.port(),
                           upgrade_request("/view", named, "http://" + named, with_cookie))
                  .status(),
              101);
    EXPECT_EQ(
        raw_exchange(kKeyedAddress, server.port(),
                     upgrade_request("/view", named, "http://" + host_of(server), with_cookie))
            .status(),
        403);
}

TEST(KeyedServer, TheKeyOutlivesARestartAndANewKeyLocksOldBrowsersOut) {
    // The folder "gaugeview" does not exist yet, so the first call has to make it along with the
    // file.
    const std::filesystem::path file = fresh_folder() / "gaugeview" / "key";
    const std::string key = live::load_or_make_key(file, false);
    std::string cookie;
    unsigned short port = 0;
    {
        // The braces end this server before the next one starts, as both listen on the same port.
        SmallServer first(keyed_options(key));
        port = first.port();
        cookie = cookie_for(first, key);
    }
    // With false a key already in the file is read back and not replaced; the test stops here if
    // it was, as the rest would then mean nothing.
    ASSERT_EQ(live::load_or_make_key(file, false), key);
    {
        SmallServer restarted(keyed_options(live::load_or_make_key(file, false), port));
        EXPECT_EQ(get(restarted, "/", cookie).status(), 200);
    }
    const std::string new_key = live::load_or_make_key(file, true);
    EXPECT_NE(new_key, key);
    // The port is kept so that the old cookie still has the right name, and only its value can be
    // what locks the browser out.
    SmallServer renewed(keyed_options(new_key, port));
    EXPECT_EQ(get(renewed, "/", cookie).status(), 403);
    EXPECT_EQ(get(renewed, "/", cookie_for(renewed, new_key)).status(), 200);
}

TEST(ListenAddress, OnlyThisMachinesOwnAddressIsKeylessAndTheNetworksAddressesComeFirst) {
    EXPECT_TRUE(live::served_without_key(live::resolve_bind("localhost")));
    EXPECT_TRUE(live::served_without_key(live::resolve_bind("127.0.0.1")));
    EXPECT_TRUE(live::served_without_key(live::resolve_bind("::1")));
    EXPECT_FALSE(live::served_without_key(live::resolve_bind("127.0.0.2")));
    EXPECT_FALSE(live::served_without_key(live::resolve_bind("0.0.0.0")));
    EXPECT_THROW(live::resolve_bind("no such name."), host::Error);

    EXPECT_EQ(live::page_addresses(live::resolve_bind("127.0.0.2"), 8080),
              std::vector<std::string>{"http://127.0.0.2:8080/"});
    // An IPv6 address is put in brackets, as its own colons would otherwise run into the port's.
    EXPECT_EQ(live::page_addresses(live::resolve_bind("::1"), 8080),
              std::vector<std::string>{"http://[::1]:8080/"});
    // Every IPv4 address of the machine, the loopback one (always up) last:
    // the QR code shows the first, one another machine can open.
    const std::vector<std::string> every =
        live::page_addresses(live::resolve_bind("0.0.0.0"), 8080);
    // Stops the test on an empty list, for which back() would be undefined.
    ASSERT_FALSE(every.empty());
    EXPECT_EQ(every.back(), "http://127.0.0.1:8080/");
    for (const std::string& address : every) {
        EXPECT_TRUE(address.starts_with("http://")) << address;
        EXPECT_TRUE(address.ends_with(":8080/")) << address;
        EXPECT_EQ(address.find('['), std::string::npos) << address;
    }
}

}  // namespace

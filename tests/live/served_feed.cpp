#include "tests/live/served_feed.h"

#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace live_test {

ServedFeed::ServedFeed(const std::string& gaugeview, const std::string& panel,
                       const std::string& modules) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(gaugeview.c_str(), gaugeview.c_str(), "serve", panel.c_str(), "--modules",
                modules.c_str(), "--port", "0", "--feed", "flightgear:0", nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
    // Two lines: where the page is, and where the feed listens.
    char line[512];
    const std::regex page(R"(http://127\.0\.0\.1:(\d+)/)");
    const std::regex feed(R"(udp://127\.0\.0\.1:(\d+))");
    for (int i = 0; i < 2 && std::fgets(line, sizeof(line), output_) != nullptr; ++i) {
        std::cmatch found;
        if (std::regex_search(line, found, page)) page_port_ = std::stoi(found[1]);
        if (std::regex_search(line, found, feed)) feed_port_ = std::stoi(found[1]);
    }
}

ServedFeed::~ServedFeed() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    if (output_ != nullptr) std::fclose(output_);
}

PacketSender::PacketSender(unsigned short port) : socket_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    to_.sin_family = AF_INET;
    to_.sin_port = htons(port);
    to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

PacketSender::~PacketSender() {
    ::close(socket_);
}

bool PacketSender::send(std::string_view packet) {
    return ::sendto(socket_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to_),
                    sizeof(to_)) == static_cast<ssize_t>(packet.size());
}

}  // namespace live_test

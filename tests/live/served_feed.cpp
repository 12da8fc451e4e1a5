/*
 * Starts the program as a child process, learns its two ports from what it prints, and sends
 * datagrams to a local port. The constructor blocks until two lines have come or the output ends.
 * PacketSender is independent of the process and needs only the feed's port.
 */
#include "tests/live/served_feed.h"

#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>
#include <vector>

namespace live_test {

ServedFeed::ServedFeed(const std::string& gaugeview, const std::string& panel,
                       const std::string& modules, const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {gaugeview, "serve", panel,    "--modules",   modules,
                                          "--port",  "0",     "--feed", "flightgear:0"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // These pointers lead into the strings of `arguments`, which must not change or go before
    // execv; the null ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(gaugeview.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // With the parent's write end closed, a child that dies early, or fails to exec and exits with
    // 127, ends the output, so the loop below stops and the ports stay 0.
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
    stop();
    // Closed only after the child has ended, as writing to a pipe with no reader would raise
    // SIGPIPE in it.
    if (output_ != nullptr) std::fclose(output_);
}

void ServedFeed::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Makes a second stop(), such as the destructor's, do nothing, since the system may reuse the
    // number.
    pid_ = -1;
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
    // An error gives -1, which matches no size; true means only that the system took the datagram,
    // not that it arrived.
    return ::sendto(socket_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to_),
                    sizeof(to_)) == static_cast<ssize_t>(packet.size());
}

}  // namespace live_test

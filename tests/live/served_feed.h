// `gaugeview serve` with a live feed, as the native tests and benchmarks
// run it: the program started in a process of its own on any free page
// port and any free feed port (it prints both), the twin-engine panel,
// stopped by its process id when the object goes; and a UDP sender of
// packets to the feed.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace live_test {

class ServedFeed {
  public:
    // gaugeview serve PANEL --modules MODULES --port 0 --feed flightgear:0, and
    // the options given.
    ServedFeed(const std::string& gaugeview, const std::string& panel, const std::string& modules,
               const std::vector<std::string>& options = {});
    ~ServedFeed();  // stop()
    // SIGTERM, then waits for it to end.
    void stop();
    ServedFeed(const ServedFeed&) = delete;
    ServedFeed& operator=(const ServedFeed&) = delete;

    // 0 when the program did not say.
    unsigned short page_port() const { return static_cast<unsigned short>(page_port_); }
    unsigned short feed_port() const { return static_cast<unsigned short>(feed_port_); }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
    int page_port_ = 0;
    int feed_port_ = 0;
};

// Datagrams to 127.0.0.1:port.
class PacketSender {
  public:
    explicit PacketSender(unsigned short port);
    ~PacketSender();
    PacketSender(const PacketSender&) = delete;
    PacketSender& operator=(const PacketSender&) = delete;

    // False when the system did not take it.
    bool send(std::string_view packet);

  private:
    int socket_;
    sockaddr_in to_{};
};

}  // namespace live_test

// `gaugeview serve` in a process of its own, for the viewers benchmark:
// started with the arguments given on a free port of the loopback address,
// found by the address it prints, and stopped as Ctrl-C stops it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench_live {

class ServedPanel {
  public:
    // Throws std::runtime_error when it does not start.
    ServedPanel(const std::string& program, const std::vector<std::string>& arguments);
    ~ServedPanel();
    ServedPanel(const ServedPanel&) = delete;
    ServedPanel& operator=(const ServedPanel&) = delete;

    pid_t pid() const { return pid_; }
    unsigned short port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    unsigned short port_ = 0;
};

}  // namespace bench_live

// Screens of the live panel as cheap as can be, for its benchmarks: many
// view sockets on one thread, each taking frames and acknowledging each as
// soon as it comes, as a page that keeps up does. They count what they took.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench {

struct ViewCounts {
    std::atomic<std::uint64_t> open{0};
    std::atomic<std::uint64_t> frames{0};
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> closed{0};
};

class ViewClients {
  public:
    // Opens a view socket for each path ("/view?gauges=suction&width=480&height=480")
    // to the server on the loopback port, and serves them on a thread of its own.
    ViewClients(unsigned short port, const std::vector<std::string>& paths);
    ~ViewClients();  // closes them
    ViewClients(const ViewClients&) = delete;
    ViewClients& operator=(const ViewClients&) = delete;

    const ViewCounts& counts() const { return counts_; }

  private:
    struct Io;
    std::unique_ptr<Io> io_;
    ViewCounts counts_;
    std::thread thread_;
};

}  // namespace bench

// How far a long piece of work has come, on one line of the terminal: shown
// once the work has taken longer than a moment, when standard error is a
// terminal, and cleared when the work is done.
//
//     gaugeview: filming [##########..........] 10 of 20 s (50 %)
#pragma once

#include <chrono>
#include <string>

namespace gaugeview {

class Progress {
  public:
    // `what` says what is being done ("recording"); the work is `total`
    // seconds long.
    Progress(std::string what, double total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(double done);

  private:
    using Clock = std::chrono::steady_clock;
    std::string what_;
    double total_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_;
    Clock::time_point last_;
};

}  // namespace gaugeview

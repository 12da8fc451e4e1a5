/*
 * Keeps a progress bar on one line of standard error, returning to the start of the line for each
 * redraw. Callers may call update as often as they like, since calls that come too early or too
 * soon after the last drawing return at once.
 */
#include "tools/gaugeview/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace gaugeview {
namespace {

// Shown once the work has taken this long, and then as often.
constexpr auto kShowAfter = std::chrono::seconds(1);
constexpr auto kShowEvery = std::chrono::milliseconds(250);
constexpr int kBarWidth = 20;
constexpr int kLineWidth = 79;

}  // namespace

Progress::Progress(std::string what, double total)
    : what_(std::move(what)),
      total_(total),
      shown_(isatty(STDERR_FILENO) == 1),
      start_(Clock::now()) {}

Progress::~Progress() {
    if (drawn_) std::fprintf(stderr, "\r%*s\r", kLineWidth, "");
}

void Progress::update(double done) {
    if (!shown_ || !(total_ > 0.0)) return;
    const auto now = Clock::now();
    // last_ has no meaning until something was drawn, hence the test of drawn_ first.
    if (now - start_ < kShowAfter || (drawn_ && now - last_ < kShowEvery)) return;
    const double share = std::clamp(done / total_, 0.0, 1.0);
    // Rounded down: 10 of 20 s fills 10 of the 20 marks, and the bar is full only when the work
    // is.
    const int filled = static_cast<int>(share * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(stderr, "\rgaugeview: %s [%s] %.0f of %.0f s (%.0f %%)", what_.c_str(),
                 bar.c_str(), done, total_, 100.0 * share);
    std::fflush(stderr);
    drawn_ = true;
    last_ = now;
}

}  // namespace gaugeview

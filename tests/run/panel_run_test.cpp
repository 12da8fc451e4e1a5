// A panel run from its sources: the scenario and a feed each set only what
// they hold, the page is refused what the feed holds (naming it), every
// setting is checked again as a tick applies it, and a reset leaves the
// feed's variables as the feed set them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "host/panels/panel.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/run/panel_facts.h"
#include "tools/run/panel_run.h"
#include "tools/run/scenario.h"

namespace {

// Runs a run::PanelRun over a tachometer panel and reads the outcome from the shared store,
// host::variables(). Each test attaches a FixedFeed with the list of tokens it holds, ticks, then
// compares the store with what was offered. run.set() answers std::nullopt when it takes a value,
// otherwise the reason as text. No expected value depends on how long a tick is.
constexpr std::uint32_t kRpm1 = 136;
constexpr std::uint32_t kRpm2 = 171;
constexpr std::uint32_t kSuction = 353;

// A feed that offers the same settings at every tick.
class FixedFeed : public run::TickSource {
  public:
    explicit FixedFeed(run::TickInput offer) : offer_(std::move(offer)) {}
    // The elapsed time is ignored, so the offer never varies; the count shows whether a tick still
    // consulted the feed.
    run::TickInput advance(double) override {
        ++asked;
        return offer_;
    }
    int asked = 0;

  private:
    run::TickInput offer_;
};

class PanelRunTest : public ::testing::Test {
  protected:
    // The store is shared between tests, so it is reset first; values left by an earlier test
    // would otherwise stand where cruise values are expected.
    void SetUp() override {
        host::variables().reset();
        panel.start();
    }
    double value(std::uint32_t token) const { return host::variables().value(token); }

    // Must stay declared before run, which is built from it: members are constructed in this
    // order.
    host::Panel panel{{"tachometer"}, GAUGE_MODULE_FOLDER};
    run::PanelRun run{panel};
};

TEST_F(PanelRunTest, TheFeedHoldsWhatItNamesAndTheScenarioTheRest) {
    run.player().load(run::parse_scenario("t=0 engine1_rpm=1000 engine2_rpm=1100\nt=10\n", "both",
                                          run::facts_of(panel)));
    run.player().play();
    FixedFeed feed({.settings = {{.token = kRpm1, .value = 2500.0},
                                 {.token = kSuction, .value = 5.0}},  // not held: ignored
                    .clicks = {}});
    run.attach_feed(feed, "FlightGear", {kRpm1});
    run.tick();
    EXPECT_EQ(feed.asked, 1);
    EXPECT_EQ(value(kRpm1), 2500.0);
    EXPECT_EQ(value(kRpm2), 1100.0);
    EXPECT_EQ(value(kSuction), host::find_variable(kSuction)->cruise_value);
    EXPECT_EQ(value(run::kTicksToken), 1.0);

    EXPECT_EQ(run.holder_of(kRpm1), "FlightGear");
    EXPECT_EQ(run.holder_of(kRpm2), std::nullopt);
    EXPECT_EQ(run.set(kRpm1, 100.0), "engine1_rpm comes from FlightGear while its feed runs");
    EXPECT_EQ(run.set(kRpm2, 100.0), std::nullopt);
    EXPECT_EQ(value(kRpm2), 100.0);

    run.detach_feed();
    EXPECT_EQ(run.set(kRpm1, 100.0), std::nullopt);
    // The scenario is still playing, so this tick writes its 1000 over the 100 just set.
    run.tick();
    EXPECT_EQ(feed.asked, 1);
    EXPECT_EQ(value(kRpm1), 1000.0);  // the scenario's again
}

TEST_F(PanelRunTest, EverySettingIsCheckedAsItIsApplied) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FixedFeed feed({.settings = {{.token = kRpm1, .value = nan},
                                 {.token = kRpm2, .value = 1e9},
                                 {.token = run::kTicksToken, .value = 5.0},
                                 {.token = kSuction, .value = 3.5}},
                    .clicks = {}});
    // Holding a token does not exempt its value from the checks: NaN, 1e9 and the tick count are
    // refused, three in all, and the 3.5 listed after them is still applied.
    run.attach_feed(feed, "a feed", {kRpm1, kRpm2, run::kTicksToken, kSuction});
    run.tick();
    EXPECT_EQ(run.refused_settings(), 3u);
    EXPECT_EQ(value(kRpm1), host::find_variable(kRpm1)->cruise_value);
    EXPECT_EQ(value(kRpm2), host::find_variable(kRpm2)->cruise_value);
    EXPECT_EQ(value(run::kTicksToken), 1.0);
    EXPECT_EQ(value(kSuction), 3.5);

    struct Refused {
        std::uint32_t token;
        double value;
        const char* reason;
    };
    const Refused refused[] = {
        {kRpm2, nan, "the value for engine2_rpm is not a finite number"},
        {kRpm2, 4501.0, "4501 is outside the range of engine2_rpm (0 to 4500)"},
        {run::kTicksToken, 3.0, "ticks is kept by the host and cannot be set"},
        {9999, 1.0, "unknown variable '9999'"},
    };
    // The feed still holds engine2_rpm, yet the reason expected is the value's own, so the value
    // is checked before the holder.
    for (const Refused& row : refused) {
        EXPECT_EQ(run.set(row.token, row.value), row.reason) << row.token;
    }
}

TEST_F(PanelRunTest, AResetKeepsWhatTheFeedHolds) {
    FixedFeed feed({.settings = {{.token = kRpm1, .value = 2500.0}}, .clicks = {}});
    run.attach_feed(feed, "FlightGear", {kRpm1});
    run.tick();
    ASSERT_EQ(run.set(kRpm2, 900.0), std::nullopt);
    // No tick follows, so the values below are what the reset itself leaves: 900 falls back to the
    // cruise value, 2500 stays.
    run.reset();
    EXPECT_EQ(value(kRpm1), 2500.0);
    EXPECT_EQ(value(kRpm2), host::find_variable(kRpm2)->cruise_value);
    EXPECT_EQ(value(run::kTicksToken), 1.0);
}

}  // namespace

// The panel services as the modules meet them: every call recorded with
// its arguments (the log keeping the most recent ones), the face record handed to the mouse list,
// standalone variables bound and refreshed, the variable store and its catalogue, and the cruise
// defaults of every built module.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <set>
#include <string>

#include "host/drawing/needle_geometry.h"
#include "host/gauge/gauge.h"
#include "host/gauge/gauge_state.h"
#include "host/gauge/panel_services.h"
#include "host/gauge/service_log.h"
#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"
#include "tests/host/host_test_support.h"

namespace {

using host::Service;
using host_test::HostTest;
using host_test::test_module;

// Adds nothing to HostTest. The first test compares the whole service log without clearing it, so
// each test has to start with an empty log.
class Services : public HostTest {};

TEST_F(Services, RecordEveryCallWithItsArguments) {
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    gauge->install();
    // Taken once and read again after the log is cleared and refilled, so it must follow the live
    // log; a copy would still show the install calls further down.
    const auto& calls = host::service_log().calls();
    // An assertion rather than an expectation, because the checks below index the first three
    // calls.
    ASSERT_EQ(host::service_log().services(),
              (std::vector<Service>{Service::element_list_install, Service::mouse_list_install,
                                    Service::mouse_list_register}));
    EXPECT_EQ(calls[0].subject, gauge->face());
    EXPECT_EQ(calls[0].second, gauge->module().resources());
    // The cast holds only while the fixture's face is a static image element, whose header is the
    // start of the larger record.
    const void* face_record = reinterpret_cast<ELEMENT_STATIC_IMAGE*>(gauge->face())->image;
    EXPECT_EQ(calls[1].subject, gauge->mouse_list());
    EXPECT_EQ(calls[1].second, &gauge->header());
    // The size handed to the mouse list is found inside the face's own record, four bytes past its
    // start, so the pointer itself is compared and not the numbers behind it.
    EXPECT_EQ(calls[1].face_size, static_cast<const char*>(face_record) + sizeof(std::int32_t));
    EXPECT_EQ(calls[2].second, &gauge->header());

    host::service_log().clear();
    // The top bit is set, so the phase has to come through as a full unsigned 32-bit value.
    gauge->generate(0xDEADBEEF);
    host::Canvas canvas(48, 40);
    gauge->draw(canvas);
    gauge->kill();
    // The comparison is ordered: kill must unregister the mouse list before it kills the elements.
    ASSERT_EQ(host::service_log().services(),
              (std::vector<Service>{Service::element_list_generate, Service::element_list_plot,
                                    Service::mouse_list_unregister, Service::element_list_kill}));
    EXPECT_EQ(calls[0].phase, 0xDEADBEEFu);
    EXPECT_TRUE(gauge->problems().empty());
}

TEST_F(Services, BindStandaloneVariablesAndRefreshThemOnLookup) {
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    gauge->start();
    host::GaugeState* state = host::find_gauge_state(&gauge->header());
    ASSERT_NE(state, nullptr);
    const PANEL_SERVICES& services = host::panel_services();
    // Lives to the end of the test, so the direct service calls below run while this gauge's state
    // is the one in the scope. The failed lookup is then counted in that state's problems.
    host::RoutineScope running(*state);

    MODULE_VAR speed = {.token = 136};
    services.lookup_var(&speed);
    EXPECT_EQ(speed.value, 0.0) << "looked up before it was bound";
    // Exactly one in total, so starting the gauge must have added no problem of its own.
    EXPECT_EQ(state->problems.size(), 1u);

    // Binding also fills in the value: the store already holds 2300 for token 136, though this
    // test has set nothing yet.
    services.initialize_var(&speed);
    EXPECT_EQ(speed.value, 2300.0);
    host::variables().set(136, 2450.0);
    EXPECT_EQ(speed.value, 2300.0) << "refreshed only on lookup";
    services.lookup_var(&speed);
    EXPECT_EQ(speed.value, 2450.0);
    // The lookup moves the old value aside before it stores the new one: 2300 goes to
    // previous_value and 2450 to value.
    EXPECT_EQ(speed.previous_value, 2300.0);
}

TEST_F(Services, FollowNoFaceSizePointerButTheirOwnRecords) {
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    gauge->start();
    const PANEL_SERVICES& services = host::panel_services();
    MOUSERECT* list = const_cast<MOUSERECT*>(gauge->mouse_list());
    std::int32_t elsewhere[2] = {999, 999};
    // The pair is a valid address but not the one in the face's record. The call still succeeds
    // with 1, and the mismatch shows up only as the one problem counted below.
    EXPECT_EQ(services.mouse_list_install(list, &gauge->header(), elsewhere), 1u);
    EXPECT_EQ(services.mouse_list_register(list, &gauge->header()), 1u);
    EXPECT_EQ(gauge->problems().size(), 1u);
    // The boxes are still read against the face bitmap's 48 x 40.
    EXPECT_TRUE(gauge->mouse_at(47, 39).on_gauge);
    // Column 47 is the last of 48, so 48 is the first one off the gauge. Had the 999 x 999 pair
    // been followed, this point would still be on it.
    EXPECT_FALSE(gauge->mouse_at(48, 39).on_gauge);
}

TEST_F(Services, AnElementServiceOnATreeNeverInstalledIsRefused) {
    auto gauge = host::Gauge::open(test_module("fixture_elements"));
    // The gauge is opened but neither installed nor started, so its face exists without having
    // gone through element_list_install. A refusal returns 0, where the accepted calls in the test
    // above return 1.
    EXPECT_EQ(host::panel_services().element_list_update(gauge->face()), 0u);
    EXPECT_EQ(host::panel_services().element_list_install(nullptr, nullptr), 0u);
}

// A log of eight calls fed `recorded` numbered calls: how many it keeps
// (always the most recent, in order) and how many it counts as dropped.
struct BoundCase {
    // In each row kept and dropped add up to recorded.
    std::size_t recorded;
    std::size_t kept;
    std::size_t dropped;
    friend std::ostream& operator<<(std::ostream& out, const BoundCase& c) {
        return out << c.recorded << " calls recorded";
    }
};

// The rows below are worked out for this capacity and have to be redone if it changes.
constexpr std::size_t kSmallLog = 8;

// A full log makes room by dropping its oldest four calls at once, not one at a time. The ninth
// call therefore leaves 4 + 1 = 5 kept and 4 dropped, the twelfth fills the log again, and the
// thirteenth drops four more. After 1000 calls that has happened 248 times, which gives 992
// dropped.
const BoundCase kBoundCases[] = {
    {.recorded = 0, .kept = 0, .dropped = 0},      {.recorded = 8, .kept = 8, .dropped = 0},
    {.recorded = 9, .kept = 5, .dropped = 4},      {.recorded = 12, .kept = 8, .dropped = 4},
    {.recorded = 13, .kept = 5, .dropped = 8},     {.recorded = 1000, .kept = 8, .dropped = 992},
    {.recorded = 1001, .kept = 5, .dropped = 996},
};

class BoundedLog : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundedLog, KeepsTheMostRecentCallsInOrderAndCountsTheRest) {
    const BoundCase& c = GetParam();
    host::ServiceLog log(kSmallLog);
    // Taken before anything is recorded, so the later comparison holds only if the log sets aside
    // all its room when it is constructed.
    const host::ServiceCall* room = log.calls().data();
    for (std::uint32_t n = 0; n < c.recorded; ++n) {
        // The phase carries the call's number, which is how the kept calls are told apart
        // afterwards.
        log.record({.service = Service::element_list_generate, .phase = n});
    }
    ASSERT_EQ(log.calls().size(), c.kept);
    EXPECT_EQ(log.dropped(), c.dropped);
    for (std::size_t i = 0; i < c.kept; ++i) {
        // The oldest call kept has the number of calls dropped before it: with 13 recorded and 8
        // dropped, the log holds 8 to 12.
        EXPECT_EQ(log.calls()[i].phase, c.dropped + i) << "call " << i << " kept";
    }
    EXPECT_EQ(log.calls().data(), room) << "recording moved the calls to new memory";

    log.clear();
    EXPECT_TRUE(log.calls().empty());
    EXPECT_EQ(log.dropped(), 0u);
    // A cleared log must be usable again and start from its first place.
    log.record({.service = Service::lookup_var});
    EXPECT_EQ(log.services(), std::vector<Service>{Service::lookup_var});
}

INSTANTIATE_TEST_SUITE_P(Counts, BoundedLog, ::testing::ValuesIn(kBoundCases));

// The process's log holds every call of a gauge started from scratch, so a
// test that reads what install and initialize asked after the needles
// settle reads them all.
TEST_F(Services, TheLogHoldsAWholeStartOfEveryBuiltModule) {
    for (const std::string& path : host_test::built_modules()) {
        SCOPED_TRACE(host_test::stem_of(path));
        // Cleared before each module is opened, so that the dropped count and the first call
        // belong to this module alone.
        host::service_log().clear();
        auto gauge = host::Gauge::open(path);
        gauge->start();
        EXPECT_EQ(host::service_log().dropped(), 0u);
        // Stops here on an empty log, because front() below needs at least one call.
        ASSERT_FALSE(host::service_log().calls().empty());
        EXPECT_EQ(host::service_log().calls().front().service, Service::element_list_install);
    }
}

struct SettingCase {
    const char* setting;
    std::uint32_t token;  // 0: refused
    double value;
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
        return out << c.setting;
    }
};

// Token 136 is reached by number, by name and by name in another case, with or without spaces
// round the equals sign. Refusals are matched on the whole message, so a near miss such as
// engine9_rpm must offer both close names while warp offers none. The number 99999999999 is beyond
// the 32-bit limit of 4294967295.
const SettingCase kSettings[] = {
    {"engine1_rpm=2450", 136, 2450.0, ""},
    {"136 = 2450", 136, 2450.0, ""},
    {"9001=-3.5", 9001, -3.5, ""},
    {"heading=1e-1", 81, 0.1, ""},
    {"Engine1_RPM=2450", 136, 2450.0, ""},
    {"engine9_rpm=1", 0, 0.0,
     "unknown token name 'engine9_rpm' (did you mean engine1_rpm or engine2_rpm?)"},
    {"warp=1", 0, 0.0, "unknown token name 'warp'"},
    {"engine1_rpm=fast", 0, 0.0, "bad number 'fast' for engine1_rpm"},
    {"engine1_rpm=", 0, 0.0, "bad number '' for engine1_rpm"},
    {"engine1_rpm", 0, 0.0, "'engine1_rpm' is not TOKEN=VALUE or NAME=VALUE"},
    {"99999999999=1", 0, 0.0, "token 99999999999 is out of range"},
};

class Settings : public HostTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(Settings, SetATokenByNumberOrNameOrSayWhatIsWrong) {
    const SettingCase& c = GetParam();
    host::VariableStore store;
    try {
        host::apply_setting(store, c.setting);
        // Reached only if the line was accepted, so a row with token 0 fails here; a refused line
        // has its message compared in the handler instead.
        EXPECT_NE(c.token, 0u) << c.setting << " was accepted";
        EXPECT_EQ(store.value(c.token), c.value) << c.setting;
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()), c.error) << c.setting;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Settings, ::testing::ValuesIn(kSettings));

// Every token a built module reads, through its elements or through the
// standalone variables it binds.
std::set<std::uint32_t> tokens_read(host::Gauge& gauge) {
    std::set<std::uint32_t> tokens;
    // Relies on the log still holding the gauge's initialize calls, and on the gauge still being
    // open, since each subject points at the variable that was bound.
    for (const host::ServiceCall& call : host::service_log().calls()) {
        if (call.service == Service::initialize_var) {
            tokens.insert(static_cast<const MODULE_VAR*>(call.subject)->token);
        }
    }
    for (ELEMENT_HEADER* element : gauge.elements()) {
        // The kind in the common header decides which larger record the element really is, so it
        // is read before any cast.
        switch (element->kind) {
            case ELEMENT_NEEDLE_KIND:
                tokens.insert(reinterpret_cast<ELEMENT_NEEDLE*>(element)->source_var.token);
                break;
            case ELEMENT_ICON_KIND:
                tokens.insert(reinterpret_cast<ELEMENT_ICON*>(element)->source_var.token);
                break;
            case ELEMENT_SPRITE_KIND: {
                auto* sprite = reinterpret_cast<ELEMENT_SPRITE*>(element);
                // A sprite can read up to three variables, one for each direction and one for its
                // rotation.
                tokens.insert({sprite->source_var_x.token, sprite->source_var_y.token,
                               sprite->source_var_rotation.token});
                break;
            }
            default:
                break;
        }
    }
    // Elements are added without checking whether each source variable is used, so token 0 is
    // taken out here once for all of them.
    tokens.erase(0);
    return tokens;
}

TEST_F(Services, TheCatalogueNamesEveryTokenTheModulesReadAndCruisesOnEveryDial) {
    for (const std::string& path : host_test::built_modules()) {
        SCOPED_TRACE(host_test::stem_of(path));
        host::service_log().clear();
        auto gauge = host::Gauge::open(path);
        // Has to come before tokens_read, which finds the standalone variables in the calls that
        // starting the gauge records.
        gauge->start();
        for (std::uint32_t token : tokens_read(*gauge)) {
            EXPECT_NE(host::find_variable(token), nullptr) << "token " << token;
        }
        // At the cruise values every needle reads inside its scale, not at an end of it.
        for (ELEMENT_HEADER* element : gauge->elements()) {
            if (element->kind != ELEMENT_NEEDLE_KIND) continue;
            const auto* needle = reinterpret_cast<ELEMENT_NEEDLE*>(element);
            const std::span<const NONLINEARITY> rows = host::needle_rows(*needle);
            // The ends of the scale are searched for by value, so the rows may run in either
            // direction. At least one row is needed, as both results are dereferenced below.
            const auto [low, high] = std::minmax_element(
                rows.begin(), rows.end(), [](auto& a, auto& b) { return a.value < b.value; });
            const double shown = gauge->shown_value(element);
            EXPECT_GT(shown, low->value) << "needle with bitmap " << element->bitmap_id;
            EXPECT_LT(shown, high->value) << "needle with bitmap " << element->bitmap_id;
        }
    }
}

TEST(Catalogue, NamesAreUniqueAndFindTheirTokens) {
    std::set<std::string> names;
    for (const host::VariableInfo& info : host::variable_catalogue()) {
        // The insertion reports false for a name already in the set, which is how a duplicate is
        // caught.
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        // Addresses are compared, so both lookups must return the catalogue's own entry and not a
        // copy or another entry with the same name or token.
        EXPECT_EQ(host::find_variable(info.name), &info);
        EXPECT_EQ(host::find_variable(info.token), &info);
    }
}

// Every range holds the cruise value, so the controls can show it, and
// only the host's own count of updates is kept from the panels.
TEST(Catalogue, RangesHoldTheCruiseValueAndOnlyTicksIsTheHosts) {
    for (const host::VariableInfo& info : host::variable_catalogue()) {
        // Strict, so a range of no width fails even if it holds the cruise value.
        EXPECT_LT(info.minimum, info.maximum) << info.name;
        EXPECT_GE(info.cruise_value, info.minimum) << info.name;
        EXPECT_LE(info.cruise_value, info.maximum) << info.name;
        EXPECT_EQ(info.writable, std::string(info.name) != "ticks") << info.name;
    }
}

}  // namespace

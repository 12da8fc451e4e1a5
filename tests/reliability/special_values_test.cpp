// Special values through every value callback of every module: zeros of
// both signs, the smallest and largest subnormals, the smallest normals, the
// largest doubles, both infinities and not-a-numbers (quiet, negative, with
// a payload, signalling), with 1 and -1 beside them, in the element's own
// variable and in every host variable the callback looks up, in every
// combination and every module state. Each result is compared bit for bit
// with the callback's arithmetic as the deliverable's rows state it. In
// the sanitize build the modules run under UndefinedBehaviorSanitizer, so
// a conversion or operation without a defined result stops the test.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/bare/bare_host.h"
#include "tests/support/deliverables.h"

namespace reliability {
namespace {

using Limits = std::numeric_limits<double>;

const double kSpecialValues[] = {
    0.0,
    -0.0,
    Limits::denorm_min(),
    -Limits::denorm_min(),
    std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF}),  // the largest subnormal
    -std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF}),
    Limits::min(),
    -Limits::min(),
    Limits::max(),
    -Limits::max(),
    Limits::infinity(),
    -Limits::infinity(),
    Limits::quiet_NaN(),
    -Limits::quiet_NaN(),
    std::bit_cast<double>(std::uint64_t{0x7FF8000000012345}),  // quiet, with a payload
    std::bit_cast<double>(std::uint64_t{0x7FF0000000000001}),  // signalling
    1.0,
    -1.0,
};
constexpr std::size_t kValueCount = sizeof(kSpecialValues) / sizeof(kSpecialValues[0]);

using gauge_rows::CallbackRow;
using gauge_rows::StateDriver;

// One value callback of one deliverable.
struct Statement {
    const char* deliverable;
    CallbackRow row;
};

void PrintTo(const Statement& statement, std::ostream* out) {
    *out << statement.deliverable << " " << statement.row.name;
}

std::vector<Statement> every_statement() {
    std::vector<Statement> statements;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        for (const CallbackRow& row : deliverable.rows().callbacks) {
            statements.push_back({deliverable.name, row});
        }
    }
    return statements;
}

std::string bits_of(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

// Bit for bit; but where the inputs hold not-a-numbers of more than one
// pattern, which of them an operation passes on is the processor's choice of
// operand order, so two not-a-numbers then agree.
bool same_reading(double got, double expected, const std::vector<double>& inputs) {
    if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(expected)) return true;
    if (!std::isnan(got) || !std::isnan(expected)) return false;
    std::set<std::uint64_t> patterns;
    for (double input : inputs) {
        if (std::isnan(input)) patterns.insert(std::bit_cast<std::uint64_t>(input));
    }
    return patterns.size() > 1;
}

const bare_host::ValueSlot* slot_of(const std::vector<bare_host::ValueSlot>& slots,
                                    std::uint32_t bitmap_id) {
    for (const bare_host::ValueSlot& slot : slots) {
        if (slot.element->bitmap_id == bitmap_id) return &slot;
    }
    return nullptr;
}

// Puts the module in the state by its own click areas, as the host's clicks would.
void drive_state(const CallbackRow& statement, int state) {
    if (statement.driver == StateDriver::none) return;
    const std::vector<MOUSERECT*> areas =
        bare_host::click_areas(bare_host::service_counts().mouse_list);
    PIXPOINT point{0, 0};
    if (statement.driver == StateDriver::selector) {
        ASSERT_LT(static_cast<std::size_t>(state), areas.size());
        areas[state]->callback(&point, MOUSE_LEFTSINGLE);
    }
    if (statement.driver == StateDriver::toggle && state == 1) {
        ASSERT_FALSE(areas.empty());
        areas[0]->callback(&point, MOUSE_LEFTSINGLE);
    }
}

class SpecialValues : public ::testing::TestWithParam<Statement> {};

TEST_P(SpecialValues, GiveWhatTheArithmeticGivesBitForBit) {
    const char* deliverable = GetParam().deliverable;
    const CallbackRow& statement = GetParam().row;
    std::string error;
    auto module = bare_host::Module::load(gauge_tests::module_path(deliverable), &error);
    ASSERT_NE(module, nullptr) << error;
    module->header().install_routine(module->resources());
    module->header().initialize_routine();
    const std::vector<bare_host::ValueSlot> slots = bare_host::value_slots(module->face());
    const bare_host::ValueSlot* slot = slot_of(slots, statement.bitmap_id);
    ASSERT_NE(slot, nullptr) << statement.name << " not found";

    std::size_t compared = 0;
    int reported = 0;
    constexpr int kMostReported = 10;
    for (int state = 0; state < statement.states; ++state) {
        drive_state(statement, state);
        const std::vector<std::uint32_t> tokens = statement.tokens(state);
        // Every combination: the variable's value, then each looked-up token's.
        std::vector<std::size_t> pick(tokens.size() + 1, 0);
        while (true) {
            std::vector<double> inputs;
            for (std::size_t i = 0; i < pick.size(); ++i) inputs.push_back(kSpecialValues[pick[i]]);
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                bare_host::token_values()[tokens[i]] = inputs[i + 1];
            }
            const double got = bare_host::call(*slot, inputs[0]);
            const double expected = statement.reading(inputs[0], bare_host::token_values(), state);
            ++compared;
            if (!same_reading(got, expected, inputs) && reported++ < kMostReported) {
                std::ostringstream where;
                where << deliverable << " " << statement.name << ", state " << state << ", v "
                      << bits_of(inputs[0]);
                for (std::size_t i = 0; i < tokens.size(); ++i) {
                    where << ", token " << tokens[i] << " " << bits_of(inputs[i + 1]);
                }
                ADD_FAILURE() << where.str() << ": got " << bits_of(got)
                              << ", the arithmetic gives " << bits_of(expected);
            }
            std::size_t digit = 0;
            while (digit < pick.size() && ++pick[digit] == kValueCount) pick[digit++] = 0;
            if (digit == pick.size()) break;
        }
    }
    module->header().kill_routine();
    EXPECT_EQ(reported, 0) << "readings that differ from the arithmetic";
    EXPECT_GT(compared, 0u);
    std::printf("%s %s: %zu readings compared\n", deliverable, statement.name, compared);
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, SpecialValues, ::testing::ValuesIn(every_statement()),
                         [](const ::testing::TestParamInfo<Statement>& info) {
                             return std::string(info.param.deliverable) + "_" + info.param.row.name;
                         });

// Every value callback the modules hold has its row, and every row its
// callback.
TEST(CallbackRows, CoverEveryValueCallbackOfEveryModule) {
    std::set<std::pair<std::string, std::uint32_t>> found;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        std::string error;
        auto module = bare_host::Module::load(gauge_tests::module_path(deliverable.name), &error);
        ASSERT_NE(module, nullptr) << error;
        for (const bare_host::ValueSlot& slot : bare_host::value_slots(module->face())) {
            found.insert({deliverable.name, slot.element->bitmap_id});
        }
    }
    std::set<std::pair<std::string, std::uint32_t>> stated;
    for (const Statement& statement : every_statement()) {
        stated.insert({statement.deliverable, statement.row.bitmap_id});
    }
    for (const auto& [deliverable, bitmap] : found) {
        EXPECT_TRUE(stated.count({deliverable, bitmap}))
            << deliverable << ": the callback of element " << bitmap << " has no row";
    }
    for (const auto& [deliverable, bitmap] : stated) {
        EXPECT_TRUE(found.count({deliverable, bitmap}))
            << deliverable << ": no callback at element " << bitmap;
    }
}

}  // namespace
}  // namespace reliability

// The catalogue in the units people read: a table of values in a unit and
// the catalogue values they are (each variable's display unit at cruise
// and at the ends of its range, degF and degC, degrees and radians, psi
// and inHg, gallons and percent of a tank), converted both ways; every
// variable's cruise value and range ends through its own display unit and
// back; the refusals, in their words; the spellings of the units; and
// names found in any case, with the nearest names suggested for one that
// is not there.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "host/variables/display_units.h"
#include "host/variables/name_matching.h"
#include "host/variables/unit_conversion.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"

namespace {

// A tank level is kept as a fraction of the full tank times 2^23, so 75 percent is 0.75 * 8388608
// = 6291456 whatever the tank's size. Gallons come in only through the tank's capacity.
constexpr double kFullTank = 8388608.0;  // 2^23
constexpr double kPi = std::numbers::pi;
// Differences in the last places of a double, from the arithmetic.
constexpr double kCloseEnough = 1e-12;

// One row serves both directions, so the two numbers must agree to within kCloseEnough. Values
// that are not round are therefore written as expressions or to full precision, not shortened.
struct UnitCase {
    const char* variable;
    const char* unit;
    double value;      // in the unit
    double catalogue;  // the catalogue value it is
    // GoogleTest finds this by argument lookup when it names a parameter. Without it a failing row
    // would be printed as the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& out, const UnitCase& c) {
        return out << c.variable << " " << c.value << " " << c.unit;
    }
};

// The rows for one variable share one scale, which a new row must keep. For the cylinder head
// temperatures 180 degC is 216 and 300 degC is 360, so 1.2 a degree; 365 degF is (365 - 32) * 5 /
// 9 = 185 degC, hence 222. The oil temperatures take 98 a degree, below zero too: -50 degC is
// -4900. The heading is held in radians but the bearings in degrees, so pi / 6 rad is 30 for
// bearing1.
const UnitCase kUnitCases[] = {
    // Each display unit, at cruise and the ends of the range.
    {"engine1_tachometer", "rpm", 2300.0, 2300.0 * 8.0 / 3.0},
    {"engine1_tachometer", "rpm", 0.0, 0.0},
    {"engine2_tachometer", "rpm", 4500.0, 12000.0},
    {"engine1_rpm", "rpm", 2300.0, 2300.0},
    {"engine2_rpm", "RPM", 4500.0, 4500.0},
    {"engine1_cht", "degC", 180.0, 216.0},
    {"engine2_cht", "\u00B0C", 300.0, 360.0},
    {"engine1_oil_temperature", "C", 75.0, 7350.0},
    {"engine1_oil_temperature", "degC", -50.0, -4900.0},
    {"engine2_oil_temperature", "degC", 150.0, 14700.0},
    {"engine1_oil_pressure", "psi", 75.0, 75.0 * 65536.0 / 440.0},
    {"engine2_oil_pressure", "psi", 200.0, 200.0 * 65536.0 / 440.0},
    {"engine1_manifold_pressure", "inHg", 28.0, 28000.0},
    {"engine2_manifold_pressure", "inHg", 75.0, 75000.0},
    {"suction", "inHg", 4.0, 4.0},
    {"suction", "inHg", 10.0, 10.0},
    {"heading", "deg", 45.0, kPi / 4.0},
    {"heading", "degrees", 360.0, 2.0 * kPi},
    {"bearing1", "\u00B0", -180.0, -180.0},
    {"bearing2", "deg", 300.0, 300.0},
    {"radio_compass_bearing", "deg", 30.0, 30.0},
    {"left_main_tank_level", "percent", 75.0, 0.75 * kFullTank},
    {"centre_tank_level", "%", 100.0, kFullTank},
    {"right_aux_tank_level", "percent", 0.0, 0.0},
    {"centre_tank_capacity", "gal", 300.0, 300.0},
    {"left_aux_tank_capacity", "US gal", 1000.0, 1000.0},
    {"engine1_boost_correction", "percent", 0.0, 0.0},
    {"engine2_boost_correction", "percent", 100.0, 4000.0},
    {"engine1_rpm_scale", "percent", 100.0, 65536.0},
    {"engine2_rpm_scale", "%", 200.0, 131072.0},
    {"ticks", "count", 4294967295.0, 4294967295.0},
    // Other units of the same quantity.
    {"engine1_cht", "degF", 356.0, 216.0},
    {"engine2_cht", "\u00B0F", 365.0, 222.0},
    {"engine1_oil_temperature", "F", 167.0, 7350.0},
    {"engine1_oil_temperature", "degF", -58.0, -4900.0},
    {"heading", "rad", kPi / 4.0, kPi / 4.0},
    {"heading", "radians", 2.0 * kPi, 2.0 * kPi},
    {"bearing1", "rad", kPi / 6.0, 30.0},
    {"engine1_manifold_pressure", "psi", 13.752317589765035, 28000.0},
    {"engine1_oil_pressure", "inHg", 75.0 * 6894.757293168361 / 3386.389, 75.0 * 65536.0 / 440.0},
    // A level in gallons, of its own tank's capacity (cruise: 202 and 300).
    {"left_main_tank_level", "gal", 151.5, 0.75 * kFullTank},
    {"right_main_tank_level", "gallons", 202.0, kFullTank},
    {"centre_tank_level", "US gal", 180.0, 0.6 * kFullTank},
    {"left_aux_tank_level", "gal", 0.0, 0.0},
};

// The tolerance is relative above 1 and absolute below it: 28000 allows 2.8e-8, while 0 allows
// 1e-12. A purely relative one would shrink to nothing at 0 and demand exact equality there.
double near(double expected) {
    return std::max(1.0, std::fabs(expected)) * kCloseEnough;
}

class UnitConversions : public ::testing::TestWithParam<UnitCase> {};

// Each direction starts from the table's own number and not from the other's result, so two errors
// that cancel each other out in a round trip still fail.
TEST_P(UnitConversions, GoBothWays) {
    const UnitCase& c = GetParam();
    const host::VariableInfo* variable = host::find_variable(c.variable);
    ASSERT_NE(variable, nullptr);
    // The rows in gallons depend on these values: 151.5 gallons of the left main tank are 75
    // percent only while its capacity is 202.
    const host::VariableStore store;  // at the cruise values
    std::string error;
    // The result is empty when the conversion is refused, and error then holds the reason. The
    // assertion has to come before the dereference below.
    const auto catalogue = host::to_catalogue_units(*variable, c.value, c.unit, store, error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_NEAR(*catalogue, c.catalogue, near(c.catalogue));
    const auto value = host::from_catalogue_units(*variable, c.catalogue, c.unit, store, error);
    ASSERT_TRUE(value) << error;
    EXPECT_NEAR(*value, c.value, near(c.value));
}

// The rows run under the name Table/UnitConversions, apart from the plain tests below, which share
// the suite's name but not its fixture.
INSTANTIATE_TEST_SUITE_P(Table, UnitConversions, ::testing::ValuesIn(kUnitCases));

// A level in gallons follows its tank's capacity as it is when converted.
TEST(UnitConversions, ALevelInGallonsTakesItsTanksCapacityFromTheStore) {
    const host::VariableInfo& level = *host::find_variable("left_main_tank_level");
    std::string error;
    // The conversion is made once, before the store exists, and used under two capacities below.
    // It may hold which variable the capacity is, but not its value.
    const auto gallons = host::unit_conversion(level, "gal", error);
    ASSERT_TRUE(gallons) << error;
    host::VariableStore store;
    store.set(host::find_variable("left_main_tank_capacity")->token, 100.0);
    // 25 of 100 gallons is a quarter, 2097152 in the catalogue. The fractions here are exact in
    // binary, so the comparison needs no tolerance.
    EXPECT_EQ(host::to_catalogue(*gallons, 25.0, store, error), 0.25 * kFullTank);
    EXPECT_EQ(host::from_catalogue(*gallons, 0.5 * kFullTank, store), 50.0);
    store.set(host::find_variable("left_main_tank_capacity")->token, 0.0);
    // Turning gallons into a level divides by the capacity, so a capacity of 0 has to be refused
    // with a reason and not give an infinite level.
    EXPECT_FALSE(host::to_catalogue(*gallons, 25.0, store, error));
    EXPECT_EQ(error,
              "left_main_tank_level cannot be given in gal while left_main_tank_capacity is 0");
    // The way back takes no error argument and cannot refuse, so it has to give a plain number
    // here too.
    EXPECT_EQ(host::from_catalogue(*gallons, 0.5 * kFullTank, store), 0.0)
        << "a tank of no capacity holds no gallons";
}

// Every variable's cruise value and range ends, in its display unit and
// back, through the display shorthands and through a conversion named by
// the display unit's name.
TEST(UnitConversions, EveryVariableRoundTripsThroughItsDisplayUnit) {
    const host::VariableStore store;
    for (const host::VariableInfo& info : host::variable_catalogue()) {
        const host::UnitFacts& unit = host::display_unit(info);
        std::string error;
        // Looking the unit up by its name also proves that each display unit's own name is a
        // spelling the lookup accepts.
        const auto conversion = host::unit_conversion(info, unit.name, error);
        ASSERT_TRUE(conversion) << info.name << ": " << error;
        for (const double value : {info.cruise_value, info.minimum, info.maximum}) {
            const double shown = host::to_display(info, value);
            // Going there and back may round in the last places, so the original value is only
            // expected nearly.
            EXPECT_NEAR(host::from_display(info, shown), value, near(value)) << info.name;
            // This one is exact: the shorthand and the named conversion must do the same
            // arithmetic in the same order, or a value would show differently depending on the
            // route it took.
            EXPECT_EQ(host::from_catalogue(*conversion, value, store), shown) << info.name;
            const auto back = host::to_catalogue(*conversion, shown, store, error);
            ASSERT_TRUE(back) << info.name << ": " << error;
            EXPECT_NEAR(*back, value, near(value)) << info.name;
        }
    }
}

// Where a level names its capacity, the capacity is in the catalogue, in
// US gallons; and only levels name one.
TEST(UnitConversions, EveryLevelNamesItsTanksCapacity) {
    int levels = 0;
    for (const host::VariableInfo& info : host::variable_catalogue()) {
        const std::string name = info.name;
        const bool level = name.ends_with("_tank_level");
        // The comparison works both ways: a level without a capacity fails, and so does anything
        // else that names one. Past the next line the pointer is therefore known not to be null,
        // which the lookup below relies on.
        ASSERT_EQ(info.display.capacity != nullptr, level) << name;
        if (!level) continue;
        ++levels;
        EXPECT_EQ(info.display.unit, host::Unit::percent) << name;
        const host::VariableInfo* capacity = host::find_variable(info.display.capacity);
        ASSERT_NE(capacity, nullptr) << name;
        // Cutting the five letters of "level" turns left_main_tank_level into left_main_tank_, and
        // adding "capacity" gives the name expected. A level that named another tank's capacity
        // would fail here.
        EXPECT_EQ(std::string(capacity->name), name.substr(0, name.size() - 5) + "capacity");
        EXPECT_EQ(capacity->display.unit, host::Unit::us_gallons) << name;
    }
    // The two main tanks, the two auxiliary ones and the centre one. Without the count, the loop
    // would pass on a catalogue in which no level was found at all.
    EXPECT_EQ(levels, 5);
}

// The error is the beginning of the message, not always the whole of it, so a row may stop before
// a long list.
struct RefusalCase {
    const char* variable;
    const char* unit;
    const char* error;
};

TEST(UnitConversions, AreRefusedForAnotherQuantityOrAnUnknownUnit) {
    // The message repeats the unit as it was asked for, "%" and not "percent" for the heading, and
    // lists the units the quantity does take. An unknown unit gets a different message, which
    // lists all the units.
    const RefusalCase cases[] = {
        {"engine1_rpm", "psi", "engine1_rpm is a speed: rpm, not psi"},
        {"engine1_tachometer", "percent", "engine1_tachometer is a speed: rpm, not percent"},
        {"engine1_cht", "rpm", "engine1_cht is a temperature: degC or degF, not rpm"},
        {"engine1_oil_pressure", "degF",
         "engine1_oil_pressure is a pressure: inHg or psi, not degF"},
        {"heading", "%", "heading is an angle: deg or rad, not %"},
        {"left_main_tank_level", "degC",
         "left_main_tank_level is a tank level: percent or gal, not degC"},
        {"left_main_tank_capacity", "percent",
         "left_main_tank_capacity is a volume: gal, not percent"},
        {"engine1_rpm_scale", "rpm", "engine1_rpm_scale is a proportion: percent, not rpm"},
        {"ticks", "rpm", "ticks is a count: count, not rpm"},
        {"suction", "furlong",
         "unknown unit 'furlong' (the units are count, rpm, inHg, psi, degC, degF, deg, rad, "
         "percent, gal)"},
        {"suction", "", "unknown unit '' (the units are"},
    };
    for (const RefusalCase& c : cases) {
        std::string error;
        EXPECT_FALSE(host::unit_conversion(*host::find_variable(c.variable), c.unit, error))
            << c.variable << " in " << c.unit;
        // Position 0 means that the message starts with the expected text; finding it further in
        // would not do.
        EXPECT_EQ(error.find(c.error), 0u) << error;
    }
}

TEST(Units, AreFoundByEveryUsualSpellingInAnyCase) {
    // Only the unit is compared, so several spellings may lead to the same entry. A bare C or F is
    // a temperature in either case.
    const std::pair<const char*, host::Unit> spellings[] = {
        {"rpm", host::Unit::rpm},
        {"RPM", host::Unit::rpm},
        {"inHg", host::Unit::inHg},
        {"INHG", host::Unit::inHg},
        {"psi", host::Unit::psi},
        {"degC", host::Unit::degC},
        {"\u00B0C", host::Unit::degC},
        {"C", host::Unit::degC},
        {"c", host::Unit::degC},
        {"degF", host::Unit::degF},
        {"\u00B0F", host::Unit::degF},
        {"F", host::Unit::degF},
        {"deg", host::Unit::degrees},
        {"degrees", host::Unit::degrees},
        {"\u00B0", host::Unit::degrees},
        {"rad", host::Unit::radians},
        {"radians", host::Unit::radians},
        {"percent", host::Unit::percent},
        {"%", host::Unit::percent},
        {"gal", host::Unit::us_gallons},
        {"US gal", host::Unit::us_gallons},
        {"gallons", host::Unit::us_gallons},
        {"count", host::Unit::count},
    };
    for (const auto& [spelling, unit] : spellings) {
        const host::UnitFacts* found = host::find_unit(spelling);
        ASSERT_NE(found, nullptr) << spelling;
        EXPECT_EQ(found->unit, unit) << spelling;
    }
    // The whole spelling has to match: a plural, a space inside or the words in another order is
    // refused and not guessed at, and so is an empty string.
    for (const char* unknown : {"", "rpms", "deg C", "gal US", "kelvin"}) {
        EXPECT_EQ(host::find_unit(unknown), nullptr) << unknown;
    }
    // The labels a page shows beside a number.
    EXPECT_STREQ(host::unit_facts(host::Unit::degC).label, "\u00B0C");
    // The label is for reading and the name for asking: the heading's unit has the name "deg" but
    // the label is the degree sign.
    EXPECT_STREQ(host::unit_facts(host::Unit::degrees).label, "\u00B0");
    EXPECT_STREQ(host::unit_facts(host::Unit::percent).label, "%");
    EXPECT_STREQ(host::unit_facts(host::Unit::us_gallons).label, "US gal");
    EXPECT_STREQ(host::display_unit(*host::find_variable("engine1_tachometer")).label, "rpm");
    EXPECT_STREQ(host::display_unit(*host::find_variable("heading")).name, "deg");
}

TEST(CatalogueNames, AreFoundInAnyCaseAndTokensExactly) {
    // The number picks the lookup by token, the string_view below the lookup by name. Both must
    // lead to the same catalogue entry, which is why the pointers themselves are compared.
    const host::VariableInfo* rpm = host::find_variable(136u);
    ASSERT_NE(rpm, nullptr);
    for (const char* name : {"engine1_rpm", "Engine1_RPM", "ENGINE1_RPM"}) {
        EXPECT_EQ(host::find_variable(std::string_view(name)), rpm) << name;
    }
    // Case is the only freedom a name has. A trailing space or a missing underscore is not
    // forgiven, and a token written as text is not taken for a name.
    for (const char* name : {"engine1_rpm ", "engine1rpm", "136", ""}) {
        EXPECT_EQ(host::find_variable(std::string_view(name)), nullptr) << name;
    }
    // A token between entries finds nothing, not the nearest one.
    EXPECT_EQ(host::find_variable(137u), nullptr);
}

TEST(CatalogueNames, AnUnknownNameIsToldTheNearestWithinTwoEdits) {
    // The nearest comes first: engine2_rpm_scal is one edit from engine2_rpm_scale and two from
    // engine1_rpm_scale. For "bearing" the two bearings are one edit away and "heading" two, b to
    // h and r to d. The text starts with a space so that it can follow a message directly, and is
    // empty when nothing is near.
    const std::pair<const char*, const char*> cases[] = {
        {"engine1_rmp", " (did you mean engine1_rpm or engine2_rpm?)"},
        {"ENGINE9_RPM", " (did you mean engine1_rpm or engine2_rpm?)"},
        {"engine2_rpm_scal", " (did you mean engine2_rpm_scale or engine1_rpm_scale?)"},
        {"bearing", " (did you mean bearing1, bearing2 or heading?)"},
        {"sucton", " (did you mean suction?)"},
        {"warp", ""},
        {"", ""},
    };
    for (const auto& [name, suggestion] : cases) {
        EXPECT_EQ(host::did_you_mean(name), suggestion) << name;
        EXPECT_LE(host::similar_variables(name).size(), 3u) << name;
    }
}

TEST(CatalogueNames, EditsCountSwapsOnceAndStopPastTheLimit) {
    struct EditCase {
        const char* a;
        const char* b;
        std::size_t limit;
        std::size_t edits;
    };
    // Past the limit the answer is limit + 1, not the true distance: "abcd" to "" takes four
    // edits, but with a limit of 2 the result is 3. "kitten" to "sitting" is 3 either way, once as
    // the true count and once as the mark for too far. The swap in engine1_rmp counts as one edit
    // where two substitutions would make two, and case costs nothing.
    const EditCase cases[] = {
        {"suction", "suction", 2, 0},
        {"suction", "SUCTION", 2, 0},
        {"engine1_rmp", "engine1_rpm", 2, 1},
        {"sucton", "suction", 2, 1},
        {"suctionn", "suction", 2, 1},
        {"kitten", "sitting", 5, 3},
        {"kitten", "sitting", 2, 3},
        {"", "ab", 2, 2},
        {"abcd", "", 2, 3},
        {"heading", "bearing1", 2, 3},
    };
    for (const EditCase& c : cases) {
        EXPECT_EQ(host::edit_distance(c.a, c.b, c.limit), c.edits) << c.a << " / " << c.b;
    }
    const std::string_view three[] = {"a", "b", "c"};
    // One name stands alone, two are joined by "or", and commas appear only from three on, with
    // none before the "or".
    EXPECT_EQ(host::one_of(std::span(three).first(1)), "a");
    EXPECT_EQ(host::one_of(std::span(three).first(2)), "a or b");
    EXPECT_EQ(host::one_of(three), "a, b or c");
}

}  // namespace

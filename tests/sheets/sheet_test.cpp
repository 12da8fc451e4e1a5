// Proof sheets: every needle of every shipped gauge drawn on the mark of
// each value of its table, measured from the drawn pixels; a needle picture
// drawn off its axis found outside its marks; a table longer than the host
// reads proved only as far as the host reads it; the fuel gauge's mouse areas
// with what each click does and the tooltip over them; the sheet gaugeview
// writes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/drawing/needle_geometry.h"
#include "host/gauge/gauge.h"
#include "host/panels/png_file.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"
#include "tools/sheets/area_map.h"
#include "tools/sheets/needle_proof.h"

namespace {

// Each needle's cells need no larger pictures than this for the test.
constexpr double kSmallPictures = 0.25;

class ShippedNeedles : public testing::TestWithParam<gauge_tests::Deliverable> {
  protected:
    void TearDown() override { host::variables().reset(); }
};

TEST_P(ShippedNeedles, LieOnTheMarkOfEveryValueOfTheirTables) {
    host::variables().reset();
    auto gauge = host::Gauge::open(gauge_tests::module_path(GetParam().name));
    gauge->start();
    for (const sheets::NeedleProof& proof : sheets::prove_needles(*gauge, kSmallPictures)) {
        for (const sheets::NeedleCell& cell : proof.cells) {
            ASSERT_TRUE(cell.degrees_off.has_value())
                << "needle " << proof.needle->header.bitmap_id << " at " << cell.value;
            EXPECT_TRUE(cell.on_mark())
                << "needle " << proof.needle->header.bitmap_id << " at " << cell.value << ": "
                << *cell.degrees_off << " degrees off";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ShippedNeedles,
                         testing::ValuesIn(gauge_tests::built_deliverables().begin(),
                                           gauge_tests::built_deliverables().end()),
                         [](const testing::TestParamInfo<gauge_tests::Deliverable>& info) {
                             return std::string(info.param.name);
                         });

// The fixture's needle is drawn 5.7 degrees beside the axis the host aims.
TEST(MisdrawnNeedle, IsFoundOutsideItsMarks) {
    auto gauge = host::Gauge::open(BENT_NEEDLE_MODULE);
    gauge->start();
    const auto proofs = sheets::prove_needles(*gauge, kSmallPictures);
    ASSERT_EQ(proofs.size(), 1u);
    ASSERT_EQ(proofs[0].cells.size(), 3u) << "the table's three values, no limits";
    for (const sheets::NeedleCell& cell : proofs[0].cells) {
        ASSERT_TRUE(cell.degrees_off.has_value()) << cell.value;
        EXPECT_FALSE(cell.on_mark()) << cell.value;
        EXPECT_NEAR(*cell.degrees_off, 5.7, 1.0) << cell.value;
    }
}

// A table claiming more rows than the host reads: the sheet proves the
// values of the rows the host draws with, each on its mark, and none of the
// rows past them (the host draws their values at the nearest row it reads,
// a quarter turn and more from their points).
TEST(LongTable, IsProvedOnlyAsFarAsTheHostReadsIt) {
    auto gauge = host::Gauge::open(LONG_TABLE_MODULE);
    gauge->start();
    const auto proofs = sheets::prove_needles(*gauge, kSmallPictures);
    ASSERT_EQ(proofs.size(), 1u);
    const ELEMENT_NEEDLE& needle = *proofs[0].needle;
    ASSERT_GT(needle.row_count, host::kMaxTableRows);
    std::set<double> read;
    for (const NONLINEARITY& row : host::needle_rows(needle)) read.insert(row.value);
    std::set<double> proved;
    for (const sheets::NeedleCell& cell : proofs[0].cells) {
        proved.insert(cell.value);
        ASSERT_TRUE(cell.degrees_off.has_value()) << cell.value;
        EXPECT_TRUE(cell.on_mark()) << cell.value << ": " << *cell.degrees_off << " degrees off";
    }
    EXPECT_EQ(proved, read);
    EXPECT_EQ(proofs[0].cells.size(), read.size()) << "each value proved once";
}

// A callback's limits join the table's values where they are not among
// them already; a callback that passes a reading through has no limit on that
// side, and one that reads other variables instead of its own has none.
TEST(ValuesToProve, AddTheCallbacksLimitsNotInTheTable) {
    struct Case {
        const char* deliverable;
        std::uint32_t needle;
        std::vector<double> limits;
    };
    const Case cases[] = {
        {.deliverable = "cht", .needle = 3000, .limits = {75.0}},     // 260 is in the table
        {.deliverable = "suction", .needle = 3000, .limits = {4.2}},  // 0 is in the table
        {.deliverable = "tachometer", .needle = 3000, .limits = {}},  // no lower limit
        {.deliverable = "fuel_gauge", .needle = 2000, .limits = {}},  // reads the tank pairs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deliverable);
        auto gauge = host::Gauge::open(gauge_tests::module_path(c.deliverable));
        gauge->start();
        std::vector<double> limits;
        for (const ELEMENT_HEADER* element : gauge->elements()) {
            if (element->bitmap_id != c.needle || element->kind != ELEMENT_NEEDLE_KIND) continue;
            const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(element);
            for (const sheets::NeedleCell& cell : sheets::values_to_prove(needle)) {
                if (cell.is_limit) limits.push_back(cell.value);
            }
            EXPECT_EQ(sheets::values_to_prove(needle).size() - limits.size(), needle.row_count);
        }
        EXPECT_EQ(limits, c.limits);
    }
}

TEST(FuelGaugeAreas, AreTheTooltipAndSixClickAreasWithTheirEffects) {
    host::variables().reset();
    const auto areas = sheets::mouse_areas(gauge_tests::module_path("fuel_gauge"));
    ASSERT_EQ(areas.size(), 7u);
    EXPECT_FALSE(areas[0].click_area);
    EXPECT_EQ(areas[0].tooltip, "Fuel quantity");
    EXPECT_EQ(areas[0].width, 0) << "the whole face";
    for (std::size_t i = 1; i < areas.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i + 1));
        EXPECT_EQ(areas[i].number, static_cast<int>(i + 1));
        EXPECT_TRUE(areas[i].click_area);
        EXPECT_EQ(areas[i].cursor, "hand");
        EXPECT_EQ(areas[i].tooltip, "Fuel quantity");
        EXPECT_NE(areas[i].effect.find("plays a sound"), std::string::npos) << areas[i].effect;
    }
    // Label 3 (the fourth entry) turns the knob to its frame.
    EXPECT_NE(areas[3].effect.find("icon 4000 to frame 2 (bitmap 4006)"), std::string::npos)
        << areas[3].effect;
    EXPECT_EQ(areas[1].effect, "plays a sound") << "label 1 is where the knob starts";
}

TEST(GaugeviewSheet, WritesTheSheet) {
    char folder[] = "/tmp/gaugeview-sheet-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string output = std::string(folder) + "/fuel.png";
    const std::string command = std::string(GAUGEVIEW) + " sheet fuel_gauge -o " + output;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const host::Canvas sheet = host::read_png(output);
    EXPECT_EQ(sheet.width, 1280);
    EXPECT_GT(sheet.height, 800);
    std::filesystem::remove_all(folder);
}

}  // namespace

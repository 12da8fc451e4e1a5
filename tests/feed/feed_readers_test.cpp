// The feed's readers: the shipped protocol and mapping read as FlightGear
// and a user wrote them; packets and mappings good and bad, each refusal
// for its reason or naming its line; the values a packet makes, converted
// by the catalogue's units, angles wrapped, the rest held to their range.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "tools/feed/feed_mapping.h"
#include "tools/feed/feed_packet.h"
#include "tools/feed/generic_protocol.h"

namespace {

const std::string kProtocolPath = FLIGHTGEAR_DIR "/Protocol/twin_panel.xml";
const std::string kMappingPath = FLIGHTGEAR_DIR "/twin_panel.map";

// A small protocol of three fields, one written with text around its number.
constexpr const char* kSmallProtocol = R"(<?xml version="1.0"?>
<PropertyList><generic><output>
  <line_separator>newline</line_separator>
  <var_separator>,</var_separator>
  <chunk><name>rpm</name><type>float</type><format>%.1f</format><node>/a</node></chunk>
  <!-- a comment between chunks -->
  <chunk><name>Bearing</name><type>float</type><format>B=%.2f</format></chunk>
  <chunk><name>heading</name><type>float</type><format>%.2f</format></chunk>
  <chunk><name>lights</name><type>float</type><format>%.3f</format></chunk>
  <chunk><name>capacity</name><type>float</type><format>%.2f</format></chunk>
  <chunk><name>level</name><type>float</type><format>%.2f</format></chunk>
</output></generic></PropertyList>
)";

// Packets for this protocol carry six values in the order rpm, Bearing, heading, lights, capacity,
// level. The name small.xml comes back in the mapping errors expected below.
feed::GenericProtocol small_protocol() {
    return feed::parse_generic_protocol(kSmallProtocol, "small.xml");
}

// Runs the callable and gives back the message of the host::Error it throws. Another kind of
// exception passes through and fails the test. The text for no error matches none of the expected
// messages, so a reader that accepts bad input fails its row as well.
std::string error_of(auto&& read) {
    try {
        read();
    } catch (const host::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(GenericProtocol, TheShippedProtocolReadsInOrder) {
    const feed::GenericProtocol protocol = feed::read_generic_protocol(kProtocolPath);
    EXPECT_EQ(protocol.name, "twin_panel");
    EXPECT_EQ(protocol.field_separator, ",");
    EXPECT_EQ(protocol.line_separator, "\n");
    // An assertion that stops the test, because fields[0] is read next.
    ASSERT_GE(protocol.fields.size(), 20u);
    EXPECT_EQ(protocol.fields[0].name, "eng1_rpm");
    EXPECT_EQ(protocol.fields[0].node, "/engines/engine[0]/rpm");
    // Names are found whatever their case, and -1 stands for a field that is not there.
    EXPECT_EQ(protocol.field_index("ENG1_RPM"), 0);
    EXPECT_EQ(protocol.field_index("nothing"), -1);

    const feed::GenericProtocol small = small_protocol();
    ASSERT_EQ(small.fields.size(), 6u);
    // The format B=%.2f is split: the text before the number becomes the prefix a packet must
    // carry.
    EXPECT_EQ(small.fields[1].prefix, "B=");
}

TEST(GenericProtocol, WhatItCannotReadIsRefusedNamingTheLine) {
    const auto output = [](const std::string& inside) {
        return "<PropertyList><generic><output>\n<var_separator>,</var_separator>\n" + inside +
               "</output></generic></PropertyList>";
    };
    struct Row {
        std::string text;
        const char* error;
    };
    // Most rows break one rule each. Names that differ only in case count as the same, so 'A'
    // after 'a' is a duplicate. A format must write exactly one number: plain text, two values and
    // %s are each refused with their own message.
    const Row rows[] = {
        {"<PropertyList><generic>", "p.xml: line 1: not well-formed XML (no element found)"},
        {"<PropertyList><generic><input></input></generic></PropertyList>",
         "p.xml: no <output> block under <PropertyList><generic>"},
        {output(""), "p.xml: the <output> block has no <chunk>"},
        {output("<binary_mode>true</binary_mode><chunk><name>a</name></chunk>"),
         "p.xml: binary mode is not read: set binary_mode to false"},
        {output("<chunk><format>%d</format></chunk>"), "p.xml: line 3: a chunk with no <name>"},
        {output("<chunk><name>a b</name></chunk>"),
         "p.xml: line 3: the chunk name 'a b' has characters other than letters, digits and _ - . "
         "[ ]"},
        {output("<chunk><name>a</name></chunk>\n<chunk><name>A</name></chunk>"),
         "p.xml: line 4: a second chunk named 'A'"},
        {output("<chunk><name>s</name><type>string</type></chunk>"),
         "p.xml: line 3: the chunk 's' sends a string, not a number"},
        {output("<chunk><name>c</name><format>Data</format></chunk>"),
         "p.xml: line 3: the chunk 'c': its format 'Data' writes no number"},
        {output("<chunk><name>c</name><format>%d,%d</format></chunk>"),
         "p.xml: line 3: the chunk 'c': its format '%d,%d' writes more than one value"},
        {output("<chunk><name>c</name><format>%s</format></chunk>"),
         "p.xml: line 3: the chunk 'c': its format '%s' writes no number (a %d, %f or %g)"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(error_of([&] { feed::parse_generic_protocol(row.text, "p.xml"); }), row.error)
            << row.text;
    }
    // Written out in full because the wrapper above always supplies a var_separator. With two
    // fields and no separator, their values could not be told apart in a packet.
    EXPECT_EQ(error_of([] {
                  feed::parse_generic_protocol(
                      "<PropertyList><generic><output><chunk><name>a</name></chunk><chunk><name>"
                      "b</name></chunk></output></generic></PropertyList>",
                      "p.xml");
              }),
              "p.xml: the fields need a var_separator between them");
}

TEST(FeedPacket, GoodAndBadPacketsEachForTheirReason) {
    const feed::GenericProtocol protocol = small_protocol();
    struct Row {
        std::string packet;
        std::optional<feed::PacketProblem> problem;  // none: read
    };
    using P = feed::PacketProblem;
    // The first three rows are read: the line separator may be missing, and signs and exponents
    // are allowed. The oversized packet is one byte past the limit. The row with a zero byte gives
    // its length, 14, because a string made from the bare literal would end before that byte and
    // be a good packet. An empty last field still counts as a field, so it is not a number rather
    // than a wrong count. 1e400 is written as a number but is too large for a double, so it is not
    // finite.
    const Row rows[] = {
        {"2300.5,B=-12.25,270.00,0.000,21.50,5.37\n", {}},
        {"2300.5,B=-12.25,270.00,0.000,21.50,5.37", {}},  // no line separator
        {"+2300,B=1e2,0,1,2,3\n", {}},
        {std::string(feed::kMaxPacketBytes + 1, '1'), P::too_large},
        {"", P::not_one_line},
        {"\n", P::not_one_line},
        {"1,B=2,3,4,5,6\n1,B=2,3,4,5,6\n", P::not_one_line},
        {std::string("1,B=2,3,4,5,6\0", 14), P::not_one_line},
        {"1,B=2,3,4,5\n", P::field_count},
        {"1,B=2,3,4,5,6,7\n", P::field_count},
        {"1,B=2,3,4,5,\n", P::not_a_number},
        {"1,2,3,4,5,6\n", P::not_a_number},  // the B= the format writes is missing
        {"1,B=2,3,4,5,six\n", P::not_a_number},
        {"1,B=2,3,4,5, 6\n", P::not_a_number},
        {"1,B=2,3,4,5,0x10\n", P::not_a_number},
        {"1,B=nan,3,4,5,6\n", P::not_finite},
        {"1,B=2,-inf,4,5,6\n", P::not_finite},
        {"1,B=2,3,1e400,5,6\n", P::not_finite},
    };
    for (const Row& row : rows) {
        // Made afresh for each row, so a reason left by the row before cannot pass for this one's.
        feed::PacketProblem problem{};
        const auto values = feed::read_packet(row.packet, protocol, problem);
        if (!row.problem) {
            ASSERT_TRUE(values) << row.packet << ": " << feed::packet_problem_text(problem);
            EXPECT_EQ(values->size(), 6u);
        } else {
            // The text is cut to 40 characters so that a failure on the oversized packet does not
            // fill the log.
            EXPECT_FALSE(values) << row.packet.substr(0, 40);
            // The expectation above does not stop the test, and the reason is compared only when
            // the packet was refused.
            if (!values) {
                EXPECT_EQ(problem, *row.problem)
                    << row.packet.substr(0, 40) << ": " << feed::packet_problem_text(problem);
            }
        }
    }
    feed::PacketProblem problem{};
    const auto values =
        feed::read_packet("2300.5,B=-12.25,270,0.75,21.5,5.375\n", protocol, problem);
    ASSERT_TRUE(values);
    // Exact comparison works because these values, such as 5.375 and -12.25, have exact binary
    // forms. The second comes out without its B= prefix.
    EXPECT_EQ(*values, (std::vector<double>{2300.5, -12.25, 270.0, 0.75, 21.5, 5.375}));
}

TEST(FeedMapping, TheShippedMappingReadsAgainstTheShippedProtocol) {
    const feed::GenericProtocol protocol = feed::read_generic_protocol(kProtocolPath);
    const feed::FeedMapping mapping = feed::read_feed_mapping(kMappingPath, protocol);
    EXPECT_GE(mapping.variables.size(), 14u);
    // Field indexes start at 0, so this says that the shipped mapping names a field for night.
    EXPECT_GE(mapping.night_field, 0);
    // tokens() holds what the mapping sets: the first engine's speed is in it, the second engine's
    // is not.
    EXPECT_TRUE(mapping.tokens().contains(host::find_variable("engine1_rpm")->token));
    EXPECT_FALSE(mapping.tokens().contains(host::find_variable("engine2_rpm")->token));
    // A capacity is converted before the level read in gallons of it.
    EXPECT_EQ(std::string(mapping.variables.front().conversion.variable->name),
              "left_main_tank_capacity");
}

TEST(FeedMapping, WhatItCannotPlaceIsAnErrorNamingItsLine) {
    const feed::GenericProtocol protocol = small_protocol();
    struct Row {
        std::string text;
        const char* error;
    };
    const Row rows[] = {
        {"engine1_rpm = rpm3 rpm", "m: line 1: the protocol small.xml has no field 'rpm3'"},
        {"# first\n\nengine9_rpm = rpm rpm",
         "m: line 3: unknown variable 'engine9_rpm' (did you mean engine1_rpm or engine2_rpm?)"},
        {"ticks = rpm count", "m: line 1: ticks is kept by the host and cannot be set"},
        {"engine1_rpm = rpm rpm\nENGINE1_RPM = rpm rpm",
         "m: line 2: engine1_rpm is named twice (first on line 1)"},
        {"engine1_rpm = rpm psi", "m: line 1: engine1_rpm is a speed: rpm, not psi"},
        {"engine1_rpm = rpm furlongs",
         "m: line 1: unknown unit 'furlongs' (the units are count, rpm, inHg, psi, degC, degF, "
         "deg, rad, percent, gal)"},
        {"engine1_rpm rpm rpm",
         "m: line 1: expected VARIABLE = FIELD UNIT, got 'engine1_rpm rpm...'"},
        {"engine1_rpm = rpm",
         "m: line 1: expected VARIABLE = FIELD UNIT or VARIABLE = FIELD - FIELD UNIT"},
        {"engine1_rpm = rpm rpm extra",
         "m: line 1: expected VARIABLE = FIELD UNIT or VARIABLE = FIELD - FIELD UNIT"},
        {"bearing2 = bearing - nothing deg",
         "m: line 1: the protocol small.xml has no field 'nothing'"},
        {"night = lights\nnight = rpm", "m: line 2: night is named twice (first on line 1)"},
        {"night = lights extra", "m: line 1: expected night = FIELD"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(error_of([&] { feed::parse_feed_mapping(row.text, "m", protocol); }), row.error)
            << row.text;
    }
}

TEST(FeedValues, APacketMakesSettingsInCatalogueUnits) {
    const feed::GenericProtocol protocol = small_protocol();
    // The level stands before the capacity on purpose: the values below hold only if the capacity
    // is converted first whatever the order of the lines. The rpm field feeds two variables, and
    // bearing2 is the difference of two fields.
    const feed::FeedMapping mapping = feed::parse_feed_mapping(
        "engine1_tachometer = rpm rpm\n"
        "bearing1 = bearing deg\n"
        "bearing2 = heading - bearing deg\n"
        "heading = heading deg\n"
        "left_main_tank_level = level gal\n"
        "left_main_tank_capacity = capacity gal\n"
        "engine1_rpm = rpm rpm\n"
        "night = lights\n",
        "m", protocol);
    // A store of the test's own, so the values set in the shared one play no part.
    host::VariableStore store;
    const auto value_of = [](const feed::FeedReading& reading, const char* name) {
        for (const run::Setting& setting : reading.settings) {
            if (setting.token == host::find_variable(name)->token) return setting.value;
        }
        // NaN equals nothing, itself included, so a variable the packet did not set fails every
        // comparison below. The last case tests for it to show that a setting is absent.
        return std::nan("");
    };
    // rpm, bearing, heading, lights, capacity, level
    const std::vector<double> cruise = {2300.0, 270.0, 90.0, 0.75, 40.0, 10.0};
    const feed::FeedReading reading = feed::read_values(mapping, cruise, store);
    // The tachometer's unit is 8/3 of an rpm count: 2300 rpm becomes about 6133.3.
    EXPECT_EQ(value_of(reading, "engine1_tachometer"), 2300.0 * (8.0 / 3.0));
    EXPECT_EQ(value_of(reading, "bearing1"), -90.0);  // 270 wrapped into -180..180
    EXPECT_EQ(value_of(reading, "bearing2"), 180.0);  // 90 - 270 = -180, wrapped into 0..360
    EXPECT_DOUBLE_EQ(value_of(reading, "heading"), std::numbers::pi / 2.0);
    // The level reads the capacity the same packet brings, not the store's.
    EXPECT_DOUBLE_EQ(value_of(reading, "left_main_tank_level"), 0.25 * 8388608.0);
    // Lights at 0.75 make it night; at 0.25, further down, they do not.
    EXPECT_EQ(reading.night, true);
    // Both bearings were wrapped here, and wrapping does not count as holding.
    EXPECT_EQ(reading.held_to_range, 0u);

    // Beyond the range: held to it and counted; an angle is only wrapped.
    const std::vector<double> wild = {9000.0, -725.0, 0.0, 0.25, 40.0, 80.0};
    const feed::FeedReading held = feed::read_values(mapping, wild, store);
    EXPECT_EQ(value_of(held, "engine1_rpm"), 4500.0);
    // 9000 rpm is 24000 in this unit, held to 12000, while engine1_rpm is held to 4500 from the
    // same field. Each variable has its own range.
    EXPECT_EQ(value_of(held, "engine1_tachometer"), 12000.0);
    // 80 gallons in a tank of 40 would be twice full, so the level stops at full.
    EXPECT_EQ(value_of(held, "left_main_tank_level"), 8388608.0);
    // -725 plus two whole turns is -5.
    EXPECT_DOUBLE_EQ(value_of(held, "bearing1"), -5.0);
    // The three are the two engine speeds and the tank level; the wrapped angles are left out.
    EXPECT_EQ(held.held_to_range, 3u);
    EXPECT_EQ(held.night, false);

    // A tank of no capacity has no level in gallons: left as it was, counted.
    const std::vector<double> empty_tank = {2300.0, 0.0, 0.0, 0.0, 0.0, 10.0};
    const feed::FeedReading unconverted = feed::read_values(mapping, empty_tank, store);
    EXPECT_TRUE(std::isnan(value_of(unconverted, "left_main_tank_level")));
    // Only the level is counted: the capacity of 0 is itself converted without trouble.
    EXPECT_EQ(unconverted.unconverted, 1u);
}

}  // namespace

// The wire format both ways: the control socket's messages, good ones
// becoming commands and every bad or hostile one the one-line error the
// page is answered with; and what the page receives, written from the
// simulation's typed results exactly as the page reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/live/wire_format.h"

namespace {

// A point on the panel and a point on the face have different ranges: x ends at 399 on the panel
// and at 287 on the fuel gauge's face, which the panel draws at half size.
run::PanelFacts small_panel() {
    return run::PanelFacts{.size = {400, 300},
                           .gauges = {run::GaugeFacts{.module = "fuel_gauge",
                                                      .name = "Fuel_Gauge",
                                                      .x = 10,
                                                      .y = 10,
                                                      .drawn = {144, 213},
                                                      .face = {288, 426}}},
                           .tokens = {1, 291, 292, 293, 294}};
}

// The last line's time, t=2, is the length the example is expected to have once parsed.
const run::ExampleScenarios kExamples = {{"short", "t=0 engine1_rpm=0\nt=2 engine1_rpm=100\n"}};

// Every control message in these tests is read against the same panel and examples, so the
// expected names, ranges and limits come from the two above.
live::ParsedMessage parse(const std::string& text) {
    return live::parse_control_message(text, small_panel(), kExamples);
}

TEST(ControlMessages, GoodMessagesBecomeCommands) {
    // A variable given by name arrives as its token, 136 for engine1_rpm, so commands carry no
    // names. The id travels beside the command, for the reply.
    const auto set = parse(R"({"type":"set","variable":"engine1_rpm","value":2400,"id":7})");
    ASSERT_TRUE(set.command) << set.error;
    EXPECT_EQ(set.id, 7u);
    EXPECT_EQ(std::get<live::SetCommand>(*set.command).token, 136u);
    EXPECT_EQ(std::get<live::SetCommand>(*set.command).value, 2400.0);

    // The same field also takes the token itself as a number, and the id may be left out.
    const auto by_token = parse(R"({"type":"set","variable":135,"value":1.5})");
    ASSERT_TRUE(by_token.command) << by_token.error;
    EXPECT_EQ(std::get<live::SetCommand>(*by_token.command).token, 135u);

    // 399 is the last column of a panel 400 wide; 400 is refused further down.
    const auto click = parse(R"({"type":"click","x":399,"y":0})");
    ASSERT_TRUE(click.command) << click.error;
    EXPECT_EQ(std::get<live::ClickCommand>(*click.command).x, 399);

    // A pixel of a gauge's face, as a screen showing it alone sends it.
    const auto on_face = parse(R"({"type":"click","gauge":"fuel_gauge","x":108,"y":210})");
    ASSERT_TRUE(on_face.command) << on_face.error;
    // The gauge's name becomes its index in the panel. A click without a gauge leaves this empty,
    // as checked below, and that alone tells a face point from a panel point: both use the same x
    // and y.
    EXPECT_EQ(std::get<live::ClickCommand>(*on_face.command).gauge, 0u);
    EXPECT_EQ(std::get<live::ClickCommand>(*on_face.command).y, 210);
    EXPECT_FALSE(std::get<live::ClickCommand>(*click.command).gauge);

    // An example is sent by name only and comes back as a parsed scenario, in the same command
    // that a loaded text would give.
    const auto example = parse(R"({"type":"scenario","action":"example","name":"short"})");
    ASSERT_TRUE(example.command) << example.error;
    EXPECT_EQ(std::get<live::LoadScenarioCommand>(*example.command).scenario.length, 2.0);

    // The hover points are the last ones allowed: row 299 of the panel and pixel (287, 425) of the
    // face. In the scenario text the raw string keeps \n as two characters, which JSON turns into
    // a line break, so the scenario has two lines.
    for (
        const char* text :
        {R"({"type":"hover","x":0,"y":299})", R"({"type":"lighting","night":false})",
         R"({"type":"reset"})", R"({"type":"scenario","action":"play"})",
         R"({"type":"scenario","action":"loop","loop":true})",
         R"({"type":"scenario","action":"load","name":"mine","text":"t=0\nt=1 click fuel_gauge 108,210"})",
         R"({"type":"hover","gauge":"fuel_gauge","x":287,"y":425})"}) {
        EXPECT_TRUE(parse(text).command) << text << ": " << parse(text).error;
    }
}

// A message and a part of the error it must give. The text is a std::string because two of the
// messages are built at run time.
struct BadMessage {
    std::string text;
    std::string error;
};

TEST(ControlMessages, BadAndHostileMessagesAreRefusedWithTheirReason) {
    // 60000 arrays inside one another, 120000 bytes in all. The expected answer is that it is no
    // object, so reading it must neither exhaust the stack nor stop at the size limit.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // Well-formed JSON, but the padding alone is as long as the limit and the rest takes it over.
    // It also has an unexpected field; the size error expected shows that the length is judged
    // before the content.
    const std::string huge =
        R"({"type":"reset","pad":")" + std::string(live::kMaxControlMessageBytes, 'x') + "\"}";
    // Near pairs mark where one check ends and the next begins. Token 99999 is well formed but
    // unknown, while -5 is no token at all. x of 1.5 is not whole, while 99999999999 is whole but
    // too large for a 32-bit int. Points at 400 and 288 lie just past the last pixel. Errors
    // inside a scenario's text begin with the scenario's name and the line.
    const std::vector<BadMessage> cases = {
        {"", "not JSON"},
        {"{", "not JSON"},
        {"\xff\xfe", "not JSON"},
        {"[1,2]", "a message is a JSON object"},
        {"42", "a message is a JSON object"},
        {R"({"id":1})", "a control message needs \"type\""},
        {R"({"type":7})", "type must be a string"},
        {R"({"type":"launch"})", "unknown message type 'launch'"},
        {R"({"type":"reset","id":-1})", "id must be a whole number from 0 to 2^53"},
        {R"({"type":"reset","id":"seven"})", "id must be a whole number from 0 to 2^53"},
        {R"({"type":"reset","extra":1})", "unexpected field \"extra\" in a reset message"},
        {R"({"type":"set","value":1})", "a set message needs \"variable\""},
        {R"({"type":"set","variable":"engine9_rpm","value":1})", "unknown variable 'engine9_rpm'"},
        {R"({"type":"set","variable":99999,"value":1})", "unknown variable '99999'"},
        {R"({"type":"set","variable":-5,"value":1})", "variable must be a name or a token"},
        {R"({"type":"set","variable":"ticks","value":1})", "ticks is kept by the host"},
        {R"({"type":"set","variable":"engine1_rpm","value":"2400"})", "value must be a number"},
        {R"({"type":"set","variable":"engine1_rpm","value":null})", "value must be a number"},
        // JSON has no infinity: a number too large for a double is no JSON.
        {R"({"type":"set","variable":"engine1_rpm","value":1e999})", "not JSON"},
        {R"({"type":"set","variable":"engine1_rpm","value":-1})",
         "-1 is outside the range of engine1_rpm (0 to 4500)"},
        {R"({"type":"set","variable":"engine1_rpm","value":4500.5})", "is outside the range"},
        {R"({"type":"click","x":400,"y":0})",
         "the point (400, 0) lies outside the panel (400 x 300)"},
        {R"({"type":"click","x":-1,"y":0})", "lies outside the panel"},
        {R"({"type":"click","x":1.5,"y":0})", "x must be a whole number"},
        {R"({"type":"click","x":1,"y":99999999999})", "y is out of range"},
        {R"({"type":"hover","x":1})", "a hover message needs \"y\""},
        {R"({"type":"click","gauge":"tachometer","x":1,"y":1})",
         "the panel has no gauge 'tachometer'"},
        {R"({"type":"click","gauge":"fuel_gauge","x":288,"y":1})",
         "the point (288, 1) lies outside the face of fuel_gauge (288 x 426)"},
        {R"({"type":"hover","gauge":7,"x":1,"y":1})", "gauge must be a string"},
        {R"({"type":"lighting","night":"yes"})", "night must be true or false"},
        {R"({"type":"scenario"})", "a scenario message needs \"action\""},
        {R"({"type":"scenario","action":"rewind"})", "unknown scenario action 'rewind'"},
        {R"({"type":"scenario","action":"example","name":"nope"})",
         "no example scenario named 'nope'"},
        {R"({"type":"scenario","action":"load","name":"","text":"t=0"})",
         "a scenario name has 1 to 64 characters"},
        {R"({"type":"scenario","action":"load","name":"s","text":"t=0 engine1_rpm=9000"})",
         "s: line 1: 9000 is outside the range of engine1_rpm"},
        {R"({"type":"scenario","action":"load","name":"s","text":"t=1 click tachometer 1,1"})",
         "s: line 1: the panel has no gauge 'tachometer'"},
        {deep, "a message is a JSON object"},
        {huge, "message larger than"},
    };
    // A refused message must leave the command empty as well as give its reason, since the caller
    // tells good from bad by the command.
    for (const BadMessage& bad : cases) {
        const live::ParsedMessage parsed = parse(bad.text);
        // Only the first 80 characters are printed, or the two built messages would flood the
        // output of a failure.
        EXPECT_FALSE(parsed.command) << bad.text.substr(0, 80);
        EXPECT_NE(parsed.error.find(bad.error), std::string::npos)
            << bad.text.substr(0, 80) << " gave: " << parsed.error;
    }
}

TEST(ControlMessages, TheIdIsKeptForTheErrorReply) {
    // The id has to be read before the type is judged; otherwise the page could not match the
    // refusal to the message it sent.
    const live::ParsedMessage parsed = parse(R"({"type":"launch","id":12})");
    EXPECT_EQ(parsed.id, 12u);
    // The whole text is compared, so the alphabetical order of the keys is part of what is
    // checked, here and in the replies below.
    EXPECT_EQ(live::error_reply(parsed.id, parsed.error),
              R"({"error":"unknown message type 'launch'","id":12,"type":"error"})");
}

TEST(ViewAcks, OnlyAnAckWithAFrameNumberIsTaken) {
    std::string error;
    // The result is an optional number, empty on refusal, so a good ack compares equal to the
    // number itself.
    EXPECT_EQ(live::parse_view_ack(R"({"type":"ack","frame":12})", error), 12u);
    // 4294967296 is 2^32, one more than an unsigned 32-bit frame number can hold. It must be
    // refused, as wrapping would turn it into an ack of frame 0.
    for (const char* text : {R"({"type":"ack"})", R"({"type":"ack","frame":-1})",
                             R"({"type":"ack","frame":4294967296})", R"({"type":"set"})", "ack"}) {
        EXPECT_FALSE(live::parse_view_ack(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // 300 spaces are not JSON either, but the size is expected as the reason. This socket's limit
    // is therefore below 300 bytes, far under that of control messages.
    EXPECT_FALSE(live::parse_view_ack(std::string(300, ' '), error));
    EXPECT_NE(error.find("larger than"), std::string::npos);
}

TEST(PageMessages, AnswersCarryTheirCommandsId) {
    // An answer, the id of the command it replies to if there was one, and the exact text sent.
    struct Row {
        live::Answer answer;
        std::optional<std::uint64_t> id;
        const char* text;
    };
    // What is missing is written in two ways. A click that hit no gauge still has the key, as
    // null. An absent id, scenario name, length or loop leaves its key out, and so does a click on
    // the panel with "face", which appears only when on_face is set.
    const Row rows[] = {
        {live::SetAnswer{.token = 136, .variable = "engine1_rpm", .value = 2400.5}, 7,
         R"({"id":7,"token":136,"type":"set","value":2400.5,"variable":"engine1_rpm"})"},
        {live::ClickAnswer{.x = 3, .y = 4, .taken = true, .tick = 9, .gauge = "fuel_gauge"},
         {},
         R"({"gauge":"fuel_gauge","taken":true,"tick":9,"type":"click","x":3,"y":4})"},
        {live::ClickAnswer{.x = 3, .y = 4, .taken = false, .tick = 9, .gauge = {}},
         {},
         R"({"gauge":null,"taken":false,"tick":9,"type":"click","x":3,"y":4})"},
        {live::ClickAnswer{
             .x = 3, .y = 4, .taken = true, .tick = 9, .gauge = "fuel_gauge", .on_face = true},
         {},
         R"({"face":true,"gauge":"fuel_gauge","taken":true,"tick":9,"type":"click","x":3,"y":4})"},
        {live::HoverAnswer{.x = 1, .y = 2, .hand = true, .gauge = "rmi", .tooltip = "RMI"}, 1,
         R"({"gauge":"rmi","hand":true,"id":1,"tooltip":"RMI","type":"hover","x":1,"y":2})"},
        {live::LightingAnswer{.night = true}, {}, R"({"night":true,"type":"lighting"})"},
        {live::ResetAnswer{}, 2, R"({"id":2,"type":"reset"})"},
        {live::ScenarioAnswer{
             .state = run::PlayState::stopped, .name = "cruise", .length = 30.0, .loop = {}},
         {},
         R"({"length":30.0,"name":"cruise","state":"stopped","type":"scenario"})"},
        {live::ScenarioAnswer{
             .state = run::PlayState::playing, .name = {}, .length = {}, .loop = true},
         {},
         R"({"loop":true,"state":"playing","type":"scenario"})"},
    };
    for (const Row& row : rows) EXPECT_EQ(live::encode_answer(row.answer, row.id), row.text);
}

TEST(PageMessages, ValuesAndStateBroadcasts) {
    // Tokens become the keys of a JSON object and so are written as strings. Whole values keep
    // their decimal, 4.0 and not 4.
    const run::Setting values[] = {{.token = 135, .value = 6133.5}, {.token = 353, .value = 4.0}};
    EXPECT_EQ(live::encode_values(12, values),
              R"({"tick":12,"type":"values","values":{"135":6133.5,"353":4.0}})");
    EXPECT_EQ(live::encode_state({.night = true,
                                  .play = run::PlayState::paused,
                                  .loop = false,
                                  .time = 1.5,
                                  .scenario = "cruise",
                                  .length = 30.0}),
              R"({"night":true,"scenario":{"length":30.0,"loop":false,"name":"cruise",)"
              R"("state":"paused","time":1.5},"type":"state"})");
    // With no scenario loaded the name and length are left out, while loop, state and time are
    // still sent, so the page can rely on those three.
    EXPECT_EQ(
        live::encode_state({}),
        R"({"night":false,"scenario":{"loop":false,"state":"empty","time":0.0},"type":"state"})");
}

TEST(PageMessages, TheDescriptionNamesGaugesAreasAndVariables) {
    run::PanelFacts panel = small_panel();
    // 5000 stands for a token without a known name; it must still be described, as "token 5000",
    // rather than dropped or refused. The capacity token 292 is not in this list, yet the display
    // of a tank's level is expected to point to it.
    panel.tokens = {1, 291, 5000};
    panel.gauges[0].areas = {run::AreaFacts{.kind = run::AreaFacts::Kind::click,
                                            .x = 10.5,
                                            .y = 20.0,
                                            .width = 5.0,
                                            .height = 6.0,
                                            .hand = true,
                                            .tooltip = "Fuel quantity"}};
    // 882 frames at 44100 a second make chunks of 20 ms.
    const std::string text = live::encode_description(
        panel, kExamples, 18, {.rate = 44100, .channels = 2, .chunk_frames = 882});
    // Parts are looked for instead of the whole text, so that adding a field elsewhere does not
    // break the test. Within a part the order of keys and the form of numbers, such as 6.0, still
    // count.
    for (const char* part :
         {R"("height":300,"scenarios")", R"("width":400})",
          R"({"gauges":[{"areas":[{"hand":true,"height":6.0,)",
          R"("kind":"click","tooltip":"Fuel quantity","width":5.0,"x":10.5,"y":20.0}])",
          R"("name":"ticks")", R"("writable":false)", R"({"name":"token 5000","token":5000,)",
          R"("scenarios":["short"])", R"("sound":{"channels":2,"chunk_frames":882,"rate":44100})",
          R"("tick_rate":18)", R"("face":{"height":426,"width":288})",
          R"("view":"/?gauge=fuel_gauge")",
          // A tank's level in percent of full, and where its capacity is.
          R"("display":{"capacity_token":292,"full":100.0,"label":"%","offset":0.0,)"
          R"("scale":83886.08,"step":0.1,"unit":"percent"})"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
}

TEST(PageMessages, ASoundChunkReadsBack) {
    const live::SoundFormat format{.rate = 44100, .channels = 2, .chunk_frames = 3};
    // Three frames of two channels make six samples. They include both ends of the 16-bit range,
    // and 258, whose two bytes differ (1 and 2): reading them in the wrong order would give 513.
    const std::int16_t samples[] = {0, -1, 32767, -32768, 258, -258};
    const std::vector<std::uint8_t> message = live::encode_sound(5, format, samples);
    // sizeof is the array's 12 bytes, so the message is the header and the samples with nothing
    // between or after.
    ASSERT_EQ(message.size(), live::kSoundHeaderBytes + sizeof(samples));
    // The first byte tells the page which kind of binary message this is.
    EXPECT_EQ(message[0], live::kSoundMessage);
    const auto decoded = live::decode_sound(message);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sequence, 5u);
    EXPECT_EQ(decoded->channels, 2u);
    EXPECT_EQ(decoded->rate, 44100u);
    // Going through int16_t both ways must keep the sign: -1 may not come back as 65535.
    EXPECT_EQ(decoded->samples, std::vector<std::int16_t>(std::begin(samples), std::end(samples)));

    std::vector<std::uint8_t> cut = message;
    // One byte less leaves half a sample at the end. The message must be refused whole, not read
    // up to the last complete sample.
    cut.pop_back();
    EXPECT_FALSE(live::decode_sound(cut));
    // One byte short of a header: the length has to be checked before any header field is read, or
    // the reading would run past the end of the span.
    EXPECT_FALSE(live::decode_sound(std::span(message).first(live::kSoundHeaderBytes - 1)));
}

}  // namespace

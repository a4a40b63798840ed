/*
 * Checks Script, which turns a JSON list of timed events into calls on world objects and simulated
 * input. A script is parsed once, which gives either success or an error text, and then apply is
 * called before each world step with the current time and frame number to run what has come due.
 * The tests drive that loop by hand and look at the recorded calls, the log or the input state.
 * The tables pin the exact error texts, so wording and tests change together.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Script.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Keeps the calls it receives as text in order of arrival, so one comparison covers which calls
// came, how often and in what order.
class Target : public Behaviour {
    NL_CLASS(Target, Behaviour)
public:
    std::vector<std::string> got;
    void Ping() { got.push_back("ping"); }
    void Say(std::string s) { got.push_back(s); }
};
NL_REGISTER(Target) { c.op("Ping", &Target::Ping).op("Say", &Target::Say); }
}  // namespace

TEST(Script, CallsOperationsWhenDueInWrittenOrder) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Box", "children": [{"name": "T", "components": [{"type": "Target"}]}]})"));
    Script s;
    std::string error;
    // The events are deliberately out of time order, and they mix seconds with a frame number.
    // Ping is due in frame 0, the box is hidden at 0.2 s, and the two Say calls come at 0.5 s,
    // when their target is no longer active. "component" is optional: the same operation is called
    // with and without it.
    ASSERT_TRUE(s.parse(R"([{"at": 0.5, "object": "Box/T", "op": "Say", "arg": "late"},
                            {"frame": 0, "object": "Box/T", "op": "Ping"},
                            {"at": 0.5, "object": "Box/T", "component": "Target", "op": "Say", "arg": "later"},
                            {"at": 0.2, "object": "Box", "op": "SetActive", "arg": false}])",
                        "s", error))
        << error;
    // Fetched before the loop, while the box is still active.
    auto* t = tw.get<Target>("Box/T");
    double time = 0;
    // Time and frame number advance together, 40 frames of 0.05 s, so the last apply is at about
    // 1.95 s, well past the last event at 0.5 s. The events are applied before the step, and the
    // step uses the same 0.05.
    for (std::uint64_t f = 0; f < 40; ++f, time += 0.05) {
        s.apply(tw.world(), time, f);
        tw.step(0.05f);
    }
    EXPECT_EQ(t->got, (std::vector<std::string>{"ping"})) << "the object was hidden before the later calls";
    EXPECT_TRUE(tw.log().contains("no active object \"Box/T\""));
    // Calls that found no active object still count as done, so a script with a missed target does
    // not stay unfinished forever.
    EXPECT_TRUE(s.finished());
}

TEST(Script, BadScriptsNameTheEvent) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // A fault in the whole text has no event number, while a fault in one event gives its
    // zero-based position. The case with two keys puts the bad one second, to show that the count
    // does not stop at 0.
    const Case cases[] = {
        {R"({"at": 1})", "s: a script is a list of events"},
        {R"([{"op": "Ping", "object": "A"}])", "s: event 0: needs \"at\" (seconds) or \"frame\""},
        {R"([{"at": 1, "op": "Ping"}])", "s: event 0: an \"op\" needs the \"object\" path it is called on"},
        {R"([{"at": 1, "key": "escape"}, {"at": 2, "key": "warp"}])", "s: event 1: unknown key \"warp\""},
        {R"([{"at": -1, "log": "x"}])", "s: event 0: \"at\" must be a number of seconds >= 0"},
    };
    for (auto& k : cases) {
        // A new Script and an empty error string for each case, so no text can carry over from the
        // one before.
        Script s;
        std::string error;
        EXPECT_FALSE(s.parse(k.text, "s", error));
        EXPECT_EQ(error, k.expect);
    }
}

// Every field the format headers document: a well-formed event parses and runs, and the
// same field with a wrong type or range is refused with the event and the field named.
TEST(Script, EveryDocumentedFieldParsesAndRejectsWrongValues) {
    // One row for each field or variant: an event that must run, a sibling with one value spoiled,
    // and the error without its "s: event 0: " prefix, which the loop adds.
    struct Field {
        const char* good;
        const char* bad;
        const char* error;
    };
    // Some bad values have the right type but are too large. 1e39 is above the largest float,
    // about 3.4e38, and 4000000000 is above the largest signed 32-bit integer. They must be
    // refused while still wide, because after narrowing they could look like ordinary values or
    // become infinite.
    const Field fields[] = {
        {R"({"at": 0, "log": "x"})", R"({"at": "soon", "log": "x"})", "\"at\" must be a number of seconds >= 0"},
        {R"({"frame": 0, "log": "x"})", R"({"frame": 1.5, "log": "x"})", "\"frame\" must be a whole number >= 0"},
        {R"({"at": 0, "object": "Box/T", "op": "Ping"})", R"({"at": 0, "object": 5, "op": "Ping"})", "\"object\" must be a string"},
        {R"({"at": 0, "object": "Box/T", "component": "Target", "op": "Ping"})",
         R"({"at": 0, "object": "Box/T", "component": ["Target"], "op": "Ping"})", "\"component\" must be a string"},
        {R"({"at": 0, "object": "Box/T", "op": "Ping"})", R"({"at": 0, "object": "Box/T", "op": 1})", "\"op\" must be a string"},
        {R"({"at": 0, "object": "Box/T", "op": "Say", "arg": "hi"})", R"({"at": 0, "object": "Box/T", "op": "Say", "arg": [1]})",
         "\"arg\" must be true/false, a number that fits a float, a string or {\"object\": path}"},
        {R"({"at": 0, "object": "Box", "op": "SetActive", "arg": true})", R"({"at": 0, "object": "Box", "op": "SetActive", "arg": 1e300})",
         "\"arg\" must be true/false, a number that fits a float, a string or {\"object\": path}"},
        {R"({"at": 0, "log": "checkpoint"})", R"({"at": 0, "log": 5})", "\"log\" must be a string"},
        {R"({"at": 0, "key": "w", "down": true})", R"({"at": 0, "key": "w", "down": "yes"})", "\"down\" must be true or false"},
        {R"({"at": 0, "pointer": [640, 360], "press": true})", R"({"at": 0, "pointer": [640, 360], "press": 1})",
         "\"press\" must be true or false"},
        {R"({"at": 0, "pointer": [640, 360]})", R"({"at": 0, "pointer": [1e300, 360]})", "\"pointer\" must be [x, y] in pixels"},
        {R"({"at": 0, "mouse": [10, 10], "delta": [3, 4]})", R"({"at": 0, "mouse": "here"})", "\"mouse\" must be [x, y] in pixels"},
        {R"({"at": 0, "delta": [3, -4]})", R"({"at": 0, "delta": [3]})", "\"delta\" must be [dx, dy] in pixels"},
        {R"({"at": 0, "mouseButton": "right", "down": true, "mouse": [1, 1]})", R"({"at": 0, "mouseButton": 2, "down": true})",
         "\"mouseButton\" must be \"left\", \"right\" or \"middle\""},
        {R"({"at": 0, "scroll": [0, 1]})", R"({"at": 0, "scroll": "up"})", "\"scroll\" must be notches (a number) or [x, y]"},
        {R"({"at": 0, "touch": [5, 5], "finger": 1, "phase": "down"})", R"({"at": 0, "touch": [5, 5], "phase": ["down"]})",
         "\"phase\" must be \"down\", \"move\" or \"up\""},
        {R"({"at": 0, "touch": [5, 5], "finger": 1, "phase": "up"})", R"({"at": 0, "touch": [5, 5], "finger": 4000000000})",
         "\"finger\" must be a whole number 0..31"},
        {R"({"at": 0, "gamepad": "south", "down": true, "pad": 0})", R"({"at": 0, "gamepad": "south", "down": true, "pad": "0"})",
         "\"pad\" must be a gamepad index 0..15"},
        {R"({"at": 0, "gamepadAxis": "rightTrigger", "value": 0.5})", R"({"at": 0, "gamepadAxis": "leftX", "value": 1e39})",
         "\"gamepadAxis\" needs a number \"value\""},
        {R"({"at": 0, "gamepadConnected": true, "pad": 0})", R"({"at": 0, "gamepadConnected": "yes"})",
         "\"gamepadConnected\" must be true or false"},
        {R"({"at": 0, "joystick": [0.5, 0]})", R"({"at": 0, "joystick": [0.5]})", "\"joystick\" must be [x, y], each -1..1"},
        {R"({"at": 0, "button": "Jump", "down": false})", R"({"at": 0, "button": 3})", "\"button\" must be a virtual button name"},
        {R"({"at": 0, "axis": "Horizontal", "value": 1})", R"({"at": 0, "axis": "Horizontal", "value": "1"})", "\"value\" must be a number"},
        {R"({"at": 0, "text": "abc"})", R"({"at": 0, "text": 12})", "\"text\" must be a string"},
        {R"({"at": 0, "focus": false})", R"({"at": 0, "focus": 0})", "\"focus\" must be true or false"},
        {R"({"at": 0, "app": "lowMemory"})", R"({"at": 0, "app": "sleep"})",
         "\"app\" must be \"background\", \"foreground\" or \"lowMemory\""},
        {R"({"at": 0, "resize": [1280, 720]})", R"({"at": 0, "resize": [1e30, 600]})",
         "\"resize\" must be [width, height], each 1..16384 pixels"},
    };
    for (const Field& f : fields) {
        // A new world for each row, so a hidden box or a focus change in one row cannot affect the
        // next.
        test::TestWorld tw;
        // Rows that call an operation refer to Box or Box/T, so both must exist even though the
        // input rows do not need them.
        ASSERT_TRUE(tw.build(R"({"name": "Box", "children": [{"name": "T", "components": [{"type": "Target"}]}]})"));
        Script s;
        std::string error;
        ASSERT_TRUE(s.parse(std::string("[") + f.good + "]", "s", error)) << f.good << ": " << error;
        // Each good event is set for time 0 or frame 0, so this single call is enough to make it
        // due.
        s.apply(tw.world(), 0, 0);
        tw.step(0.02f);
        EXPECT_TRUE(s.finished()) << f.good;
        // The same Script is used again after a good parse. It must still report failure, and the
        // error text must describe the new input.
        EXPECT_FALSE(s.parse(std::string("[") + f.bad + "]", "s", error)) << f.bad;
        EXPECT_EQ(error, std::string("s: event 0: ") + f.error) << f.bad;
    }
}

TEST(Script, ADeltaAloneMovesThePointerRelatively) {
    test::TestWorld tw;
    Script s;
    std::string error;
    ASSERT_TRUE(s.parse(R"([{"frame": 0, "mouse": [100, 100]}, {"frame": 1, "delta": [30, -20]}])", "s", error)) << error;
    // The time stays at 0 because both events are scheduled by frame number. Each gets a step of
    // its own, so the first position is in place before the delta arrives.
    for (std::uint64_t f = 0; f < 2; ++f) {
        s.apply(tw.world(), 0, f);
        tw.step(0.02f);
    }
    // The delta is added to the last position: 100 + 30 is 130 and 100 - 20 is 80. The mouse still
    // reports the movement of the latest frame alone, not the jump to [100, 100].
    EXPECT_EQ(Input::mousePosition(), Vector2(130, 80));
    EXPECT_EQ(Mouse::current()->delta(), Vector2(30, -20));
}

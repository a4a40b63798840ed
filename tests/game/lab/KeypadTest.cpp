/*
 * Types codes into a keypad and checks the display line, its five mirror texts, the right and
 * wrong events and the delayed clearing, then clicks on keys and doors to see which clicks reach
 * them. The fixture gives each keypad test a fresh world whose events end in counters. Delays run
 * on the world's clock, so they pass only when a test steps or advances it. The aiming tests build
 * their own scenes from a body, a head and one target under a keypad or a door.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/lab/KeypadController.h"
#include "game/lab/KeypadKey.h"
#include "game/lab/PlayerAim.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;
using labtest::LabWorld;

namespace {
// Counts the calls of its operation "Hit": what an editor-bound event reached.
class CallCounter : public Behaviour {
    NL_CLASS(CallCounter, Behaviour)
public:
    int hits = 0;
    void Hit() { ++hits; }
};
// The scene binds its events by the text "Hit", so the method must be registered under that name
// to be reached.
NL_REGISTER(CallCounter) { c.op("Hit", &CallCounter::Hit); }

// No passwords are given here, so the tests run on the controller's own list. The line starts with
// text so that its emptying can be seen, and the stray key sits outside the keypad's children on
// purpose.
const char* kKeypad = R"({"objects": [
  {"name": "Keypad", "id": "pad", "components": [{"type": "KeypadController", "passwordLimit": 4,
     "passwordText": {"ref": "line"}, "PasteInText": {"ref": "m0"}, "PasteInTextHolderOne": {"ref": "m1"},
     "PasteInTextHolderTwo": {"ref": "m2"}, "PasteInTextHolderThree": {"ref": "m3"}, "PasteInTextHolderFour": {"ref": "m4"},
     "OnCorrectPassword": [{"target": {"ref": "right"}, "component": "CallCounter", "op": "Hit"}],
     "OnWrongPassword": [{"target": {"ref": "wrong"}, "component": "CallCounter", "op": "Hit"}]}],
   "children": [
     {"name": "Line", "id": "line", "components": [{"type": "Text", "text": "typed before the start"}]},
     {"name": "Key7", "position": [0, 0, 0], "components": [{"type": "KeypadKey", "key": "7"}]}]},
  {"name": "M0", "id": "m0", "components": [{"type": "Text"}]},
  {"name": "M1", "id": "m1", "components": [{"type": "Text"}]},
  {"name": "M2", "id": "m2", "components": [{"type": "Text"}]},
  {"name": "M3", "id": "m3", "components": [{"type": "Text"}]},
  {"name": "M4", "id": "m4", "components": [{"type": "Text"}]},
  {"name": "Right", "id": "right", "components": [{"type": "CallCounter"}]},
  {"name": "Wrong", "id": "wrong", "components": [{"type": "CallCounter"}]},
  {"name": "Stray key", "components": [{"type": "KeypadKey", "key": "1"}]}]})";

class Keypad : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so pad is not used on a world
        // that failed to build.
        ASSERT_TRUE(tw.build(kKeypad));
        // This first frame empties the display line; without it typed digits would meet the
        // scene's starting text.
        tw.step(0.01f);
        pad = tw.get<KeypadController>("Keypad");
    }
    // Sends one entry per character, as single keys would. The commands "Clear" and "Enter" must
    // go to PasswordEntry whole, because here they would be typed as letters.
    void type(const std::string& keys) {
        for (char ch : keys) pad->PasswordEntry(std::string(1, ch));
    }
    std::string line() { return tw.get<Text>("Keypad/Line")->text; }
    // Valid for 0 to 4, the objects M0 to M4.
    std::string mirror(int i) { return tw.get<Text>(("M" + std::to_string(i)).c_str())->text; }
    int right() { return tw.get<CallCounter>("Right")->hits; }
    int wrong() { return tw.get<CallCounter>("Wrong")->hits; }

    LabWorld tw;
    KeypadController* pad = nullptr;
};
}  // namespace

TEST_F(Keypad, TheDisplayLineStartsEmptyAndStopsAtTheLimit) {
    EXPECT_EQ(line(), "") << "the first frame empties the display line";
    EXPECT_EQ(pad->passwords.size(), 12u);
    // The wrap test relies on this too: it submits passwords[1] as a wrong code while index 0 is
    // expected, which needs the two to differ.
    std::set<std::string> distinct(pad->passwords.begin(), pad->passwords.end());
    EXPECT_EQ(distinct.size(), 12u);
    for (auto& code : pad->passwords) EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;

    type("12345");
    EXPECT_EQ(line(), "1234");
    pad->PasswordEntry("Clear");
    EXPECT_EQ(line(), "");
    pad->PasswordEntry("clear");  // not the word the key sends: typed like any text
    // Five letters fit although the limit is 4, so the limit stops entries once the line is full
    // but does not trim a longer one.
    EXPECT_EQ(line(), "clear");
}

TEST_F(Keypad, RightCodeClearsTheLineAfterThreeQuartersOfASecondAndKeepsTheMirrors) {
    type(pad->passwords[0]);
    pad->PasswordEntry("Enter");
    EXPECT_EQ(right(), 1);
    EXPECT_EQ(wrong(), 0);
    // No frame has run since Enter, so the mirrors are filled within the call itself.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mirror(i), pad->passwords[0]) << "mirror " << i;
    struct Row {
        float at;
        const char* line;
    };
    // The code goes in after SetUp's 0.01 s frame, so a 0.75 s delay ends near 0.76, between the
    // two samples. "4071" is passwords[0] written out.
    for (Row r : {Row{0.7f, "4071"}, Row{0.8f, ""}}) {
        while (tw.world().clock().time < r.at) tw.step(0.01f);
        EXPECT_EQ(line(), r.line) << "at " << r.at;
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mirror(i), pad->passwords[0]);
    EXPECT_EQ(pad->currentPasswordIndex, 0) << "only WaitAndClearTwo moves on";
}

TEST_F(Keypad, WrongCodeCanBeRetriedAtOnce) {
    type("0000");
    pad->Enter();
    EXPECT_EQ(wrong(), 1);
    EXPECT_EQ(right(), 0);
    EXPECT_EQ(mirror(0), "0000");
    // No time has passed, so the delayed clear has not run. The four zeros fill the line to its
    // limit, and without this call the new digits would be dropped.
    pad->Clear();
    type(pad->passwords[0]);
    pad->Enter();
    EXPECT_EQ(right(), 1);
    EXPECT_EQ(wrong(), 1);
}

TEST_F(Keypad, TypingDuringTheClearIsCutShort) {
    type("9");
    pad->Enter();
    // The clear counts from Enter: 0.5 + 0.3 = 0.8 s is past its 0.75 s, although "12" is then
    // only 0.3 s old.
    tw.advance(0.5f, 0.01f);
    type("12");
    tw.advance(0.3f, 0.01f);
    EXPECT_EQ(line(), "") << "the submission's clear empties what was typed after it";
}

TEST_F(Keypad, WaitAndClearTwoMovesThroughTwelveCodesAndWraps) {
    for (int step = 1; step <= 12; ++step) {
        // Saved before submitting, because the index moves on during the wait and the mirrors must
        // still be compared with the old code.
        int expected = pad->currentPasswordIndex;
        type(pad->passwords[expected]);
        pad->Enter();
        pad->WaitAndClearTwo();
        EXPECT_EQ(line(), "") << "the display line empties at once";
        tw.advance(2.9f, 0.02f);
        EXPECT_EQ(mirror(3), pad->passwords[expected]) << "mirrors keep the code for 3 s";
        EXPECT_EQ(pad->currentPasswordIndex, expected);
        // 2.9 + 0.2 = 3.1 s crosses the 3 s mark. It also outlasts the clear started by Enter, so
        // that cannot cut into the next code typed.
        tw.advance(0.2f, 0.02f);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(mirror(i), "");
        // Steps 1 to 11 give the same index, and step 12 gives 0.
        EXPECT_EQ(pad->currentPasswordIndex, step % 12) << "after step " << step;
    }
    EXPECT_EQ(right(), 12);
    type(pad->passwords[1]);
    pad->Enter();
    EXPECT_EQ(wrong(), 1) << "after the wrap the first code is expected again";
}

TEST_F(Keypad, AnEmptyCodeListAcceptsNothingAndDoesNotFail) {
    // Emptied after the start, so the index stays 0 with nothing behind it. Enter must count as
    // wrong, and NextPassword must not take a remainder by a size of zero.
    pad->passwords.clear();
    type("1");
    pad->Enter();
    pad->NextPassword();
    EXPECT_EQ(wrong(), 1);
    EXPECT_EQ(pad->currentPasswordIndex, 0);
    EXPECT_TRUE(tw.log().contains("no code at index 0"));
}

TEST_F(Keypad, KeysSendTheirTextToTheKeypadAbove) {
    tw.get<KeypadKey>("Keypad/Key7")->SendKey();
    EXPECT_EQ(line(), "7");
    // This key has no parent to search, so the call ends in a log line and the display keeps its
    // "7".
    tw.get<KeypadKey>("Stray key")->SendKey();
    EXPECT_TRUE(tw.log().contains("no KeypadController on this object or above it"));
    EXPECT_EQ(line(), "7");
}

namespace {
// The player's body at z = `body`, its head at the origin looking along +z, and a target
// object at z = `pivot` whose collider is shifted by `offset` along z.
std::string aimScene(float body, float pivot, float offset, const char* targetName, bool withKey, bool withDoor) {
    // The box is 0.2 deep, so its near face lies at pivot + offset - 0.1.
    std::string target = std::string(R"({"name": ")") + targetName + R"(", "position": [0, 0, )" + std::to_string(pivot) +
                         R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 0.2], "center": [0, 0, )" +
                         std::to_string(offset) + "]}" + (withKey ? R"(, {"type": "KeypadKey", "key": "5"})" : "") + "]}";
    // The target is a child of the holder because controllers are looked for upwards. Without a
    // door the holder is a keypad, which gives a door mesh with no DoorController above it.
    std::string holder = withDoor ? R"({"name": "Door", "components": [{"type": "DoorController"}], "children": [)" + target + "]}"
                                  : R"({"name": "Keypad", "components": [{"type": "KeypadController"}], "children": [)" + target + "]}";
    return R"({"objects": [{"name": "Body", "position": [0, 0, )" + std::to_string(body) +
           R"(], "components": [{"type": "PlayerAim", "headPos": {"ref": "head"}}]},
              {"name": "Head", "id": "head"}, )" + holder + "]}";
}
}  // namespace

TEST(PlayerAim, PressesKeysWithinThreeMetresPivotToPivot) {
    struct Row {
        float body, pivot, offset;
        bool pressed;
        const char* why;
    };
    // Third row: the face is at 3.5 - 2 - 0.1 = 1.4 m, yet the pivot at 3.5 m decides. Fourth row:
    // the ray from the head meets the face at 4.4 m, but the body at 2 is only 2.5 m from the
    // pivot.
    for (Row r : {Row{0, 2.5f, 0, true, "near"}, Row{0, 3.5f, 0, false, "too far"},
                  Row{0, 3.5f, -2.f, false, "the surface is near but the pivot is 3.5 m away"},
                  Row{2, 4.5f, 0, true, "the ray is 4.5 m long but the pivots are 2.5 m apart"}}) {
        SCOPED_TRACE(r.why);
        LabWorld tw;
        ASSERT_TRUE(tw.build(aimScene(r.body, r.pivot, r.offset, "Key", true, false)));
        tw.frames(2, 0.02f);
        tw.mouse(true);
        tw.step(0.02f);
        EXPECT_EQ(tw.get<KeypadController>("Keypad")->displayLine(), r.pressed ? "5" : "");
        EXPECT_EQ(tw.log().contains("111"), r.pressed);
        tw.mouse(false);
        tw.frames(3, 0.02f);
        EXPECT_EQ(tw.get<KeypadController>("Keypad")->displayLine(), r.pressed ? "5" : "") << "only the press counts";
    }
}

TEST(PlayerAim, OpensOnlyObjectsNamedExactlyDoorMesh) {
    struct Row {
        const char* name;
        bool withDoor;
        bool opens;
        const char* error;
    };
    // A suffix or a different case is passed over without an error expected. The last row has the
    // right name under a keypad, so the search for a door fails and is logged.
    for (Row r : {Row{"DoorMesh", true, true, nullptr}, Row{"DoorMesh (1)", true, false, nullptr},
                  Row{"doormesh", true, false, nullptr}, Row{"DoorMesh", false, false, "has no DoorController"}}) {
        SCOPED_TRACE(r.name);
        LabWorld tw;
        ASSERT_TRUE(tw.build(aimScene(0, 2, 0, r.name, false, r.withDoor)));
        tw.frames(2, 0.02f);
        tw.mouse(true);
        tw.step(0.02f);
        // The door controller without an animator says so: proof that OpenClose ran.
        EXPECT_EQ(tw.log().contains("no anim assigned"), r.opens);
        // Expected only when the door opens, so the row without a DoorController must not log it
        // either.
        EXPECT_EQ(tw.log().contains("222"), r.opens);
        if (r.error) { EXPECT_TRUE(tw.log().contains(r.error)); }
    }
}

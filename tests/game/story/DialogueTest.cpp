/*
 * Checks how a dialogue panel types its lines into a Text, how the calls that change line act on
 * typing in progress, and when the panel goes away. Most tests use a frame as long as the wait
 * between characters, so one frame types one character and the label can be compared after a known
 * number of frames. Typing runs as a routine beside the panel's own timer, so the world's routine
 * count tells whether typing has ended. The last test adds translation and captions.
 */
#include <gtest/gtest.h>

#include "engine/ui/Captions.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/story/dialogue.h"
#include "tests/engine/ui/ScratchStrings.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;

namespace {
// A panel whose dialogue types `lines` at `speed`; frames of 0.125 s (exact in binary) line
// up with waits of the same length.
std::string panel(const char* lines, float speed, float timer = 100) {
    // The Text and the dialogue sit on one object, and the dialogue refers to both the label and
    // its own panel. lines is pasted in as a JSON array, so the caller supplies the brackets and
    // quotes. The default timer of 100 s keeps the panel from vanishing during the typing tests.
    return std::string(R"({"name": "Panel", "id": "panel", "components": [
        {"type": "Text", "id": "label", "text": "left over"},
        {"type": "dialogue", "textComponent": {"ref": "label"}, "Panel": {"ref": "panel"}, "lines": )") +
           lines + ", \"textSpeed\": " + std::to_string(speed) + ", \"Timer\": " + std::to_string(timer) + "}]}";
}
const float kDt = 0.125f;
std::string label(test::TestWorld& tw) { return tw.get<Text>("Panel")->text; }
}  // namespace

TEST(Dialogue, TypesOneCharacterPerWaitAndKeepsTheLine) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(panel(R"(["Hi!"])", kDt)));
    EXPECT_EQ(label(tw), "left over");
    std::vector<std::string> seen;
    // Three characters need three frames; the two further frames show that the finished line is
    // left alone.
    for (int i = 0; i < 5; ++i) {
        tw.step(kDt);
        seen.push_back(label(tw));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"H", "Hi", "Hi!", "Hi!", "Hi!"})) << "cleared on the first frame, then typed";
    EXPECT_EQ(tw.world().routineCount(), 1u) << "only the panel's timer is left";
}

TEST(Dialogue, ZeroTextSpeedStillTypesOneCharacterPerFrame) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(panel(R"(["abc"])", 0)));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // A wait of zero still ends the routine's turn for this frame, so the line does not appear
        // all at once.
        tw.step(0.01f);
        seen.push_back(label(tw));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc", "abc"}));
}

TEST(Dialogue, NextLineWhileTypingInterleavesBothRoutines) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(panel(R"(["abcd", "XY"])", kDt)));
    auto* d = tw.get<dialogue>("Panel");
    tw.frames(2, kDt);
    ASSERT_EQ(label(tw), "ab");
    d->NextLine();
    EXPECT_EQ(d->index, 1);
    EXPECT_EQ(label(tw), "X") << "cleared, and the new line starts at once";
    // Both routines write to the same label, and the one started first takes its turn first: it
    // adds c, then the new one adds Y. Three frames later the old routine has added d and both are
    // done.
    tw.step(kDt);
    EXPECT_EQ(label(tw), "XcY") << "the earlier routine goes on with its own line";
    tw.frames(3, kDt);
    EXPECT_EQ(label(tw), "XcYd");
}

TEST(Dialogue, NextLineOnTheLastLineChangesNothing) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(panel(R"(["one", "two"])", kDt)));
    auto* d = tw.get<dialogue>("Panel");
    // "one" is complete after three frames. The fourth lets its routine end, so it cannot mix with
    // "two".
    tw.frames(4, kDt);
    d->NextLine();
    tw.frames(4, kDt);
    ASSERT_EQ(label(tw), "two");
    d->NextLine();
    // Time for two more characters, in case the call had started another routine.
    tw.frames(2, kDt);
    EXPECT_EQ(label(tw), "two");
    EXPECT_EQ(d->index, 1);
}

TEST(Dialogue, StartDialogueAppendsTheFirstLineToWhatIsShown) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(panel(R"(["ab", "cd"])", kDt)));
    auto* d = tw.get<dialogue>("Panel");
    tw.frames(3, kDt);
    d->NextLine();
    tw.frames(3, kDt);
    ASSERT_EQ(label(tw), "cd");
    // Unlike NextLine, this leaves the label as it is, so the first line is typed on behind "cd".
    d->StartDialogue();
    EXPECT_EQ(d->index, 0);
    EXPECT_EQ(label(tw), "cda");
    tw.frames(2, kDt);
    EXPECT_EQ(label(tw), "cdab");
}

TEST(Dialogue, EmptyLineEndsAtOnceAndCharactersAreWholeGlyphs) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(panel(R"(["", "你好🙂!"])", kDt)));
    auto* d = tw.get<dialogue>("Panel");
    tw.step(kDt);
    EXPECT_EQ(label(tw), "");
    EXPECT_EQ(tw.world().routineCount(), 1u) << "an empty line types nothing and ends";
    d->NextLine();
    EXPECT_EQ(label(tw), "你");
    tw.step(kDt);
    EXPECT_EQ(label(tw), "你好");
    // The line is five UTF-16 units long. The emoji appears whole with the first of its two units
    // and the second adds nothing, which is why the exclamation mark comes two frames after the
    // emoji.
    tw.step(kDt);
    EXPECT_EQ(label(tw), "你好🙂");
    tw.step(kDt);
    EXPECT_EQ(label(tw), "你好🙂") << "the emoji is two code units: two waits, never half a character";
    tw.step(kDt);
    EXPECT_EQ(label(tw), "你好🙂!");
}

TEST(Dialogue, PanelGoesAfterItsTimerHoweverFarTheLinesGot) {
    test::TestWorld tw;
    // 45 characters at 0.5 s need about 22 s, far more than the timer's 2 s.
    ASSERT_TRUE(tw.build(panel(R"(["a very long line that will not finish in time"])", 0.5f, 2)));
    kittest::until(tw, 2.0, kDt);
    EXPECT_NE(any(tw, "Panel"), nullptr);
    tw.frames(2, kDt);
    EXPECT_EQ(any(tw, "Panel"), nullptr);
    EXPECT_EQ(tw.world().routineCount(), 0u) << "the typing ended with the panel";
}

TEST(Dialogue, TheShippedPanelTypesTheScientistsFirstLine) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Talk", "template": "DialoguePanel"})"));
    auto* d = tw.get<dialogue>("Talk");
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->lines.empty());
    tw.advance(5.f, 0.02f);
    // The expected text comes from the template, so rewording the line is fine as long as it is
    // still typed within the 5 s above.
    EXPECT_EQ(d->textComponent->text, d->lines[0]);
}

TEST(Dialogue, ALineIsTypedInThePlayersLanguageAndCaptioned) {
    stringstest::ScratchStrings tables;
    tables.write("en.json", R"({"talk.hello": "Hello."})");
    tables.write("zh.json", R"({"talk.hello": "你好。"})");
    test::TestWorld tw;
    strings::setLanguage("zh");
    CaptionSystem::setEnabled(true);
    // "Hello." is what the English table holds for talk.hello, and that key leads to the Chinese
    // text; the second line has no key to be found by.
    ASSERT_TRUE(tw.build(panel(R"(["Hello.", "Not in the table"])", kDt)));
    tw.advance(1, kDt);
    EXPECT_EQ(label(tw), "你好。") << "three characters typed, each one wait";
    EXPECT_EQ(CaptionSystem::of(tw.world()).shown(), std::vector<std::string>{"你好。"});
    tw.get<dialogue>("Panel")->NextLine();
    // Four frames are too few to type the 16 characters, yet the caption below already has them
    // all.
    tw.advance(0.5f, kDt);
    EXPECT_EQ(CaptionSystem::of(tw.world()).shown(), (std::vector<std::string>{"你好。", "Not in the table"}))
        << "the whole line is captioned as its typing starts";
    tw.advance(3, kDt);
    EXPECT_EQ(label(tw), "Not in the table") << "a line the table lacks is typed as written";
    tw.advance(10, kDt);
    EXPECT_TRUE(CaptionSystem::of(tw.world()).shown().empty()) << "each stays while typed and a little after";
}

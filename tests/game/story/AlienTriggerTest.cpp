/*
 * Follows the alien's break-out through its timed steps, in the variant with glass and the one
 * without, and checks that it halts when its owner is switched off. Both tests build the same
 * room, start the routine on the Story object and move the clock to chosen times. The table test
 * turns the visibility of all fourteen objects into a string of digits, so a change that comes
 * early, late or to the wrong object shows up as a differing digit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Reflection.h"
#include "game/story/AlienTrigger.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::shown;

namespace {
// Objects that replace one another start with opposite active flags, such as Glass shown and
// GlassFallen hidden. The two sounds both start hidden, so the one that appears tells which
// variant ran.
const char* kAlienRoom = R"({"objects": [
  {"name": "Story", "components": [{"type": "AlienTrigger",
     "AlienObject": {"ref": "a"}, "AlienOnCam": {"ref": "ac"}, "Glass": {"ref": "g"}, "GlassFallen": {"ref": "gf"},
     "Buttons": {"ref": "b"}, "ButtonsOff": {"ref": "bo"}, "ButtonsCover": {"ref": "bc"}, "ButtonsCoverOff": {"ref": "bco"},
     "VentCover": {"ref": "v"}, "VentCoverFallen": {"ref": "vf"}, "MicroTrigger": {"ref": "mt"},
     "MicroAlienTrigger": {"ref": "mat"}, "AlienWithGlassSound": {"ref": "s1"}, "AlienWithoutGlassSound": {"ref": "s2"}}]},
  {"name": "Alien", "id": "a"}, {"name": "AlienOnCam", "id": "ac", "active": false},
  {"name": "Glass", "id": "g"}, {"name": "GlassFallen", "id": "gf", "active": false},
  {"name": "Buttons", "id": "b"}, {"name": "ButtonsOff", "id": "bo", "active": false},
  {"name": "ButtonsCover", "id": "bc"}, {"name": "ButtonsCoverOff", "id": "bco", "active": false},
  {"name": "Vent", "id": "v"}, {"name": "VentFallen", "id": "vf", "active": false},
  {"name": "MicroTrigger", "id": "mt", "active": false}, {"name": "MicroAlienTrigger", "id": "mat"},
  {"name": "GlassSound", "id": "s1", "active": false}, {"name": "NoGlassSound", "id": "s2", "active": false}]})";

// Which objects are shown, as one string in a fixed order, so a table row reads at a glance.
std::string state(test::TestWorld& tw) {
    std::string s;
    // The order of these names fixes the meaning of the digits in the expected strings below;
    // adding or moving a name means rewriting all the rows.
    for (const char* n : {"Alien", "AlienOnCam", "Glass", "GlassFallen", "Buttons", "ButtonsOff", "ButtonsCover",
                          "ButtonsCoverOff", "Vent", "VentFallen", "MicroTrigger", "MicroAlienTrigger", "GlassSound",
                          "NoGlassSound"})
        s += shown(tw, n) ? '1' : '0';
    return s;
}
}  // namespace

TEST(AlienTrigger, EscapeStepsComeAtTheirTimesWithAndWithoutGlass) {
    //                        order: Alien AlienOnCam Glass GlassFallen Buttons ButtonsOff Cover CoverOff
    //                               Vent VentFallen MicroTrigger MicroAlienTrigger GlassSound NoGlassSound
    struct Row {
        double at;
        const char* withGlass;
        const char* withoutGlass;
    };
    // Rows come in pairs around the changes at about 0.1, 0.5 and 2.5 s. The variants part at step
    // 2 in the last two digits, 10 with glass and 01 without, and at step 3 in digits three and
    // four, where Glass gives way to GlassFallen only with glass.
    const Row rows[] = {
        {0.00, "10101010100100", "10101010100100"},
        {0.075, "10101010100100", "10101010100100"},  // step 1: 0.1 s of nothing
        {0.125, "10100101100110", "10100101100101"},  // step 2: buttons off, the variant's sound
        {0.475, "10100101100110", "10100101100101"},
        {0.525, "01010101100110", "01100101100101"},  // step 3: alien out; the glass only with glass
        {2.475, "01010101100110", "01100101100101"},
        {2.55, "00010101011010", "00100101011001"},   // step 4: vent down, microscope trigger swapped
        {9.00, "00010101011010", "00100101011001"},
    };
    for (bool glass : {true, false}) {
        // The routine changes the room for good, so the second variant needs a world of its own.
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(kAlienRoom));
        // Started by name through reflection. The result is not tested here, but a name that did
        // not resolve would fail at the 0.125 s row.
        reflection::callOp(*tw.get<AlienTrigger>("Story"), glass ? "AlienTriggerWithGlass" : "AlienTriggerWithoutGlass");
        for (const Row& r : rows) {
            kittest::until(tw, r.at);
            EXPECT_EQ(state(tw), glass ? r.withGlass : r.withoutGlass) << (glass ? "with" : "without") << " glass at " << r.at;
        }
    }
}

TEST(AlienTrigger, RoutineStopsWithItsObject) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kAlienRoom));
    tw.get<AlienTrigger>("Story")->AlienTriggerWithGlass();
    kittest::until(tw, 0.3);
    // 0.3 s lies between step 2 at about 0.1 s and step 3 at about 0.5 s. Running on to 3.0 s
    // passes the time of step 4 as well.
    kittest::any(tw, "Story")->setActive(false);
    kittest::until(tw, 3.0);
    EXPECT_TRUE(shown(tw, "Alien")) << "the break-out stopped after step 2";
    // Stopping does not undo what step 2 had already changed.
    EXPECT_TRUE(shown(tw, "ButtonsOff"));
}

// Where presses land: the crosshair while looking, the cursor when it is free, the finger
// for a tap; the touch controls keep every press from the world. Also the keys that A and D
// share with walking, and the keypad's green and red.
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"
#include "game/lab/InventoryList.h"
#include "game/lab/KeypadController.h"
#include "game/lab/KeypadKey.h"
#include "game/lab/KeypadSignal.h"
#include "game/lab/RotateObject.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;
using labtest::LabWorld;

namespace {
// The view (with the click ray on it) faces a keypad of three keys 2 m away; the touch
// controls: a look pad on the right half and a USE button at the bottom left.
const char* kRoom = R"({"objects": [
  {"name": "View", "id": "view", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "PlayerAim", "headPos": {"ref": "view"}}]},
  {"name": "Keypad", "position": [0, 0, 2], "components": [{"type": "KeypadController", "passwords": ["1"], "passwordLimit": 9}],
   "children": [
     {"name": "Key 1", "position": [-0.6, 0, 0], "scale": 0.3, "components": [{"type": "BoxCollider"}, {"type": "KeypadKey", "key": "1"}]},
     {"name": "Key 2", "position": [0, 0, 0], "scale": 0.3, "components": [{"type": "BoxCollider"}, {"type": "KeypadKey", "key": "2"}]},
     {"name": "Key 3", "position": [0.6, 0, 0], "scale": 0.3, "components": [{"type": "BoxCollider"}, {"type": "KeypadKey", "key": "3"}]}]},
  {"name": "Touch controls", "components": [{"type": "Canvas"}], "children": [
     {"name": "Look pad", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "SlidePad"}]},
     {"name": "Use", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100],
                                     "sizeDelta": [120, 120]}, {"type": "Image"}, {"type": "VirtualButton", "buttonName": "Interact", "key": "e"}]}]}]})";

class Pointing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tw.build(kRoom));
        tw.frames(2, 0.02f);
    }
    Vector2 screenOf(const char* key) {
        Vector3 p = tw.get<Camera>("View")->worldToScreenPoint(tw.any(key)->transform().position());
        return {p.x, p.y};
    }
    std::string typed() { return tw.get<KeypadController>("Keypad")->displayLine(); }
    void finger(InputEvent::Type t, Vector2 at, int id = 0) {
        InputEvent e;
        e.type = t;
        e.finger = id;
        e.position = at;
        tw.input().feed(e);
    }
    void tap(Vector2 at, float hold = 0.06f, Vector2 moveBy = {}) {
        finger(InputEvent::Type::TouchDown, at);
        tw.advance(hold, 0.02f);
        finger(InputEvent::Type::TouchUp, at + moveBy);
        tw.step(0.02f);
    }
    void click(Vector2 at) {
        tw.mouse(true, at);
        tw.step(0.02f);
        tw.mouse(false, at);
        tw.step(0.02f);
    }
    LabWorld tw;
};
}  // namespace

TEST_F(Pointing, ATapPressesTheKeyUnderTheFingerOnEitherSideOfTheScreen) {
    tap(screenOf("Key 1"));
    tap(screenOf("Key 3"));  // through the look pad
    EXPECT_EQ(typed(), "13");
    EXPECT_EQ(tw.log().count("111"), 2);
}

TEST_F(Pointing, TouchesThatLookOrHoldTheControlsPressNothing) {
    struct Row {
        const char* why;
        Vector2 at;
        float hold;
        Vector2 moveBy;
    };
    // The USE button lies over the left key's spot on screen when the key is moved there.
    tw.any("Key 1")->transform().setPosition(Vector3(-1.73f, -0.83f, 2));
    tw.frames(2, 0.02f);
    ASSERT_NE(UiSystem::of(tw.world()).raycast(screenOf("Key 1")), nullptr) << "the USE button covers the key";
    for (Row r : {Row{"a drag on the look pad", screenOf("Key 3"), 0.1f, {40, 0}},
                  Row{"a finger resting on the look pad", screenOf("Key 3"), 0.6f, {}},
                  Row{"a tap on the USE button over a key", screenOf("Key 1"), 0.06f, {}}}) {
        SCOPED_TRACE(r.why);
        tap(r.at, r.hold, r.moveBy);
        EXPECT_EQ(typed(), "");
    }
    tap(screenOf("Key 3"));
    EXPECT_EQ(typed(), "3") << "a tap still types";
}

// The kit's prompt takes a held left button as its hold: a key a slow click has pressed
// takes the prompt's use only once that button is up, so one click types one digit.
TEST_F(Pointing, AKeyPressedByAHeldClickTakesThePromptsUseOnlyOnceTheButtonIsUp) {
    Vector2 at = screenOf("Key 3");
    auto* key = tw.get<KeypadKey>("Key 3");
    tw.mouse(true, at);
    tw.step(0.02f);
    EXPECT_EQ(typed(), "3");
    tw.advance(0.6f, 0.02f);
    key->Use();  // the prompt's hold bar filled under the held click
    EXPECT_EQ(typed(), "3");
    tw.mouse(false, at);
    tw.step(0.02f);
    key->Use();  // E held on it afterwards
    key->Use();
    EXPECT_EQ(typed(), "333");
    tw.get<KeypadKey>("Key 1")->Use();
    EXPECT_EQ(typed(), "3331") << "a key no click pressed takes the prompt at once";
}

TEST_F(Pointing, AFreeCursorClicksWhatItIsOverAndStaysFree) {
    click(screenOf("Key 3"));
    EXPECT_EQ(typed(), "3") << "the cursor's key, not the middle one";
    EXPECT_FALSE(tw.input().pointerCaptured()) << "a click a device took keeps the cursor free";
    click(screenOf("Key 1"));
    EXPECT_EQ(typed(), "31");
    // A click on no device takes the mouse for looking; then the crosshair presses.
    click({1100, 80});
    ASSERT_TRUE(tw.input().pointerCaptured());
    click(screenOf("Key 3"));
    EXPECT_EQ(typed(), "312");
    // A click on a touch control presses nothing in the world behind it.
    tw.tap(Key::Escape);
    tw.frames(2, 0.02f);
    ASSERT_FALSE(tw.input().pointerCaptured());
    tw.any("Key 1")->transform().setPosition(Vector3(-1.73f, -0.83f, 2));
    tw.frames(2, 0.02f);
    ASSERT_NE(UiSystem::of(tw.world()).raycast(screenOf("Key 1")), nullptr) << "the USE button covers the key";
    click(screenOf("Key 1"));
    EXPECT_EQ(typed(), "312");
}

TEST(RotateObject, AtItsStationTheKeysTurnItElsewhereTheyOnlyWalk) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "View", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Jar", "id": "jar", "position": [0, 0, 1.5], "components": [{"type": "BoxCollider"}]},
      {"name": "Specimen", "components": [{"type": "RotateObject", "station": {"ref": "jar"}, "reach": 2}]}]})"));
    auto yaw = [&] { return tw.any("Specimen")->transform().eulerAngles().y; };
    struct Row {
        const char* why;
        Vector3 view;
        Key key;
        float yaw;
    };
    for (Row r : {Row{"away from the jar", {3, 0, 0}, Key::D, 0}, Row{"too far from it", {0, 0, -1}, Key::D, 0},
                  Row{"at the jar", {0, 0, 0}, Key::D, 30}, Row{"at the jar, the arrow", {0, 0, 0}, Key::LeftArrow, 0}}) {
        SCOPED_TRACE(r.why);
        tw.any("View")->transform().setPosition(r.view);
        tw.tap(r.key);
        tw.frames(2, 0.02f);
        EXPECT_NEAR(mathf::deltaAngle(0, yaw()), r.yaw, 0.01f);
    }
}

TEST(InventoryList, WithoutLetterKeysOnlyTheArrowsStepTheList) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "List", "components": [{"type": "InventoryList", "letterKeys": false}]},
                                          {"name": "A"}, {"name": "B"}]})"));
    auto* list = tw.get<InventoryList>("List");
    list->AddItem(tw.any("A"));
    list->AddItem(tw.any("B"));
    tw.tap(Key::A);
    tw.frames(2, 0.02f);
    EXPECT_EQ(list->selectedItemIndex, 1) << "A walks";
    tw.tap(Key::LeftArrow);
    tw.frames(2, 0.02f);
    EXPECT_EQ(list->selectedItemIndex, 0);
}

TEST(KeypadSignal, RightIsGreenWrongIsRedAndTheLatestVerdictLasts) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Pad", "components": [{"type": "KeypadSignal", "line": {"ref": "line"},
        "screen": {"ref": "line"}, "holdSeconds": 1}]},
      {"name": "Line", "id": "line", "components": [{"type": "MeshRenderer", "primitive": "Quad"},
        {"type": "Text", "color": [0.5, 1, 0.8, 1]}, {"type": "LabDisplay", "background": [0, 0, 0, 1]}]}]})"));
    tw.step(0.02f);
    auto* signal = tw.get<KeypadSignal>("Pad");
    auto* text = tw.get<Text>("Line");
    auto* screen = tw.get<LabDisplay>("Line");
    signal->Right();
    EXPECT_EQ(signal->showing(), 1);
    EXPECT_GT(screen->background.g, screen->background.r);
    EXPECT_TRUE(text->color == signal->rightText);
    tw.advance(0.6f, 0.02f);
    signal->Wrong();
    EXPECT_GT(screen->background.r, screen->background.g);
    tw.advance(0.6f, 0.02f);
    EXPECT_EQ(signal->showing(), -1) << "the earlier verdict's end does not cut the later one short";
    tw.advance(0.5f, 0.02f);
    EXPECT_EQ(signal->showing(), 0);
    EXPECT_TRUE(text->color == Color(0.5f, 1, 0.8f, 1));
    EXPECT_TRUE(screen->background == Color(0, 0, 0, 1));
}

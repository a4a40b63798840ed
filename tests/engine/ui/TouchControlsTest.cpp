/*
 * Drives the on-screen controls with fingers, keys, mouse and gamepad, and reads back what a game
 * script would see: joystick axes, named buttons, key states and drag events. Input is fed first
 * and takes effect at the next world step, so the number of steps between feeding and checking is
 * part of what is tested. Screen positions count y downwards from the top left of an 800 x 600
 * view, while joystick axes count up as positive.
 */
#include <gtest/gtest.h>

#include "engine/input/VirtualInput.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlidePad.h"
#include "engine/ui/VirtualButton.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

// Keeps the fixture's helpers and gives the touch tests their own suite name.
struct UiTouch : test::UiFixture {};

namespace {

// A 200 x 200 joystick centred at (200, 400): radius 100 pixels.
const char* kJoystick = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200],
                                    "anchoredPosition": [200, 200]}, {"type": "Image"},
                                   {"type": "FixedJoystick", "deadZone": 0.2, "handle": {"ref": "handle"}, "handleRange": 0.5}],
   "children": [{"name": "Handle", "id": "handle", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image", "raycastTarget": false}]}]},
  {"name": "Jump", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [100, 100],
                                   "anchoredPosition": [-100, 100]}, {"type": "Image"},
                                  {"type": "VirtualButton", "buttonName": "BtnBig", "key": "space"}]}]})";

}  // namespace

TEST_F(UiTouch, JoystickAxesFromTheFingersOffset) {
    ASSERT_TRUE(tw.build(kJoystick));
    auto* j = tw.get<FixedJoystick>("Canvas/Stick");
    // A finger position in screen pixels and the axes it should give.
    struct Case {
        Vector2 at;
        Vector2 expect;
    };
    // Each axis is the offset from (200, 400) divided by the radius 100, with y turned over: (200,
    // 300) is 100 pixels higher on the screen and gives +1. (300, 300) would be (1, 1), of length
    // 1.41, and is scaled back to length 1. (210, 405) has length 0.11, below the dead zone of
    // 0.2. Outside the dead zone the value is not stretched, so 50 pixels give exactly 0.5.
    const Case cases[] = {
        {{250, 400}, {0.5f, 0}},    // half way right
        {{200, 300}, {0, 1}},       // the top edge
        {{500, 400}, {1, 0}},       // past the edge: clamped
        {{300, 300}, {0.70710678f, 0.70710678f}},
        {{210, 405}, {0, 0}},       // inside the dead zone
    };
    // Pressing at the exact centre holds the stick with a zero direction, so held() tells a
    // resting finger from none. The moves below reuse id 4 and so continue the same touch, even
    // past the edge of the widget.
    finger(InputEvent::Type::TouchDown, 4, {200, 400});
    tw.step();
    EXPECT_TRUE(j->held());
    EXPECT_EQ(j->direction(), Vector2(0, 0));
    for (auto& c : cases) {
        finger(InputEvent::Type::TouchMove, 4, c.at);
        tw.step();
        EXPECT_NEAR(j->horizontal(), c.expect.x, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(j->vertical(), c.expect.y, 1e-4f) << c.at.x << "," << c.at.y;
    }
    finger(InputEvent::Type::TouchMove, 4, {250, 400});
    tw.step();
    tw.step();  // drawn: the handle sits half way to the value, by handleRange
    // The centre at 200, plus the value 0.5 times the radius 100 times handleRange 0.5, puts the
    // handle at 225.
    EXPECT_NEAR(tw.get<RectTransform>("Canvas/Stick/Handle")->rect().center().x, 200 + 0.5f * 100 * 0.5f, 0.01f);
    finger(InputEvent::Type::TouchUp, 4, {250, 400});
    tw.step();
    EXPECT_FALSE(j->held());
    // Lifting the finger brings the axes back to zero; the last value is not kept.
    EXPECT_EQ(j->direction(), Vector2(0, 0));
}

TEST_F(UiTouch, JoystickTakesKeysAndTheStickWhileNoFingerHoldsIt) {
    ASSERT_TRUE(tw.build(kJoystick));
    auto* j = tw.get<FixedJoystick>("Canvas/Stick");
    key(Key::W, true);
    key(Key::D, true);
    tw.step();
    // Two keys at once give a diagonal of length 1, not (1, 1), so moving diagonally is no faster
    // than moving straight.
    EXPECT_NEAR(j->horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(j->vertical(), 0.70710678f, 1e-5f);
    key(Key::W, false);
    key(Key::D, false);
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxisMoved;
    e.gamepadAxis = GamepadAxis::LeftX;
    e.value = -1;
    // Both keys are released in the same step, so the -1 read below comes from the gamepad alone.
    in.feed(e);
    tw.step();
    EXPECT_NEAR(j->horizontal(), -1, 1e-5f);
    // A finger wins over the devices.
    finger(InputEvent::Type::TouchDown, 0, {200, 350});
    tw.step();
    // The gamepad axis is still at -1 here. A horizontal value of 0 shows that the finger replaces
    // the device input instead of being added to it; 50 pixels above the centre gives the 0.5.
    EXPECT_NEAR(j->horizontal(), 0, 1e-5f);
    EXPECT_NEAR(j->vertical(), 0.5f, 1e-5f);
    finger(InputEvent::Type::TouchUp, 0, {200, 350});
    // The same event, now with value 0, recentres the gamepad stick, which would otherwise keep
    // its -1.
    e.value = 0;
    in.feed(e);
    tw.step();
    // Scripts set the axes directly.
    in.joystickOverride = true;
    in.joystickValue = {0, -1};
    tw.step();
    EXPECT_EQ(j->direction(), Vector2(0, -1));
}

TEST_F(UiTouch, VirtualButtonsHoldTheirNameAndKeyWhilePressed) {
    ASSERT_TRUE(tw.build(kJoystick));
    // The button is 100 x 100 and centred on (700, 500): 100 pixels in from the right and bottom
    // edges.
    finger(InputEvent::Type::TouchDown, 1, {700, 500});
    tw.step();
    EXPECT_TRUE(VirtualInput::getButton("BtnBig"));
    EXPECT_TRUE(VirtualInput::getButtonDown("BtnBig"));
    tw.step();
    EXPECT_TRUE(Input::getKey(Key::Space)) << "the key follows a frame later, as typed";
    // getButtonDown holds for the step of the press alone, while getButton stays true until the
    // release.
    EXPECT_FALSE(VirtualInput::getButtonDown("BtnBig"));
    // A second finger on the joystick does not disturb the button.
    finger(InputEvent::Type::TouchDown, 2, {250, 400});
    tw.step();
    EXPECT_TRUE(VirtualInput::getButton("BtnBig"));
    finger(InputEvent::Type::TouchUp, 1, {700, 500});
    tw.step();
    EXPECT_FALSE(VirtualInput::getButton("BtnBig"));
    EXPECT_TRUE(VirtualInput::getButtonUp("BtnBig"));
    tw.step();
    // The key comes up one step after the button, with the same delay as on the press.
    EXPECT_FALSE(Input::getKey(Key::Space));
    // Hiding a held button lets it go.
    finger(InputEvent::Type::TouchDown, 3, {700, 500});
    tw.step();
    // The finger is still down and no step runs before the check, so disabling the object must
    // itself release the button. Otherwise it would stay pressed with nothing left to let it go.
    tw.find("Canvas/Jump")->setActive(false);
    EXPECT_FALSE(VirtualInput::getButton("BtnBig"));
}

namespace {
// Records drag deltas and positions and counts releases. It sits on the same object as the
// SlidePad, so it receives the drags made from mouse look and the stick through the same handlers
// as those from a finger.
class PadProbe : public Behaviour, public IDragHandler, public IPointerUpHandler {
    NL_CLASS(PadProbe, Behaviour)
public:
    std::vector<Vector2> drags;
    std::vector<Vector2> positions;
    int ups = 0;
    void onDrag(const PointerEventData& e) override {
        drags.push_back(e.delta);
        positions.push_back(e.position);
    }
    void onPointerUp(const PointerEventData&) override { ++ups; }
};
// No fields to load, but the scene JSON can name the type only once it is registered.
NL_REGISTER(PadProbe) {}
}  // namespace

TEST_F(UiTouch, SlidePadTurnsFingersMouseLookAndTheRightStickIntoDrags) {
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pad", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image"}, {"type": "PadProbe"}, {"type": "SlidePad"}]},
      {"name": "Menu", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100]},
                                      {"type": "Image"}]}]})"));
    // The pad fills the right half, x from 400 to 800, and the menu the 100 x 100 top left corner.
    // That leaves points such as (200, 400) free of widgets.
    auto* probe = tw.get<PadProbe>("Canvas/Pad");
    // A finger dragging on the pad.
    finger(InputEvent::Type::TouchDown, 0, {600, 300});
    tw.step();
    finger(InputEvent::Type::TouchMove, 0, {640, 290});
    tw.step();
    finger(InputEvent::Type::TouchUp, 0, {640, 290});
    tw.step();
    ASSERT_EQ(probe->drags.size(), 1u);
    // From (600, 300) to (640, 290): the delta keeps the screen's downward y, so an upward move is
    // negative.
    EXPECT_EQ(probe->drags[0], Vector2(40, -10));
    EXPECT_EQ(probe->ups, 1);
    // Later checks look at index 0, so the finger's entries must go first. The count in ups is
    // left to run on.
    probe->drags.clear();
    probe->positions.clear();
    // A click on a widget does not capture the pointer; a click into the game does.
    click({50, 50});
    EXPECT_FALSE(in.pointerCaptured());
    // (200, 400) lies between the menu and the pad, so the press reaches the game and captures the
    // pointer.
    button(true, {200, 400});
    tw.step();
    EXPECT_TRUE(in.pointerCaptured());
    EXPECT_TRUE(in.pointerCapturedThisFrame()) << "the press was made with a free cursor";
    button(false, {200, 400});
    tw.step();
    EXPECT_FALSE(in.pointerCapturedThisFrame());
    // Taken before the look event, since the position reported with the drag is compared against
    // it.
    Vector2 start = Input::mousePosition();
    InputEvent look;
    look.type = InputEvent::Type::MouseMove;
    look.delta = {5, 3};
    // A captured mouse sends its movement to the pad as a drag, though the pointer was last
    // outside the pad's area.
    in.feed(look);
    tw.step();
    ASSERT_EQ(probe->drags.size(), 1u) << probe->drags[0].x << "," << probe->drags[0].y;
    EXPECT_EQ(probe->drags[0], Vector2(5, 3));
    EXPECT_EQ(probe->positions[0], start + Vector2(5, 3)) << "the pointer moves with the look";
    // A step without mouse movement counts as lifting the finger, which brings ups from 1 to 2.
    tw.step();
    EXPECT_EQ(probe->ups, 2) << "still mouse: the drag ends";
    tap(Key::Escape);
    EXPECT_FALSE(in.pointerCaptured());
    // The right stick, full right for a tenth of a second at 800 pixels a second.
    probe->drags.clear();
    InputEvent stick;
    stick.type = InputEvent::Type::GamepadAxisMoved;
    stick.gamepadAxis = GamepadAxis::RightX;
    stick.value = 1;
    in.feed(stick);
    // The step length matters: full deflection at 800 pixels a second over 0.1 s makes one drag of
    // 80 pixels.
    tw.step(0.1f);
    ASSERT_EQ(probe->drags.size(), 1u);
    EXPECT_NEAR(probe->drags[0].x, 80, 1e-3f);
}

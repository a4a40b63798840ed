/*
 * Builds small canvases from JSON, drives them through the fixture's mouse, keys and gamepad, and
 * checks the widgets' values, events and drawn rectangles. Screen positions follow from the 800 x
 * 600 screen: its centre is (400, 300) and y grows downwards, while anchoredPosition counts y
 * upwards, so [0, 100] lies at (400, 200). Calls bound in the scene end in a recording behaviour
 * on the canvas; listeners added in code write to local vectors. Most checks come after a step,
 * since input acts when the world steps.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

// Gives the suite its name; each test still gets its own world and screen from the fixture.
struct UiWidgets : test::UiFixture {};

namespace {

// Records the calls that scene data binds to it, in order, so a test can check both how often an
// event fired and with which index. The registration below makes its type and both ops known by
// name to the JSON.
class UiCalls : public Behaviour {
    NL_CLASS(UiCalls, Behaviour)
public:
    std::vector<std::string> got;
    void Clicked() { got.push_back("clicked"); }
    void Picked(int i) { got.push_back("picked " + std::to_string(i)); }
};
NL_REGISTER(UiCalls) { c.op("Clicked", &UiCalls::Clicked).op("Picked", &UiCalls::Picked); }

// A 200 x 20 slider centred at (400, 300) with a fill and a handle.
const char* kSlider = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Slider", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image"},
     {"type": "Slider", "fillRect": {"ref": "fill"}, "handleRect": {"ref": "handle"}, "minValue": 0, "maxValue": 10}],
   "children": [
     {"name": "Fill", "id": "fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                                                   {"type": "Image", "raycastTarget": false}]},
     {"name": "Handle", "id": "handle", "components": [{"type": "RectTransform", "sizeDelta": [10, 20]}, {"type": "Image"}]}]}]})";

}  // namespace

TEST_F(UiWidgets, SliderRaisesValueChangedWhenItsValueChanges) {
    ASSERT_TRUE(tw.build(kSlider));
    auto* s = tw.get<Slider>("Canvas/Slider");
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // The four sets in turn: 5 is new and raises, 5 again does not, 7 is stored silently, and 42
    // is cut to maxValue and raises 10. The list therefore holds 5 and 10 but no 7.
    s->setValue(5);
    s->setValue(5);
    s->setValueWithoutNotify(7);
    s->setValue(42);
    EXPECT_EQ(seen, (std::vector<float>{5, 10})) << "unchanged and silent sets raise nothing; values clamp";
    s->wholeNumbers = true;
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value, 3);
    // The fill and the handle show the value.
    tw.step();
    // The value 3 of 10 covers 0.3 of the 200 wide slider, so the fill is 60 wide and the handle
    // sits 60 right of the left edge at x = 300.
    EXPECT_NEAR(tw.get<RectTransform>("Canvas/Slider/Fill")->rect().width, 60, 0.01f);
    EXPECT_NEAR(tw.get<RectTransform>("Canvas/Slider/Handle")->rect().center().x, 300 + 60, 0.01f);
    // A press at three quarters sets 7.5, rounded.
    seen.clear();
    // Clearing the list first drops the 3 from the rounding check. x = 450 is 150 of 200 along the
    // slider: 0.75 * 10 = 7.5, which whole numbers turn into 8.
    button(true, {450, 300});
    tw.step();
    EXPECT_FLOAT_EQ(s->value, 8);
    // The button is still down, so this move is a drag: 20 of 200 gives 1. The release at the same
    // spot must not add a third event.
    moveTo({320, 300});
    tw.step();
    EXPECT_FLOAT_EQ(s->value, 1);
    button(false, {320, 300});
    tw.step();
    EXPECT_EQ(seen, (std::vector<float>{8, 1}));
    // Not interactable: pointers change nothing.
    s->interactable = false;
    // x = 500 is the right end and would give 10 if the slider still listened.
    click({500, 300});
    EXPECT_FLOAT_EQ(s->value, 1);
}

TEST_F(UiWidgets, ToggleAndButtonRespondToClicksAndSceneBoundCalls) {
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiCalls"}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Image"},
                                    {"type": "Button", "onClick": [{"target": {"path": "/Canvas"}, "component": "UiCalls", "op": "Clicked"}]}]},
      {"name": "Toggle", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]}, {"type": "Image"},
                                        {"type": "Toggle", "isOn": false, "graphic": {"ref": "check"}}],
       "children": [{"name": "Check", "id": "check", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]}]}]})"));
    auto* calls = tw.get<UiCalls>("Canvas");
    auto* t = tw.get<Toggle>("Canvas/Toggle");
    std::vector<bool> seen;
    t->onValueChanged.addListener([&](bool v) { seen.push_back(v); });
    tw.step();
    EXPECT_FALSE(tw.get<Image>("Canvas/Toggle/Check")->enabled()) << "the check mark shows the state";
    // The button sits 200 left of the centre and the toggle 200 right of it, at x = 200 and x =
    // 600.
    click({200, 300});
    EXPECT_EQ(calls->got, (std::vector<std::string>{"clicked"}));
    click({600, 300});
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(tw.get<Image>("Canvas/Toggle/Check")->enabled());
    // The silent set turns it off again, so the next click raises true a second time. Had the
    // silent set raised an event, a false would stand between the two.
    t->setIsOnWithoutNotify(false);
    click({600, 300});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    // A group that is not interactable locks its widgets.
    tw.find("Canvas")->addComponent<CanvasGroup>()->interactable = false;
    click({200, 300});
    EXPECT_EQ(calls->got.size(), 1u);
}

TEST_F(UiWidgets, KeyboardAndGamepadMoveFocusAndSubmit) {
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiCalls"}], "children": [
      {"name": "Top", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100]}, {"type": "Image"},
                                     {"type": "Button", "onClick": [{"target": {"path": "/Canvas"}, "component": "UiCalls", "op": "Clicked"}]}]},
      {"name": "Middle", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image"},
                                        {"type": "Slider", "maxValue": 10, "wholeNumbers": true}]},
      {"name": "Low", "components": [{"type": "RectTransform", "anchoredPosition": [0, -100]}, {"type": "Image"}, {"type": "Toggle", "isOn": false}]}]})"));
    auto* calls = tw.get<UiCalls>("Canvas");
    tap(Key::DownArrow);
    EXPECT_EQ(ui().selected(), tw.get<Selectable>("Canvas/Top")) << "the first move picks the top-left widget";
    tap(Key::Return);
    EXPECT_EQ(calls->got, (std::vector<std::string>{"clicked"}));
    tap(Key::DownArrow);
    EXPECT_EQ(ui().selected(), tw.get<Selectable>("Canvas/Middle"));
    // With the slider focused, each tap adds one whole step, from 0 to 2, instead of moving the
    // focus.
    tap(Key::RightArrow);
    tap(Key::RightArrow);
    EXPECT_FLOAT_EQ(tw.get<Slider>("Canvas/Middle")->value, 2) << "left and right move a focused slider";
    // The gamepad: d-pad down, then the south button.
    InputEvent e;
    // One event object is reused: the release below changes only its type, so it still names the
    // d-pad button that was pressed.
    e.type = InputEvent::Type::GamepadDown;
    e.gamepadButton = GamepadButton::DpadDown;
    in.feed(e);
    tw.step();
    // The d-pad release and the south press share one frame; the focus had already moved to Low in
    // the step before, so the submit reaches the toggle.
    e.type = InputEvent::Type::GamepadUp;
    in.feed(e);
    e.type = InputEvent::Type::GamepadDown;
    e.gamepadButton = GamepadButton::South;
    in.feed(e);
    tw.step();
    EXPECT_EQ(ui().selected(), tw.get<Selectable>("Canvas/Low"));
    EXPECT_TRUE(tw.get<Toggle>("Canvas/Low")->isOn);
    // Hidden widgets lose the focus.
    tw.find("Canvas/Low")->setActive(false);
    tw.step();
    EXPECT_EQ(ui().selected(), nullptr);
}

TEST_F(UiWidgets, DropdownOpensPicksAndRaisesItsIndex) {
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiCalls"}], "children": [
      {"name": "Quality", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 30]}, {"type": "Image"},
         {"type": "Dropdown", "options": ["Low", "Medium", "High"], "captionText": {"ref": "caption"},
          "onValueChanged": [{"target": {"path": "/Canvas"}, "component": "UiCalls", "op": "Picked"}]}],
       "children": [{"name": "Label", "id": "caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})"));
    auto* d = tw.get<Dropdown>("Canvas/Quality");
    auto* calls = tw.get<UiCalls>("Canvas");
    tw.step();
    EXPECT_EQ(tw.get<Text>("Canvas/Quality/Label")->text, "Low");
    click({400, 200});
    ASSERT_TRUE(d->expanded());
    // The drop-down is 30 high around y = 200, so it ends at 215. Two rows of 30 lie above the
    // third, which starts at 275.
    Rect third = d->itemRect(2);
    EXPECT_NEAR(third.y, 215 + 60, 0.01f) << "rows of the drop-down's height below it";
    click(third.center());
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(tw.get<Text>("Canvas/Quality/Label")->text, "High");
    EXPECT_EQ(calls->got, (std::vector<std::string>{"picked 2"}));
    // Keys: submit opens, up moves, submit picks; a click outside closes without a pick.
    d->select();
    tap(Key::Return);
    ASSERT_TRUE(d->expanded());
    tap(Key::UpArrow);
    tap(Key::Return);
    EXPECT_EQ(d->value, 1);
    // The first click opens the list again and the second lands far from it. The call count stays
    // at two: the mouse pick and the key pick.
    click({400, 200});
    click({50, 50});
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(calls->got.size(), 2u);
    // The value was 1 before the clearing. It falls back to 0 and the caption shows the new first
    // option without a step in between.
    d->clearOptions();
    d->addOptions({"A", "B"});
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(tw.get<Text>("Canvas/Quality/Label")->text, "A");
    EXPECT_EQ(calls->got.size(), 2u) << "clearing raises nothing";
}

TEST_F(UiWidgets, ScrollViewClampsItsContentAndClipsIt) {
    std::string words;
    for (int i = 0; i < 200; ++i) words += "word ";
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"},
                                      {"type": "ScrollRect", "content": {"ref": "content"}}],
       "children": [{"name": "Content", "id": "content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 10]},
          {"type": "Text", "fitHeight": true, "fontSize": 20}]}]}]})"));
    // The text is set before the step, so that fitHeight can replace the content's height of 10
    // with that of the wrapped words.
    tw.get<Text>("Canvas/View/Content")->setText(words);
    tw.step();
    auto* sr = tw.get<ScrollRect>("Canvas/View");
    // The view is 200 high around y = 300, so it spans 200 to 400. Both rectangles are copies,
    // which is why content is read again after scrolling.
    Rect view = sr->viewRect(), content = tw.get<RectTransform>("Canvas/View/Content")->rect();
    EXPECT_GT(content.height, 600) << "the text sets the content's height";
    EXPECT_NEAR(content.y, view.y, 0.01f);
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
    // The wheel towards the player scrolls down; dragging up does too; never past the end.
    moveTo({400, 300});
    InputEvent wheel;
    wheel.type = InputEvent::Type::MouseWheel;
    // Three notches move the content up by 60, or 20 for each notch, so its top goes from 200 to
    // 140.
    wheel.delta = {0, -3};
    in.feed(wheel);
    tw.step();
    EXPECT_NEAR(tw.get<RectTransform>("Canvas/View/Content")->rect().y, view.y - 60, 0.01f);
    // Position 1 is the top and 0 the end, where the bottoms of content and view meet.
    sr->setVerticalNormalizedPosition(0);
    tw.step();
    content = tw.get<RectTransform>("Canvas/View/Content")->rect();
    EXPECT_NEAR(content.yMax(), view.yMax(), 0.01f);
    // Already at the end, a drag of 200 upwards asks for more; after the release the bottoms must
    // still meet.
    button(true, {400, 300});
    tw.step();
    moveTo({400, 100});
    tw.step();
    button(false, {400, 100});
    tw.step();
    EXPECT_NEAR(tw.get<RectTransform>("Canvas/View/Content")->rect().yMax(), view.yMax(), 0.01f);
    // Glyphs outside the view are clipped away.
    for (auto& q : uiDrawList().quads)
        if (q.texture) {
            EXPECT_GE(q.clipMin.y, view.y - 0.01f);
            EXPECT_LE(q.clipMax.y, view.yMax() + 0.01f);
        }
}

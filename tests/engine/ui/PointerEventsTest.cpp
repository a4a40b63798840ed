/*
 * Feeds mouse and touch input to small canvases and compares the order of the resulting events
 * with a literal list of lines. Probe components turn each handler call into a line such as "A
 * enter" and append it to one log that the tests in this file share, so a test clears the log
 * before it acts and again between phases. Moves, button changes and finger events take effect at
 * the next world step, while the click helper needs no step after it. A missing, extra or
 * reordered event fails the comparison.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
struct UiPointer : test::UiFixture {};

namespace {

// Returned by reference so that probes can append and tests can clear. The list outlives a single
// test, so lines left by an earlier one would show up in the next without the clear at the start.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Builds "label event", then " #id" for a finger and the delta for drags. Id -1 is the mouse and
// is left out, so the same handler gives "A down" for the mouse and "A down #0" for finger 0. The
// casts cut deltas to whole pixels, which keeps the expected text free of decimals.
std::string fmt(const char* what, const std::string& who, const PointerEventData& e, bool withDelta = false) {
    std::string s = who + " " + what;
    if (e.pointerId != -1) s += " #" + std::to_string(e.pointerId);
    if (withDelta) s += " (" + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)) + ")";
    return s;
}

// Implements all eight handlers so that an event sent to the wrong object, or one sent too often,
// leaves a line in the log instead of passing unseen.
class UiProbe : public Behaviour,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
    NL_CLASS(UiProbe, Behaviour)
public:
    std::string label;
    void onPointerEnter(const PointerEventData& e) override { trace().push_back(fmt("enter", label, e)); }
    void onPointerExit(const PointerEventData& e) override { trace().push_back(fmt("exit", label, e)); }
    void onPointerDown(const PointerEventData& e) override { trace().push_back(fmt("down", label, e)); }
    void onPointerUp(const PointerEventData& e) override { trace().push_back(fmt("up", label, e)); }
    void onPointerClick(const PointerEventData& e) override { trace().push_back(fmt("click", label, e)); }
    void onBeginDrag(const PointerEventData& e) override { trace().push_back(fmt("beginDrag", label, e)); }
    // Drag is the one event logged with its delta, since the tests check how far each step moved
    // as well as that it happened.
    void onDrag(const PointerEventData& e) override { trace().push_back(fmt("drag", label, e, true)); }
    void onEndDrag(const PointerEventData& e) override { trace().push_back(fmt("endDrag", label, e)); }
};
// Registration lets the scene JSON create the probe by type name and fill in its label, which is
// how two probes in one scene are told apart.
NL_REGISTER(UiProbe) { c.field("label", &UiProbe::label); }

// Two 200 x 200 squares overlapping in (200..300, 200..300); B is drawn over A.
const char* kOverlap = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                "sizeDelta": [200, 200], "anchoredPosition": [100, -100]},
                               {"type": "Image"}, {"type": "UiProbe", "label": "A"}]},
  {"name": "B", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                "sizeDelta": [200, 200], "anchoredPosition": [200, -200]},
                               {"type": "Image"}, {"type": "UiProbe", "label": "B"}]}]})";

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(UiPointer, TopmostWidgetGetsEnterExitDownUpClickAndDrags) {
    trace().clear();
    ASSERT_TRUE(tw.build(kOverlap));
    // A covers 100..300 on both axes and B 200..400, so (150, 150) lies on A alone.
    moveTo({150, 150});
    tw.step();
    EXPECT_EQ(trace(), (Lines{"A enter"}));
    trace().clear();
    moveTo({250, 250});
    tw.step();
    EXPECT_EQ(trace(), (Lines{"A exit", "B enter"})) << "the overlap belongs to the one on top";
    EXPECT_TRUE(ui().isPointerOverWidget());
    trace().clear();
    button(true, {250, 250});
    tw.step();
    // Two pixels give no event at all: the log below has nothing between "B down" and "B
    // beginDrag".
    moveTo({252, 250});  // under the drag threshold
    tw.step();
    // Passing the threshold sends beginDrag and the first drag in the same step. That drag reports
    // (20,0), the distance from the press at x 250, not the 18 pixels from the last position at
    // 252, so the movement held back by the threshold is not lost.
    moveTo({270, 250});
    tw.step();
    moveTo({280, 260});
    tw.step();
    button(false, {280, 260});
    tw.step();
    // A drag does not cancel the click here, because the release at (280, 260) is still over B.
    // The order at release is up, click, endDrag.
    EXPECT_EQ(trace(), (Lines{"B down", "B beginDrag", "B drag (20,0)", "B drag (10,10)", "B up", "B click", "B endDrag"}));
    trace().clear();
    // The pointer was last over B, so going to A first gives B its exit and A its enter, before
    // the press.
    click({150, 150});
    EXPECT_EQ(trace(), (Lines{"B exit", "A enter", "A down", "A up", "A click"}));
    trace().clear();
    // Dragged off and released elsewhere: no click.
    button(true, {150, 150});
    tw.step();
    // The release carries its own position with no move before it. One step therefore has to yield
    // the exit, the start of the drag, the whole (-100,-100) delta and the release, and A still
    // gets up and endDrag though the pointer is no longer over it.
    button(false, {50, 50});
    tw.step();
    EXPECT_EQ(trace(), (Lines{"A down", "A exit", "A beginDrag", "A drag (-100,-100)", "A up", "A endDrag"}));
    EXPECT_FALSE(ui().isPointerOverWidget());
}

TEST_F(UiPointer, EveryFingerIsItsOwnPointer) {
    trace().clear();
    ASSERT_TRUE(tw.build(kOverlap));
    finger(InputEvent::Type::TouchDown, 0, {150, 150});
    // (350, 350) is on B outside the overlap, so each finger has a widget to itself.
    finger(InputEvent::Type::TouchDown, 1, {350, 350});
    tw.step();
    EXPECT_EQ(trace(), (Lines{"A enter #0", "A down #0", "B enter #1", "B down #1"}));
    trace().clear();
    finger(InputEvent::Type::TouchMove, 1, {330, 330});
    // Finger 0's lift is fed after finger 1's move, yet its lines come first in the log: events
    // are grouped by finger, not in the order they were fed.
    finger(InputEvent::Type::TouchUp, 0, {150, 150});
    tw.step();
    EXPECT_EQ(trace(), (Lines{"A up #0", "A click #0", "A exit #0", "B beginDrag #1", "B drag #1 (-20,-20)"}));
    trace().clear();
    finger(InputEvent::Type::TouchUp, 1, {330, 330});
    tw.step();
    // A lifted finger also leaves its widget, so exit follows as the last line. The mouse gets no
    // such exit on release, since its cursor stays where it is.
    EXPECT_EQ(trace(), (Lines{"B up #1", "B click #1", "B endDrag #1", "B exit #1"}));
}

TEST_F(UiPointer, ChildrenWithoutHandlersPassEventsToTheirParent) {
    trace().clear();
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}, {"type": "UiProbe", "label": "P"}],
       "children": [{"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]}]})"));
    // The 50 x 50 icon is centred on (400, 300) and is the topmost image there, but it has no
    // handlers, so the panel's probe gets the events.
    click({400, 300});
    EXPECT_EQ(trace(), (Lines{"P enter", "P down", "P up", "P click"}));
    trace().clear();
    moveTo({300, 300});  // from the icon to the bare panel: still inside the panel
    tw.step();
    EXPECT_TRUE(trace().empty());
}

TEST_F(UiPointer, GroupsThatDoNotBlockLetThePointerThrough) {
    trace().clear();
    ASSERT_TRUE(tw.build(kOverlap));
    // Set on B alone: its image is still drawn over A, but the pointer passes through it. The
    // click is in the overlap, where B would otherwise take it.
    tw.find("Canvas/B")->addComponent<CanvasGroup>()->blocksRaycasts = false;
    click({250, 250});
    EXPECT_EQ(trace(), (Lines{"A enter", "A down", "A up", "A click"}));
}

TEST_F(UiPointer, CollidersGetPointerEventsUnlessAWidgetIsInFront) {
    trace().clear();
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "UiProbe", "label": "Box"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "sizeDelta": [0, 100]}, {"type": "Image"}, {"type": "UiProbe", "label": "Bar"}]}]}]})"));
    moveTo({400, 300});
    tw.step();  // physics sees the box after a step
    // Drops the "Box enter" from the move above, which is why the click below logs no enter of its
    // own.
    trace().clear();
    click({400, 300});
    EXPECT_EQ(trace(), (Lines{"Box down", "Box up", "Box click"}));
    // A collider under the pointer gets events but does not count as a widget.
    EXPECT_FALSE(ui().isPointerOverWidget());
    trace().clear();
    // The bar spans the full width and the top 100 pixels, so y 50 is on it. Moving there from the
    // box crosses from a collider to a widget, and the exit and enter still come as one ordered
    // pair.
    click({400, 50});
    EXPECT_EQ(trace(), (Lines{"Box exit", "Bar enter", "Bar down", "Bar up", "Bar click"}));
}

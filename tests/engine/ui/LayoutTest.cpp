/*
 * Checks where UI rectangles land on screen, the order in which they are drawn and hit, and how
 * partly filled images are cut. The layout tests build a small canvas from JSON, then compare
 * rectangles in screen pixels, where y runs down, with values worked out in canvas units, where y
 * runs up. The drawing tests step a frame first, because the shared draw list is rebuilt by each
 * step and read afterwards. The fill test needs no world and calls the geometry function directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

struct UiLayout : test::UiFixture {};
using engine::test::expectRect;

namespace {

// One child for each layout rule: Panel stretches with the canvas, Corner hangs from its parent's
// top right, Bottom is pinned to the lower middle, and Scaled passes its factor of 2 on to Inner.
const char* kTree = R"({"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [800, 600], "matchWidthOrHeight": 0.5}],
  "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}],
     "children": [{"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                   "pivot": [1, 1], "sizeDelta": [100, 50], "anchoredPosition": [-10, -10]}]}]},
    {"name": "Bottom", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                       "sizeDelta": [200, 40], "anchoredPosition": [0, 20]}]},
    {"name": "Scaled", "scale": [2, 2, 1], "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}],
     "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                   "pivot": [0, 0], "sizeDelta": [10, 10]}]}]}
  ]})";

// A rectangle given in canvas units (y up from the bottom) as screen pixels.
Rect px(float s, float screenH, float x0, float y0, float x1, float y1) {
    // The top edge y1 becomes the rectangle's y, because the axis flips. With s = 1 and a height
    // of 600, the corners (300, 20) and (500, 60) give x 300, y 540, width 200, height 40.
    return {x0 * s, screenH - y1 * s, (x1 - x0) * s, (y1 - y0) * s};
}

}  // namespace

TEST_F(UiLayout, AnchoredRectsFollowTheScreen) {
    ASSERT_TRUE(tw.build(kTree));
    struct Size {
        int w, h;
    };
    // The first size equals the reference resolution, so the scale is 1. The second has another
    // shape, so width and height ask for different scales.
    for (Size size : {Size{800, 600}, Size{1600, 900}}) {
        setScreen(size.w, size.h);
        // Width ratio 2 and height ratio 1.5 blended half-way on a log scale.
        float s = size.w == 800 ? 1.f : std::sqrt(2.f * 1.5f);
        // The canvas size in its own units. At 1600 by 900 the scale is about 1.732, which makes
        // the canvas about 924 by 520.
        float W = size.w / s, H = size.h / s, sh = static_cast<float>(size.h);
        SCOPED_TRACE(size.w);
        EXPECT_NEAR(tw.get<Canvas>("Canvas")->scale(), s, 1e-4f);
        // Anchored to all four sides with a size delta of -40, so it is 40 smaller than the
        // canvas, 20 on each side.
        expectRect(tw.get<RectTransform>("Canvas/Panel")->rect(), px(s, sh, 20, 20, W - 20, H - 20), 0.02f);
        // Starts from the panel's top right corner (W - 20, H - 20). The offset of -10 moves its
        // own corner to (W - 30, H - 30), and its size of 100 by 50 reaches back to (W - 130, H -
        // 80).
        expectRect(tw.get<RectTransform>("Canvas/Panel/Corner")->rect(), px(s, sh, W - 130, H - 80, W - 30, H - 30), 0.02f);
        expectRect(tw.get<RectTransform>("Canvas/Bottom")->rect(), px(s, sh, W / 2 - 100, 20, W / 2 + 100, 60), 0.02f);
        // Scaled 2x about its pivot, with its child.
        expectRect(tw.get<RectTransform>("Canvas/Scaled")->rect(), px(s, sh, W / 2 - 100, H / 2 - 100, W / 2 + 100, H / 2 + 100), 0.02f);
        // Ten units wide in its own terms but 20 on the canvas, since the parent's scale applies.
        // It starts at the scaled parent's lower left corner.
        expectRect(tw.get<RectTransform>("Canvas/Scaled/Inner")->rect(), px(s, sh, W / 2 - 100, H / 2 - 100, W / 2 - 80, H / 2 - 80), 0.02f);
    }
}

TEST_F(UiLayout, SafeAreaKeepsClearOfTheNotch) {
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Safe", "components": [{"type": "RectTransform"}, {"type": "SafeArea"}],
       "children": [{"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                      "pivot": [0.5, 1], "sizeDelta": [0, 50]}]}]}]})"));
    // Given in screen pixels from the top left: 40 are lost on the left and none at the top.
    ui().setSafeArea({40, 0, 720, 580});
    // The SafeArea component gets a frame to take up the new area before its rectangle is read.
    tw.step();
    expectRect(tw.get<RectTransform>("Canvas/Safe")->rect(), {40, 0, 720, 580});
    // The bar is anchored to the top of the safe rectangle, so it inherits the left edge and the
    // width and adds only its height of 50.
    expectRect(tw.get<RectTransform>("Canvas/Safe/Bar")->rect(), {40, 0, 720, 50});
}

TEST_F(UiLayout, ScreenPositionMovesThePivotThere) {
    ASSERT_TRUE(tw.build(kTree));
    auto* rt = tw.get<RectTransform>("Canvas/Bottom");
    // Bottom's pivot is (0.5, 0), so the given point becomes the middle of its lower edge, which
    // is yMax on screen.
    rt->setScreenPosition({100, 100});
    Rect r = rt->rect();
    EXPECT_NEAR(r.x + r.width / 2, 100, 0.01f);
    EXPECT_NEAR(r.yMax(), 100, 0.01f) << "the pivot is the bottom middle";
}

TEST_F(UiLayout, DrawOrderFollowsHierarchyAndGroupsFade) {
    // This canvas has the higher sorting order but is built first, so creation order alone could
    // not give the sequence expected below.
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 1}],
      "children": [
        {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 1]}, {"type": "CanvasGroup", "alpha": 0.5}],
         "children": [{"name": "Child", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 1, 0, 0.5]}]}]},
        {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 1, 1]}]}]})"));
    ASSERT_TRUE(tw.build(R"({"name": "Under", "components": [{"type": "Canvas", "sortingOrder": 0}],
      "children": [{"name": "U", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 1]}]}]})"));
    tw.step();
    auto& q = uiDrawList().quads;
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].color, Color(1, 1, 1, 1)) << "the lower sorting order first";
    // The group fades the image on its own object too: 1 x 0.5 = 0.5. The child, with an alpha of
    // 0.5 itself, comes to 0.25.
    EXPECT_EQ(q[1].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(q[2].color, Color(0, 1, 0, 0.25f)) << "the group's alpha multiplies its children";
    EXPECT_EQ(q[3].color, Color(0, 0, 1, 1));
    // Hit testing sees the topmost first.
    auto hits = ui().raycastAll({400, 300});
    // All four images cover this point, and the hits come in the reverse of the drawing order.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0]->sceneObject().name(), "Front");
    EXPECT_EQ(hits[3]->sceneObject().name(), "U");
}

TEST_F(UiLayout, ImmediateDrawingComesAfterTheCanvases) {
    struct Probe;
    ASSERT_TRUE(tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "I", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})"));
    tw.step();
    // Drawn after the step, so it is added behind the quad the canvas has already put in the list.
    ui::drawRect({10, 20, 30, 40}, Color::red());
    auto& q = uiDrawList().quads;
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].min, Vector2(10, 20));
    // The rectangle is given as position and size, the quad as two corners: 10 + 30 and 20 + 40.
    EXPECT_EQ(q[1].max, Vector2(40, 60));
    EXPECT_EQ(q[1].texture, nullptr);
    tw.step();
    EXPECT_EQ(uiDrawList().quads.size(), 1u) << "the list is rebuilt each frame";
}

namespace {
// Adds the quads up one by one, so overlapping ones would count twice and push the share too high.
float area(const std::vector<FillQuad>& qs) {
    float a = 0;
    for (auto& q : qs) a += (q.max.x - q.min.x) * (q.max.y - q.min.y);
    return a;
}
// True for an empty list as well, so for a fill of nothing only the area check says anything.
bool allInside(const std::vector<FillQuad>& qs, Rect r) {
    for (auto& q : qs)
        if (q.min.x < r.x - 1e-3f || q.min.y < r.y - 1e-3f || q.max.x > r.xMax() + 1e-3f || q.max.y > r.yMax() + 1e-3f) return false;
    return true;
}
}  // namespace

TEST(ImageFill, HorizontalVerticalAndRadialCoverTheirShare) {
    // Spans x from 100 to 300 and y from 100 to 200, with y running down, so "bottom" in the cases
    // means y = 200.
    const Rect r(100, 100, 200, 100);
    using M = Image::FillMethod;
    // The two checks work together. Where something is filled, the region is exactly as large as
    // the share: 50 x 100 is a quarter of 200 x 100. The right area inside that region therefore
    // means the right part was filled.
    struct Case {
        M method;
        int origin;
        float amount;
        bool clockwise;
        Rect region;  // where the filled part must lie
        float share;
    };
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, true, {100, 100, 50, 100}, 0.25f},
        {M::Horizontal, 1, 0.25f, true, {250, 100, 50, 100}, 0.25f},
        {M::Vertical, 0, 0.5f, true, {100, 150, 200, 50}, 0.5f},   // from the bottom
        {M::Vertical, 1, 0.5f, true, {100, 100, 200, 50}, 0.5f},   // from the top
        {M::Radial360, 0, 0.25f, true, {100, 150, 100, 50}, 0.25f}, // from the bottom, clockwise: lower left
        {M::Radial360, 0, 0.25f, false, {200, 150, 100, 50}, 0.25f},
        {M::Radial360, 2, 0.5f, true, {200, 100, 100, 100}, 0.5f},  // from the top, clockwise: right half
        {M::Radial180, 0, 0.5f, true, {100, 100, 100, 100}, 0.5f},  // about the bottom middle: left half
        {M::Radial90, 0, 1.f, true, {100, 100, 200, 100}, 1.f},
        {M::Radial360, 0, 0.f, true, {100, 100, 200, 100}, 0.f},
    };
    for (auto& c : cases) {
        // Packs the case into one number for the failure message: hundreds for the method, tens
        // for the origin, and units for the amount in quarters, so 0.5 ends in 2.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + static_cast<int>(c.amount * 4));
        auto qs = fillGeometry(r, {0, 0}, {1, 1}, c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(area(qs) / (r.width * r.height), c.share, 0.01f);
        EXPECT_TRUE(allInside(qs, c.region));
    }
    // The texture follows the cut: the left quarter shows the left quarter of the picture.
    auto qs = fillGeometry(r, {0, 0}, {1, 1}, M::Horizontal, 0, 0.25f, true);
    // A straight cut needs just one quad. The count is asserted because the next lines index into
    // the list.
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_NEAR(qs[0].uvMax.x, 0.25f, 1e-5f);
    EXPECT_NEAR(qs[0].uvMax.y, 1, 1e-5f);
}

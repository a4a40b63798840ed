/*
 * Tests the tap-to-open form by calling its press and release handlers directly. One of its values
 * is the fill at which the box opens and the other is what a press adds. Both are set afresh at
 * each show, so the tests overwrite them after SetUp. The bar's fill carries the progress: presses
 * raise it and frames with the button up lower it.
 */
#include "game/publisher/OpenBoxFormSrc.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class OpenBoxFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tw.build(R"({"name": "OpenBoxForm", "components": [{"type": "OpenBoxFormSrc",
              "btnOpen": {"ref": "btn"}, "bar2": {"ref": "bar"}, "boxImg": {"ref": "img"}}],
            "children": [{"name": "Box", "id": "img"}, {"name": "Bar", "id": "bar", "components": [{"type": "Image"}]},
                         {"name": "Open", "id": "btn"}]})"));
        form = tw.find("OpenBoxForm");
        screen = form->getComponent<OpenBoxFormSrc>();
        bar = tw.get<Image>("OpenBoxForm/Bar");
        tw.step();
    }
    // No frame runs between press and release, so a tap alone drains nothing.
    void tap() {
        screen->OnClickOpenBox();
        screen->OnUpOpenBox();
    }

    test::TestWorld tw;
    SceneObject* form = nullptr;
    OpenBoxFormSrc* screen = nullptr;
    Image* bar = nullptr;
};

TEST_F(OpenBoxFormTest, EachShowStartsAnEmptyHorizontalBarWithFreshValues) {
    for (int i = 0; i < 20; ++i) {
        // A leftover fill makes the reset to zero visible.
        bar->fillAmount = 0.7f;
        form->setActive(false);
        form->setActive(true);
        EXPECT_EQ(bar->type, Image::Type::Filled);
        EXPECT_EQ(bar->fillMethod, Image::FillMethod::Horizontal);
        EXPECT_EQ(bar->fillOrigin, 0);
        EXPECT_EQ(bar->fillAmount, 0.f);
        EXPECT_GE(screen->value1, 0.f);
        EXPECT_LE(screen->value1, 1.f);
        EXPECT_GE(screen->value2, 0.05f);
        EXPECT_LE(screen->value2, 0.3f);
    }
}

TEST_F(OpenBoxFormTest, OneBigTapOpensTheBox) {
    // One press adds 0.25, which already passes the goal of 0.2, so the form closes before any
    // release.
    screen->value1 = 0.2f;
    screen->value2 = 0.25f;
    screen->OnClickOpenBox();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_TRUE(tw.log().contains("弹出激励"));
    EXPECT_FALSE(form->activeSelf());
}

TEST_F(OpenBoxFormTest, SmallTapsNeedNineteenPressesAndTheButtonsSwell) {
    screen->value1 = 0.95f;
    screen->value2 = 0.05f;
    screen->OnClickOpenBox();
    SceneObject& btn = *tw.find("OpenBoxForm/Open");
    SceneObject& img = *tw.find("OpenBoxForm/Box");
    // A press enlarges the button and the box picture by different amounts, and the release leaves
    // both a little above normal size.
    EXPECT_FLOAT_EQ(btn.transform().localScale().x, 1.06f);
    EXPECT_FLOAT_EQ(img.transform().localScale().y, 1.1f);
    EXPECT_FALSE(screen->isUp);
    screen->OnUpOpenBox();
    EXPECT_FLOAT_EQ(btn.transform().localScale().z, 1.048f);
    EXPECT_FLOAT_EQ(img.transform().localScale().x, 1.08f);
    EXPECT_TRUE(screen->isUp);
    // These 17 taps and the first one make 18, or 0.9 of the 0.95 needed.
    for (int i = 2; i <= 18; ++i) tap();
    EXPECT_TRUE(form->activeSelf());
    EXPECT_FALSE(tw.log().contains("弹出激励"));
    screen->OnClickOpenBox();  // the nineteenth
    EXPECT_EQ(tw.log().count("弹出激励"), 1);
    EXPECT_FALSE(form->activeSelf());
}

TEST_F(OpenBoxFormTest, TheBarDrainsOnlyWhileTheButtonIsUp) {
    screen->value1 = 0.95f;
    screen->value2 = 0.3f;
    screen->OnClickOpenBox();
    tw.advance(1.f, 0.02f);  // held down: no drain
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.3f);
    screen->OnUpOpenBox();
    tw.advance(1.f, 0.02f);
    EXPECT_NEAR(bar->fillAmount, 0.15f, 1e-4f);
    tw.advance(2.f, 0.02f);
    EXPECT_EQ(bar->fillAmount, 0.f);  // never below empty

    // Taps with pauses between them: 0.3 per tap, 0.15 drained per second of pause.
    for (int i = 0; i < 3; ++i) {
        tap();
        tw.advance(1.f, 0.02f);
    }
    // Each round gains 0.3 and loses 0.15, so the pauses end at 0.15, 0.30 and 0.45. The highest
    // peak is 0.60, still below the goal.
    EXPECT_NEAR(bar->fillAmount, 0.45f, 1e-3f);
    EXPECT_TRUE(form->activeSelf());
    tap();
    tap();
    EXPECT_FALSE(form->activeSelf());  // 0.45 + 0.6 >= 0.95
    EXPECT_EQ(bar->fillAmount, 1.f);   // capped at full
}

}  // namespace

// The shipped box screens, played through as a player would: buttons pressed, the tap
// button pressed and released with the mouse.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/publisher/BoxUiManager.h"
#include "game/publisher/ChooseBoxFormSrc.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/OpenBoxFormSrc.h"
#include "game/publisher/RegionBlocking.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Builds the region check, the manager and the choosing screen from their shipped templates, so
// these tests cover the templates' wiring as well as the components. The two pointers refer to
// objects owned by the world in the same fixture.
class BoxTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The box screens need a date after 27 January 2025, 19:00. A fixed later time keeps the
        // result independent of the day the tests run.
        LocalClock::setFixed(2025, 6, 1, 12, 0, 0);
        // No consent in this data folder: the region check sends nothing.
        ASSERT_TRUE(tw.build(R"({"objects": [{"template": "PublisherRegionCheck"}, {"template": "BoxManager"},
                                             {"template": "BoxChooseForm"}]})"));
        choose = tw.find("ChooseBoxForm");
        ASSERT_NE(choose, nullptr);
        // Reached through the manager's transform and kept as a pointer, because the form is
        // inactive for much of each test.
        openForm = &tw.find("BoxManager")->transform().find("OpenBoxForm")->sceneObject();
        // The manager hides the open form on its first frame, and the tests start from that state.
        tw.step();
    }
    // The fixed time is class-wide and would otherwise carry over into later tests.
    void TearDown() override { LocalClock::clearFixed(); }

    // Searches below the choosing screen and also reaches children that have been switched off,
    // such as a removed lid. The path must name an existing child.
    SceneObject& at(const char* path) { return choose->transform().find(path)->sceneObject(); }
    // Calls the button directly, with no pointer involved, then runs one frame so that changes the
    // screen makes in its update can be read.
    void press(const char* path) {
        auto* b = at(path).getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
        tw.step();
    }
    // Each event gets a frame of its own, so a press and its release are never handled in the same
    // frame.
    void mouse(InputEvent::Type type, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        InputSystem::of(tw.world()).feed(e);
        tw.step();
    }

    test::TestWorld tw;
    SceneObject* choose = nullptr;
    SceneObject* openForm = nullptr;
};

TEST_F(BoxTemplatesTest, ChooseBoxesSpendKeysAndVideosGiveThemBack) {
    auto* screen = choose->getComponent<ChooseBoxFormSrc>();
    BoxUiManager* manager = BoxUiManager::instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(openForm->activeSelf());
    EXPECT_TRUE(at("KeyRoot").activeSelf());
    EXPECT_FALSE(at("BtnGetKey").activeSelf());
    EXPECT_FALSE(at("BtnClose").activeSelf());

    // Each box costs one key and gives one point of energy: the manager goes from 10 to 13 while
    // the keys go from 3 to 0.
    for (int i = 1; i <= 3; ++i) press(("Boxes/Box" + std::to_string(i)).c_str());
    EXPECT_EQ(manager->powerVal, 13);
    EXPECT_FALSE(at("Boxes/Box2/Lid").activeSelf());
    EXPECT_TRUE(at("Boxes/Box4/Lid").activeSelf());
    EXPECT_FALSE(at("KeyRoot").activeSelf());
    EXPECT_TRUE(at("BtnGetKey").activeSelf());
    EXPECT_EQ(at("Energy/Label").getComponent<Text>()->text, "体力 Energy  13");

    // The refused box leaves the energy at 13. After the refill the same box opens for 14, and the
    // video point makes it 15.
    press("Boxes/Box5");
    EXPECT_TRUE(tw.log().contains("钥匙不足"));
    press("BtnGetKey");
    EXPECT_TRUE(tw.log().contains("获取钥匙"));
    EXPECT_EQ(screen->keyCount, 3);
    EXPECT_TRUE(at("KeyRoot").activeSelf());
    press("Boxes/Box5");
    EXPECT_TRUE(tw.log().contains("看激励并直接加体力"));
    EXPECT_FALSE(at("Boxes/Box5/Lid").activeSelf());
    press("BtnVideoPower");
    EXPECT_EQ(manager->powerVal, 15);
    press("Energy");
    EXPECT_TRUE(tw.log().contains("展示体力信息"));

    // The close button appears once the screen has been up for five seconds.
    tw.advance(5.1f, 0.02f);
    ASSERT_TRUE(at("BtnClose").activeSelf());
    press("BtnClose");
    EXPECT_FALSE(choose->activeSelf());
}

TEST_F(BoxTemplatesTest, TheGiftBoxOpensAfterEnoughTaps) {
    press("BtnOpenGift");
    ASSERT_TRUE(openForm->activeSelf());
    auto* open = openForm->getComponent<OpenBoxFormSrc>();
    ASSERT_NE(open, nullptr);
    // The form was shown only a moment ago, so a layout pass is run before its rectangle is read.
    UiSystem::of(tw.world()).layout();
    Rect r = open->btnOpen->getComponent<RectTransform>()->rect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    mouse(InputEvent::Type::MouseMove, centre);
    int taps = 0;
    // The form hides itself when the box opens, which ends the loop. The cap of 40 stops a box
    // that never opens from hanging the run.
    while (openForm->activeSelf() && taps < 40) {
        mouse(InputEvent::Type::MouseDown, centre);
        mouse(InputEvent::Type::MouseUp, centre);
        ++taps;
    }
    EXPECT_FALSE(openForm->activeSelf());
    EXPECT_EQ(tw.log().count("弹出激励"), 1);
    EXPECT_GE(taps, 1);
    // The slowest case is a goal of 1.0 at 0.05 a tap: 20 taps without drain, with five more as
    // room for it.
    EXPECT_LE(taps, 25);  // at least 0.05 a tap, a little drained between taps
}

TEST_F(BoxTemplatesTest, ABlockedRegionKeepsTheGiftBoxAway) {
    // The manager reads this flag when it is asked to show the form, so no request is needed to
    // play a blocked region.
    RegionBlocking::ins->IsCanShowAd = false;
    press("BtnOpenGift");
    EXPECT_FALSE(openForm->activeSelf());
}

TEST(BoxTemplatesPlacement, AMenuButtonOpensTheChooseScreenPlacedHidden) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "ChooseBoxForm", "id": "chooseBoxForm", "template": "BoxChooseForm", "active": false},
        {"name": "Boxes button", "components": [{"type": "Button",
            "onClick": [{"target": {"ref": "chooseBoxForm"}, "op": "SetActive", "arg": true}]}]}]})"));
    tw.step();
    // The lookup passes over an inactive root, while the button's reference by id still reaches
    // it.
    EXPECT_EQ(tw.find("ChooseBoxForm"), nullptr);
    tw.get<Button>("Boxes button")->Press();
    tw.step();
    SceneObject* form = tw.find("ChooseBoxForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getComponent<ChooseBoxFormSrc>()->keyCount, 3);
    // Without the start-up scene's manager the energy has nowhere to go, but nothing breaks.
    form->transform().find("Boxes/Box1")->sceneObject().getComponent<Button>()->Press();
    EXPECT_TRUE(tw.log().contains("no box manager in this run"));
    form->transform().find("BtnOpenGift")->sceneObject().getComponent<Button>()->Press();
    EXPECT_TRUE(tw.log().contains("BoxUiLink: no box manager"));
}

}  // namespace

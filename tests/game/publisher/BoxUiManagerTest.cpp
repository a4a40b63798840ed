/*
 * Tests the logic behind the box screens on bare scene objects, calling the components directly or
 * sending them messages by name. The base fixture holds a manager, the form it shows and a region
 * check under a fixed clock. A second fixture adds a choosing screen with four boxes on top, so
 * that a click can be followed from the screen's keys into the manager's energy. The last test
 * uses its own world and follows a class-wide count of advertisements.
 */
#include "game/publisher/BoxUiManager.h"

#include <gtest/gtest.h>

#include "game/publisher/ChooseBoxFormSrc.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/RegionBlocking.h"
#include "game/publisher/ShowAdSrc.h"
#include "game/sdk/GameEntry.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The date and the region flag both start on values that let the form be shown, so a test has to
// change only the condition it is about.
class BoxUiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalClock::setFixed(2025, 6, 1, 12, 0, 0);
        // No consent: the region check in these worlds never sends anything.
        ASSERT_TRUE(tw.build(R"({"objects": [
            {"name": "BoxManager", "components": [{"type": "BoxUiManager", "OpenboxForm": {"ref": "form"}}],
             "children": [{"name": "OpenBoxForm", "id": "form"}]},
            {"name": "RegionBlocking", "components": [{"type": "RegionBlocking"}]}]})"));
        // Taken before the first step, while the form is still active; the manager hides it on
        // that step.
        form = tw.find("BoxManager/OpenBoxForm");
        box = tw.get<BoxUiManager>("BoxManager");
        tw.step();
    }
    void TearDown() override { LocalClock::clearFixed(); }

    test::TestWorld tw;
    SceneObject* form = nullptr;
    BoxUiManager* box = nullptr;
};

TEST_F(BoxUiManagerTest, TheBoxScreenNeedsTheDateAndTheRegion) {
    struct Case {
        const char* what;
        int y, mo, d, h, mi, s;
        bool regionAllows;
        int id;
        bool shown;
    };
    // The limit itself is excluded: 19:00:00 on 27 January still keeps the form away and 19:00:01
    // shows it. The last two rows have a date that passes, so the region flag or the id alone must
    // refuse.
    const Case cases[] = {
        {"a day before", 2025, 1, 26, 19, 0, 0, true, 1, false},
        {"exactly at the date", 2025, 1, 27, 19, 0, 0, true, 1, false},
        {"a second later", 2025, 1, 27, 19, 0, 1, true, 1, true},
        {"a year later", 2026, 1, 1, 0, 0, 0, true, 1, true},
        {"region check said no", 2026, 1, 1, 0, 0, 0, false, 1, false},
        {"another hook id", 2026, 1, 1, 0, 0, 0, true, 2, false},
    };
    auto* region = tw.get<RegionBlocking>("RegionBlocking");
    EXPECT_FALSE(form->activeSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalClock::setFixed(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // Written straight into the component, since no request is sent in these worlds.
        region->IsCanShowAd = c.regionAllows;
        // Hidden again before each row; otherwise a form shown by the row before would pass for
        // one shown now.
        form->setActive(false);
        // The rows with id 1 go through ShowBox, and the one with id 2 is handed to RunAdd
        // directly.
        if (c.id == 1) box->ShowBox();
        else box->RunAdd(c.id);
        EXPECT_EQ(form->activeSelf(), c.shown);
    }
}

TEST_F(BoxUiManagerTest, HostMessagesArriveByNameWithOneString) {
    struct Case {
        const char* op;
        const char* arg;
        bool after;
        const char* line;
    };
    // The rows share one manager, so their order matters. "HaveAd" turns the flag on, and the "1"
    // after it must turn it off again, which shows that ReceiveInfo writes the flag in both
    // directions.
    const Case cases[] = {
        {"ReceiveArea", "NoAd", false, "收到的参数NoAd"},
        {"ReceiveArea", "Other", false, "收到的参数Other"},
        {"ReceiveArea", "HaveAd", true, "收到的参数HaveAd"},
        {"ReceiveInfo", "1", false, "回调参数：1"},
        {"ReceiveInfo", "3", false, "回调参数：3"},
        {"ReceiveInfo", "2", true, "回调参数：2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.arg);
        // The handler is found by its name at run time, so renaming the method would break the
        // host's call without a compile error.
        ASSERT_TRUE(tw.find("BoxManager")->sendMessage(c.op, std::string(c.arg)));
        EXPECT_EQ(box->canShowAddThings, c.after);
        EXPECT_TRUE(tw.log().contains(c.line));
    }
    box->ShowPowerInfo();
    EXPECT_TRUE(tw.log().contains("展示体力信息"));
}

TEST_F(BoxUiManagerTest, TheFirstManagerStaysTheInstanceAndBothOutliveSceneLoads) {
    // The first manager already exists from SetUp, so this one arrives second and must not replace
    // the instance.
    ASSERT_TRUE(tw.build(R"({"name": "SecondManager", "components": [{"type": "BoxUiManager"}]})"));
    EXPECT_EQ(BoxUiManager::instance.get(), box);
    // Loading a scene normally removes the objects of the old one. Both managers and the region
    // check must still be there afterwards.
    ASSERT_TRUE(tw.loadScene("Sandbox"));
    tw.step();
    EXPECT_EQ(BoxUiManager::instance.get(), box);
    EXPECT_NE(tw.find("SecondManager"), nullptr);
    EXPECT_NE(RegionBlocking::ins.get(), nullptr);
    EXPECT_EQ(RegionBlocking::ins->sceneObject().scene(), 0);
}

// A choosing screen of four boxes, each with a lid as its third child.
class ChooseBoxTest : public BoxUiManagerTest {
protected:
    // The base world is built first, so the manager is there before the screen that gives it
    // energy.
    void SetUp() override {
        BoxUiManagerTest::SetUp();
        std::string boxes;
        // The ids must match the references in the screen's Boxes list. For i = 2 the pieces join
        // to an object named "Box2" with the id "box2".
        for (int i = 1; i <= 4; ++i) {
            // JSON allows no comma after the last element, so the comma goes in front of each box
            // but the first.
            if (i > 1) boxes += ",";
            boxes += R"({"name": "Box)" + std::to_string(i) + R"(", "id": "box)" + std::to_string(i) +
                     R"(", "children": [{"name": "Base"}, {"name": "Label"}, {"name": "Lid"}]})";
        }
        ASSERT_TRUE(tw.build(R"({"name": "ChooseBoxForm", "components": [{"type": "ChooseBoxFormSrc",
            "Boxes": [{"ref": "box1"}, {"ref": "box2"}, {"ref": "box3"}, {"ref": "box4"}],
            "KeyRoot": {"ref": "keys"}, "key1": {"ref": "k1"}, "key2": {"ref": "k2"}, "key3": {"ref": "k3"},
            "btnClose": {"ref": "close"}, "btnGetKey": {"ref": "getKey"}}],
          "children": [
            {"name": "Boxes", "children": [)" + boxes + R"(]},
            {"name": "Keys", "id": "keys", "children": [{"name": "K1", "id": "k1"}, {"name": "K2", "id": "k2"}, {"name": "K3", "id": "k3"}]},
            {"name": "Close", "id": "close"},
            {"name": "GetKey", "id": "getKey"}]})"));
        root = tw.find("ChooseBoxForm");
        screen = root->getComponent<ChooseBoxFormSrc>();
        tw.step();
    }
    // Reads the object's own switch and ignores its parents, so a key can count as shown while the
    // key root is hidden.
    bool shown(const char* path) { return root->transform().find(path)->sceneObject().activeSelf(); }
    // Packs five switches into one string: the key root, the three keys and the get-key button.
    // "R-23-" means that the root is on, the first key is spent and the button is hidden.
    std::string keys() {
        return std::string(shown("Keys") ? "R" : "-") + (shown("Keys/K1") ? "1" : "-") + (shown("Keys/K2") ? "2" : "-") +
               (shown("Keys/K3") ? "3" : "-") + (shown("GetKey") ? "G" : "-");
    }

    SceneObject* root = nullptr;
    ChooseBoxFormSrc* screen = nullptr;
};

TEST_F(ChooseBoxTest, ThreeKeysOpenThreeBoxesThenTheFourthIsRefused) {
    EXPECT_EQ(keys(), "R123-");
    EXPECT_FALSE(shown("Close"));
    // Later checks are relative to this value, so they don't depend on the starting energy.
    const int power = box->powerVal;
    // Keys disappear from the first to the last. The third box also takes the root away and brings
    // up the get-key button.
    const char* after[] = {"R-23-", "R--3-", "----G"};
    for (int id = 1; id <= 3; ++id) {
        screen->OnClickBox(id);
        // The key icons and the button follow the count in the screen's update, so a frame must
        // run before they are read.
        tw.step();
        EXPECT_EQ(screen->index, id);
        EXPECT_EQ(screen->keyCount, 3 - id);
        EXPECT_EQ(box->powerVal, power + id);
        EXPECT_FALSE(shown(("Boxes/Box" + std::to_string(id) + "/Lid").c_str()));
        // Only the third child is the lid; the label next to it has to stay.
        EXPECT_TRUE(shown(("Boxes/Box" + std::to_string(id) + "/Label").c_str()));
        EXPECT_EQ(keys(), after[id - 1]);
    }
    // Counted before the fourth box opens, because the line logged for that one contains the same
    // words.
    EXPECT_EQ(tw.log().count("直接加体力"), 3);
    EXPECT_TRUE(tw.log().contains("箱子点击：3"));

    // The click is logged even though it is refused, but the energy, the index and the lid stay as
    // they were.
    screen->OnClickBox(4);
    tw.step();
    EXPECT_TRUE(tw.log().contains("箱子点击：4"));
    EXPECT_EQ(tw.log().count("钥匙不足"), 1);
    EXPECT_EQ(box->powerVal, power + 3);
    EXPECT_EQ(screen->index, 3);
    EXPECT_TRUE(shown("Boxes/Box4/Lid"));

    tw.find("ChooseBoxForm")->sendMessage("OnClickGetKey");
    // Checked before the next message, whose own log line contains this text too.
    EXPECT_TRUE(tw.log().contains("获取钥匙"));
    tw.find("ChooseBoxForm")->sendMessage("VideoGetKey");
    EXPECT_TRUE(tw.log().contains("激励获取钥匙"));
    // The count is back at three at once, while the icons need the frame below.
    EXPECT_EQ(screen->keyCount, 3);
    tw.step();
    EXPECT_EQ(keys(), "R123-");

    // No frame follows this click: the lid and the energy change within the call. The box opened
    // after the refill is logged with the video wording.
    screen->OnClickBox(4);
    EXPECT_EQ(tw.log().count("看激励并直接加体力"), 1);
    EXPECT_FALSE(shown("Boxes/Box4/Lid"));
    EXPECT_EQ(box->powerVal, power + 4);
}

TEST_F(ChooseBoxTest, VideoPowerOpensTheLastBoxClicked) {
    screen->VideoGetPower();  // no box clicked yet: only the point
    EXPECT_TRUE(tw.log().contains("激励获得体力"));
    // Taken after the first video point, so only the click and the second video count: one point
    // each, two in all.
    const int power = box->powerVal;
    screen->OnClickBox(2);
    // The click has already removed the lid. It is put back so that its removal by the video can
    // be seen.
    root->transform().find("Boxes/Box2/Lid")->sceneObject().setActive(true);
    screen->VideoGetPower();
    EXPECT_EQ(box->powerVal, power + 2);
    EXPECT_FALSE(shown("Boxes/Box2/Lid"));
    EXPECT_EQ(screen->keyCount, 2);  // the video costs no key
}

TEST_F(ChooseBoxTest, ReopeningResetsKeysAndTheCloseButtonComesAfterFiveSeconds) {
    screen->OnClickBox(1);
    screen->OnClickBox(2);
    screen->OnClickBox(3);
    tw.step();
    // The two advances stop at 4.9 and 5.1 seconds, on either side of the five-second limit, with
    // room for the single frames run before them.
    tw.advance(4.9f, 0.02f);
    EXPECT_FALSE(shown("Close"));
    tw.advance(0.2f, 0.02f);
    EXPECT_TRUE(shown("Close"));

    // Switching the object off and on is how the screen is reopened. The key count and both
    // buttons are checked before any frame, so the reset must happen on activation itself.
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(screen->keyCount, 3);
    EXPECT_FALSE(shown("Close"));
    EXPECT_FALSE(shown("GetKey"));
    tw.step();
    EXPECT_EQ(keys(), "R123-");
    // The wait starts again from zero. Had the old time been kept, the close button would show at
    // once.
    tw.advance(4.9f, 0.02f);
    EXPECT_FALSE(shown("Close"));
    tw.advance(0.2f, 0.02f);
    EXPECT_TRUE(shown("Close"));
}

TEST_F(ChooseBoxTest, ABoxNumberOutOfRangeChangesNothing) {
    const int power = box->powerVal;
    // Boxes are numbered from 1 and there are four here, so 9 and 0 lie on either side of the
    // range. The number has to be rejected before a key is spent.
    screen->OnClickBox(9);
    screen->OnClickBox(0);
    EXPECT_EQ(box->powerVal, power);
    EXPECT_EQ(screen->keyCount, 3);
    EXPECT_TRUE(tw.log().contains("there is no box 9"));
}

TEST(InterstitialHooks, EveryShowAsksForOneAdvertisement) {
    test::TestWorld tw;
    // The counter is class-wide and keeps counting across worlds, so the test compares with its
    // value at the start.
    const int before = AdComponent::interstitialsShown();
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Pause", "active": false, "components": [{"type": "ShowAdSrc"}]},
        {"name": "Credits", "components": [{"type": "ShowWhiteAd"}]}]})"));
    EXPECT_EQ(AdComponent::interstitialsShown(), before + 1);  // the credits, on creation
    SceneObject* pause = nullptr;
    // The pause object is inactive, so it is looked for among the world's roots, which include
    // hidden objects.
    for (SceneObject* r : tw.world().roots())
        if (r->name() == "Pause") pause = r;
    ASSERT_NE(pause, nullptr);
    // Running a frame must not ask for another advertisement; only becoming active does.
    tw.step();
    EXPECT_EQ(AdComponent::interstitialsShown(), before + 1);
    pause->setActive(true);
    EXPECT_EQ(AdComponent::interstitialsShown(), before + 2);
    // Switching off adds nothing, so this pair raises the count by exactly one.
    pause->setActive(false);
    pause->setActive(true);
    EXPECT_EQ(AdComponent::interstitialsShown(), before + 3);
}

}  // namespace

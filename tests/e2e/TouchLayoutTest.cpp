// The touch controls, shown, leave every text and button of the levels' own interface
// uncovered, at a 16:9 desktop size, full HD and a 20:9 phone. In the range its own weapon
// buttons are touch controls too.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PhoneProfile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"
#include "game/player/TouchControls.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Screen_ {
    int w, h;
};

// Gathers the rectangles of the active touch controls, then intersects each with the level's
// active texts and buttons, for every level and screen size.
TEST(TouchLayout, ControlsCoverNoTextOrButtonOfTheLevel) {
    for (const char* level : {"Level0", "Level1", "Training"})
        for (Screen_ s : {Screen_{1280, 720}, Screen_{1920, 1080}, Screen_{2400, 1080}}) {
            SCOPED_TRACE(std::string(level) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
            // These values are static and outlive a TestWorld, so each pass resets them before
            // building its own.
            holvane::InputManager::resetClassValues();
            holvane::UIEvents::clearAll();
            holvane::PlayerStats::Controllable = true;
            test::TestWorld tw;
            // The 20:9 size is the phone's, with its camera cut-out on the left.
            if (s.w == phone::kWidth) phone::enable(s.w, s.h);
            else Screen::setResolution(s.w, s.h, false);
            // Set before the scene loads, so the preference is in place when the controls start.
            prefs().setInt("ShowTouchControls", 1);
            ASSERT_TRUE(tw.loadScene(level));
            tw.advance(0.5f, 0.02f);
            SceneObject* controls = tw.find("PlayerTouchUI/Controls");
            ASSERT_TRUE(controls);
            ASSERT_TRUE(controls->getComponent<holvane::TouchControls>()->shown());
            std::vector<std::pair<std::string, Rect>> mine;
            std::vector<Transform*> groups{&controls->transform()};
            // Optional: a level without this object is checked with the first group alone.
            if (SceneObject* weapons = tw.find("WeaponTouchUI")) groups.push_back(&weapons->transform());
            for (Transform* g : groups)
                for (std::size_t i = 0; i < g->childCount(); ++i) {
                    Transform* c = g->child(i);
                    if (auto* rt = c->sceneObject().getComponent<RectTransform>(); rt && c->sceneObject().activeInHierarchy())
                        mine.emplace_back(c->sceneObject().name(), rt->rect());
                }
            // Keeps the test from passing with few or no rectangles to compare.
            ASSERT_GE(mine.size(), 7u);
            auto check = [&](SceneObject& o) {
                // The touch interface is not compared with itself: everything under the controls'
                // parent is skipped here, and the weapon buttons just below.
                if (!o.activeInHierarchy() || o.transform().isChildOf(controls->transform().parent()->transform()))
                    return;
                for (Transform* g : groups)
                    if (o.transform().isChildOf(*g)) return;
                auto* rt = o.getComponent<RectTransform>();
                if (!rt) return;
                auto* text = o.getComponent<Text>();
                // An empty text draws nothing to cover. A button without a Text of its own has a
                // null `text` and is still checked.
                if (text && text->text.empty()) return;
                Rect r = rt->rect();
                for (auto& [name, m] : mine) {
                    Rect i = m.intersect(r);
                    // Counts as covered only when the overlap exceeds 1 in both directions, so
                    // shared edges and rounding pass: 40 wide by 0.5 high is accepted.
                    EXPECT_FALSE(i.width > 1 && i.height > 1) << name << " covers " << o.path();
                }
            };
            for (Text* t : tw.world().findObjectsOfType<Text>()) check(t->sceneObject());
            for (Button* b : tw.world().findObjectsOfType<Button>()) check(b->sceneObject());
            // The phone size comes last for each level, so its profile and insets must be cleared
            // before the next level starts again at 1280x720.
            holvane::InputManager::resetClassValues();
            Application::setPhoneProfile(false);
            platform::screenState().safeInsets = {};
        }
    // The resolution is global too; later tests in this process get the desktop size, not the
    // phone's.
    Screen::setResolution(1280, 720, false);
}

}  // namespace

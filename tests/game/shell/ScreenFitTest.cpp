// Every screen of the shell and the publisher layer, laid out on a 4:3 tablet, a 16:9
// screen and a 20:9 phone: no button, slider, toggle, drop-down or label may lie outside
// the screen, on any panel (hidden panels included: each is shown at some point).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/publisher/BoxTapButton.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"4:3", 1024, 768}, {"16:9", 1920, 1080}, {"20:9", 2400, 1080}};

// What the player must be able to reach or read: widgets and the text boxes of labels.
bool mustFit(const SceneObject& o) {
    return o.getComponent<Button>() || o.getComponent<Slider>() || o.getComponent<Toggle>() ||
           o.getComponent<Dropdown>() || o.getComponent<BoxTapButton>() || o.getComponent<Text>();
}

// Scrolled content is larger than its view by design; the view itself is checked.
bool insideMask(const SceneObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->sceneObject().getComponent<RectMask>()) return true;
    return false;
}

std::string path(const SceneObject& o) {
    std::string p = o.name();
    for (Transform* t = o.transform().parent(); t; t = t->parent()) p = t->sceneObject().name() + "/" + p;
    return p;
}

// Every widget and label of the world (active or not) outside the screen, one per line.
std::string offScreen(World& w, const Shape& s) {
    Screen::setResolution(s.width, s.height, false);
    UiSystem::of(w).layout();
    std::ostringstream out;
    int widgets = 0;
    for (auto& each : w.objects()) {
        const SceneObject& o = *each;
        if (o.destroyRequested() || !mustFit(o) || insideMask(o) || !o.getComponent<RectTransform>()) continue;
        ++widgets;
        Rect r = o.getComponent<RectTransform>()->rect();
        const float slack = 0.5f;
        if (r.x < -slack || r.y < -slack || r.x + r.width > s.width + slack || r.y + r.height > s.height + slack)
            out << "  " << path(o) << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height << "\n";
    }
    if (widgets == 0) out << "  no widgets found\n";
    return out.str();
}

struct Screenful {
    const char* name;
    std::function<bool(test::TestWorld&)> open;
};
}  // namespace

TEST(ScreenFit, EveryShellScreenFitsFourThreeSixteenNineAndTwentyNine) {
    auto scene = [](const char* n) { return [n](test::TestWorld& tw) { return tw.loadScene(n); }; };
    auto tmpl = [](const char* n) {
        return [n](test::TestWorld& tw) { return tw.build(std::string(R"({"template": ")") + n + "\"}"); };
    };
    const Screenful screens[] = {
        {"Consent", scene("Consent")},
        {"MainMenu", scene("MainMenu")},
        {"Intro", scene("Intro")},
        {"Credits", scene("Credits")},
        {"PauseMenu", tmpl("PauseMenu")},
        {"BoxManager", tmpl("BoxManager")},
        {"BoxChooseForm", tmpl("BoxChooseForm")},
        {"SDK page", [](test::TestWorld& tw) {
             tw.step();
             GameEntry::Ad->PrivacyPolicy();
             return true;
         }},
        {"SDK interstitial", [](test::TestWorld& tw) {
             tw.step();
             GameEntry::Ad->ShowInterstitialAd();
             return true;
         }},
    };
    for (const Screenful& s : screens) {
        test::TestWorld tw;
        sdk::resetStandIn();
        ASSERT_TRUE(s.open(tw)) << s.name;
        tw.step(0.02f);
        for (const Shape& shape : kShapes)
            EXPECT_EQ(offScreen(tw.world(), shape), "") << s.name << " at " << shape.name << " (" << shape.width << "x"
                                                        << shape.height << ") has widgets off screen";
    }
    Screen::setResolution(1280, 720, false);
}

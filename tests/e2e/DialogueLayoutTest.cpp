// The scientist's words in Level0 as a player reads them, on a 16:9 desktop, full HD and a
// 20:9 phone, in both languages, at 30 and 120 frames a second: every line fits its panel, and the panel covers neither
// the help line nor a touch control. The lines are moved on by tapping Next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/ui/Strings.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualButton.h"
#include "game/story/dialogue.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;

namespace {
// Runs one play of Level0 per language and screen size at the frame rate given as the test's
// parameter. Each play waits for the dialogue, collects the rectangles of the touch controls and
// the help line, and checks them against the panel's box. It then taps through the lines,
// measuring each once it is typed out. Language and resolution are changed through static calls,
// so TearDown puts both back before the base class ends the play.
class DialogueLayout : public e2e::PlayerWalk, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override { dt = GetParam(); }
    void TearDown() override {
        strings::setLanguage("en");
        Screen::setResolution(1280, 720, false);
        PlayerWalk::TearDown();
    }
    // A missing object is recorded as a failure but doesn't stop the test: the caller goes on with
    // an empty rectangle. A hidden one fails too, yet still gives its own rectangle.
    Rect rectOf(const std::string& path) {
        SceneObject* o = tw.find(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << "not shown: " << path;
        return o ? o->getComponent<RectTransform>()->rect() : Rect{};
    }
    // Press and release each get a frame of their own, so the world steps once with the finger
    // down.
    void tap(Vector2 at) {
        feed(InputEvent::Type::TouchDown, at, Key::None, 4);
        tw.step(dt);
        feed(InputEvent::Type::TouchUp, at, Key::None, 4);
        tw.step(dt);
    }
};
}  // namespace

TEST_P(DialogueLayout, EveryLineFitsItsPanelWhichCoversNoControlNorTheHelpLine) {
    struct Case {
        const char* language;
        int w, h;
    };
    for (Case c : {Case{"en", 1280, 720}, Case{"en", 1920, 1080}, Case{"en", 2400, 1080}, Case{"zh", 1280, 720},
                   Case{"zh", 2400, 1080}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        // The first case has no play to end yet. The later ones end the previous play here through
        // the base class, which skips this fixture's reset of language and resolution.
        if (std::string(c.language) != "en" || c.w != 1280) PlayerWalk::TearDown();
        strings::setLanguage(c.language);
        startIn("Level0");
        Screen::setResolution(c.w, c.h, false);
        tap({c.w * 0.5f, c.h * 0.3f});  // a first touch brings up the touch controls
        dialogue* talk = nullptr;
        // Looks every half second, at most 30 times, and stops at the first dialogue found.
        for (float t = 0; t < 15 && !talk; t += 0.5f) {
            tw.advance(0.5f, dt);
            for (dialogue* d : tw.world().findObjectsOfType<dialogue>()) talk = d;
        }
        ASSERT_TRUE(talk) << "the scientist speaks after the lift opens";
        std::vector<std::pair<std::string, Rect>> covered;
        for (auto* b : tw.world().findObjectsOfType<VirtualButton>())
            covered.emplace_back(b->sceneObject().path(), b->getComponent<RectTransform>()->rect());
        for (auto* j : tw.world().findObjectsOfType<FixedJoystick>())
            covered.emplace_back(j->sceneObject().path(), j->getComponent<RectTransform>()->rect());
        // Without this floor the overlap loop below could pass with hardly anything to compare.
        ASSERT_GE(covered.size(), 8u) << "the touch controls are up";
        covered.emplace_back("the help line", rectOf("Player/Lab UI/Help"));
        const std::string panel = talk->sceneObject().path();
        Rect box = rectOf(panel + "/Box");
        for (auto& [name, r] : covered) {
            Rect i = r.intersect(box);
            // Both sides must exceed one pixel, so edges that merely touch are allowed.
            EXPECT_FALSE(i.width > 1 && i.height > 1) << "the panel covers " << name;
        }
        // A finger that lands on the panel (not on Next) still turns the view.
        if (c.w == 2400) {
            Vector2 f{box.x + box.width * 0.75f, box.y + box.height * 0.3f};
            float yaw = holder->eulerAngles().y;
            feed(InputEvent::Type::TouchDown, f, Key::None, 5);
            tw.step(dt);
            for (int i = 0; i < 10; ++i) {
                // Ten moves of 8 pixels drag the finger 80 pixels in all.
                f.x += 8;
                feed(InputEvent::Type::TouchMove, f, Key::None, 5);
                tw.step(dt);
            }
            feed(InputEvent::Type::TouchUp, f, Key::None, 5);
            tw.step(dt);
            EXPECT_GT(std::fabs(mathf::deltaAngle(yaw, holder->eulerAngles().y)), 5.f) << "the look pad under the panel";
        }
        auto* line = talk->textComponent.get();
        ASSERT_TRUE(line);
        const int lines = static_cast<int>(talk->lines.size());
        for (int n = 0; n < lines; ++n) {
            tw.advance(4.5f, dt);  // typed out
            // Also proves that the last tap on Next moved on by exactly one line.
            ASSERT_EQ(talk->index, n);
            EXPECT_LE(line->preferredHeight(), line->getComponent<RectTransform>()->size().y + 1)
                << "line " << n << ": \"" << line->shownText() << "\"";
            Rect next = rectOf(panel + "/Box/Next");
            EXPECT_FALSE(next.intersect(line->getComponent<RectTransform>()->rect()).height > 1) << "Next sits under the words";
            if (n + 1 < lines) tap(next.center());
        }
    }
}

// Rounding matters for the names: a quotient just under 30 would be cut to 29 by the cast alone.
INSTANTIATE_TEST_SUITE_P(FrameRates, DialogueLayout, ::testing::Values(1 / 30.f, 1 / 120.f),
                         [](const auto& info) { return std::to_string(static_cast<int>(std::lround(1 / info.param))) + "fps"; });

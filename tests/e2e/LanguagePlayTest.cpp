// The day shift read in Chinese with captions on, as a player who picked both in the
// settings: the scientist's words are typed on his panel and captioned over it in Chinese.
#include <gtest/gtest.h>

#include <regex>

#include "engine/platform/Application.h"
#include "engine/ui/Captions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/story/dialogue.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
bool chinese(const std::string& s) {
    static const std::regex cjk("[\\xE4-\\xE9][\\x80-\\xBF][\\x80-\\xBF]");
    return std::regex_search(s, cjk);
}
}  // namespace

TEST(LanguagePlay, TheScientistSpeaksChineseOnHisPanelAndInTheCaptions) {
    struct English {
        ~English() { strings::setLanguage("en"); }
    } leaveInEnglish;
    test::TestWorld tw;
    strings::setLanguage("zh");
    CaptionSystem::setEnabled(true);
    Screen::setResolution(1280, 720, false);
    ASSERT_TRUE(tw.loadScene("Level0"));
    auto talks = tw.world().findObjectsOfType<dialogue>(true);
    ASSERT_FALSE(talks.empty());
    // The lift opens after 8 s and the scientist starts talking.
    dialogue* talk = nullptr;
    for (float t = 0; t < 20 && !talk; t += 0.5f) {
        tw.advance(0.5f, 1.f / 30);
        for (dialogue* d : tw.world().findObjectsOfType<dialogue>())
            if (d->textComponent && !d->textComponent->text.empty()) talk = d;
    }
    ASSERT_NE(talk, nullptr) << "nobody spoke in the first 20 s";
    std::string typed = talk->textComponent->text;
    EXPECT_TRUE(chinese(typed)) << "typed: " << typed;
    auto shown = CaptionSystem::of(tw.world()).shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), strings::display(talk->lines[static_cast<std::size_t>(talk->index)]));
    EXPECT_TRUE(chinese(shown.back()));
    // the caption stands over the panel, inside the screen
    UiSystem::of(tw.world()).layout();
    Rect caption = tw.find("Captions/Safe/Lines/Line 0")->getComponent<RectTransform>()->rect();
    Rect label = talk->textComponent->getComponent<RectTransform>()->rect();
    EXPECT_LE(caption.yMax(), label.y + 0.5f);
    EXPECT_GE(caption.y, 0);
}

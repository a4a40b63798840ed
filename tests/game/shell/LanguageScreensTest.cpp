// The game in both languages: every interface screen fits its words at 1280 x 720 in
// English and in Chinese, every text the build-list scenes show has a key, and every key
// has its Chinese. The language and captions rows of the settings work by input and
// survive a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "game/story/dialogue.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Walks up from the object and puts each parent's name in front, which gives paths from the root
// such as "C/Wrapped".
std::string path(const SceneObject& o) {
    std::string p = o.name();
    for (Transform* t = o.transform().parent(); t; t = t->parent()) p = t->sceneObject().name() + "/" + p;
    return p;
}

// The walk starts at the parent, so a mask on the object itself does not count. Text under a mask
// is clipped or scrolled there and may be larger than its box.
bool insideMask(const SceneObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->sceneObject().getComponent<RectMask>()) return true;
    return false;
}

// Every label (shown or on a hidden panel) whose words need more room than its box has,
// measured unwrapped where it does not wrap and untruncated where it does.
std::string overflowing(World& w) {
    // The rectangles read below have to belong to the current resolution and language, so the
    // layout is brought up to date first.
    UiSystem::of(w).layout();
    std::ostringstream out;
    int labels = 0;
    for (auto& each : w.objects()) {
        const SceneObject& o = *each;
        auto* t = o.getComponent<Text>();
        auto* rt = o.getComponent<RectTransform>();
        // Left out are labels about to be destroyed, those whose height follows their text, those
        // under a mask, and those without a canvas, which have no scale to measure by.
        if (o.destroyRequested() || !t || !rt || t->fitHeight || insideMask(o) || !rt->canvas()) continue;
        const std::string& words = t->shownText();
        if (words.empty()) continue;
        ++labels;
        Rect px = rt->rect();
        // The rectangle is in pixels but the font size is in canvas units, so the box is divided
        // by the scale: 120 pixels at a scale of 2 leave 60 units for the words.
        float k = rt->pixelScale();
        if (k <= 0) continue;
        TextSettings s;
        s.fontSize = static_cast<float>(t->fontSize);
        s.width = px.width / k;
        // A wrapping text is broken at the box's width, so too many words show up as excess
        // height; one that does not wrap shows up as excess width.
        s.wrap = t->horizontalOverflow == Text::HorizontalOverflow::Wrap;
        s.lineSpacing = t->lineSpacing;
        s.richText = t->supportRichText;
        TextLayout l = layoutText(t->usedFont(), words, s);
        // One canvas unit of tolerance for rounding: a box 60 wide accepts words up to 61.
        const float slack = 1;
        if (l.width > px.width / k + slack || l.height > px.height / k + slack)
            out << "  " << path(o) << ": \"" << words.substr(0, 40) << "\" needs " << l.width << "x" << l.height
                << ", has " << px.width / k << "x" << px.height / k << "\n";
    }
    // An empty report means success, so a screen where no label was found must add a line of its
    // own or it would pass untested.
    if (labels == 0) out << "  no labels found\n";
    return out.str();
}

// A screen to measure: the name goes into failure messages, and open returns false when the screen
// could not be built.
struct Screenful {
    const char* name;
    std::function<bool(test::TestWorld&)> open;
};

// Texts left as they are (the extraction tool's rule): numbers and symbols, single
// characters, texts with Chinese in them, language names and the game's name.
bool translatable(const std::string& s) {
    // Matches UTF-8 byte by byte, as std::regex sees chars and not characters. A common Chinese
    // character is a lead byte from E3 to E9 and two continuation bytes, 设 being E8 AE BE; the
    // second branch takes full-width forms such as ！, EF BC 81.
    static const std::regex cjk("[\\xE3-\\xE9][\\x80-\\xBF][\\x80-\\xBF]|\\xEF\\xBC[\\x80-\\xBF]");
    // The size is in bytes, so a single Chinese character, three bytes long, passes this line and
    // is caught by the pattern below.
    if (s.size() < 2 || s == "English" || s == "NIGHTLAB" || s == "N I G H T L A B" || s == "II") return false;
    if (std::regex_search(s, cjk)) return false;
    // At least one Latin letter is needed: "Back" counts, "12:30" does not.
    return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

nlohmann::json table(const char* name) {
    // With exceptions switched off, a missing or malformed file gives a discarded value that is
    // not an object; callers must test is_object() before they use the table.
    std::ifstream in(assetsDir() / "strings" / name);
    return nlohmann::json::parse(in, nullptr, false);
}

struct LanguageGuard {
    // Puts the process-wide language back when the test ends, also after a failed ASSERT.
    ~LanguageGuard() { strings::setLanguage("en"); }
};

}  // namespace

TEST(Languages, EveryInterfaceScreenFitsItsWordsInEnglishAndChineseAt1280x720) {
    LanguageGuard guard;
    // The name is captured by value, since the opener is called long after this lambda has
    // returned.
    auto scene = [](const char* n) { return [n](test::TestWorld& tw) { return tw.loadScene(n); }; };
    auto tmpl = [](const char* n) {
        return [n](test::TestWorld& tw) { return tw.build(std::string(R"({"template": ")") + n + "\"}"); };
    };
    const Screenful screens[] = {
        {"Consent", scene("Consent")},   {"Boot", scene("Boot")},           {"MainMenu", scene("MainMenu")},
        {"Intro", scene("Intro")},       {"Credits", scene("Credits")},     {"PauseMenu", tmpl("PauseMenu")},
        {"PlayerHUD", tmpl("PlayerHUD")}, {"Level0", scene("Level0")},      {"Level1", scene("Level1")},
    };
    // Set before the first world is built, because the canvas scale and with it the room for words
    // depend on the resolution.
    Screen::setResolution(1280, 720, false);
    {
        // the measure itself: a label too small for its words, wrapped and unwrapped
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "Wrapped", "components": [{"type": "RectTransform", "sizeDelta": [60, 20]},
                {"type": "Text", "text": "Hold to answer the intercom", "fontSize": 14}]},
            {"name": "Line", "components": [{"type": "RectTransform", "sizeDelta": [60, 40]},
                {"type": "Text", "text": "Unsaved progress", "fontSize": 14, "horizontalOverflow": "Overflow"}]},
            {"name": "Fits", "components": [{"type": "RectTransform", "sizeDelta": [200, 40]},
                {"type": "Text", "text": "Back", "fontSize": 14}]}]})"));
        // The first label wraps within 60 units and grows taller than its 20; the second stays on
        // one line and is wider than 60. Missing either would mean the empty reports expected
        // below prove nothing.
        std::string report = overflowing(tw.world());
        EXPECT_NE(report.find("C/Wrapped"), std::string::npos) << report;
        EXPECT_NE(report.find("C/Line"), std::string::npos) << report;
        EXPECT_EQ(report.find("C/Fits"), std::string::npos) << report;
    }
    for (const char* lang : {"en", "zh"}) {
        for (const Screenful& s : screens) {
            // Nine screens in two languages make 18 worlds, each new, so nothing one screen leaves
            // open is measured with the next.
            test::TestWorld tw;
            sdk::resetStandIn();
            // Comes before the screen is opened, so scripts that fill in texts while it loads
            // already find the right language.
            strings::setLanguage(lang);
            ASSERT_TRUE(s.open(tw)) << s.name;
            tw.step(0.02f);
            EXPECT_EQ(overflowing(tw.world()), "")
                << s.name << " in " << lang << " has words wider or taller than their boxes";
        }
    }
}

TEST(Languages, EveryShownTextOfTheBuildListHasAKeyAndEveryKeyItsChinese) {
    // Run tools/strings/extract.py when this fails for a new text, then give it its Chinese.
    nlohmann::json en = table("en.json"), zh = table("zh.json");
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(zh.is_object());
    // Goes through the English keys; a key present only in zh.json is not noticed here.
    for (auto& [key, text] : en.items()) {
        EXPECT_TRUE(zh.contains(key)) << "zh.json lacks \"" << key << "\"";
        EXPECT_TRUE(text.is_string()) << key;
        // contains() has to come before zh[key]: on a table that is not const, the index operator
        // would insert a null for a missing key.
        if (zh.contains(key)) EXPECT_TRUE(zh[key].is_string()) << key;
        if (text.is_string() && zh.contains(key) && text.get<std::string>().find('{') != std::string::npos) {
            // format keys keep their fields
            std::regex field("\\{[a-z]+\\}");
            // Kept in named strings because the regex iterator points into e for the whole loop. A
            // translation may move a field such as {name} to another place, but it must appear
            // somewhere.
            std::string e = text.get<std::string>(), z = zh[key].get<std::string>();
            for (auto it = std::sregex_iterator(e.begin(), e.end(), field); it != std::sregex_iterator(); ++it)
                EXPECT_NE(z.find(it->str()), std::string::npos) << key << " loses " << it->str();
        }
    }
    auto project = Project::shared();
    for (const std::string& name : project->buildList) {
        test::TestWorld tw;
        sdk::resetStandIn();
        ASSERT_TRUE(tw.loadScene(name)) << name;
        auto check = [&](const std::string& s, const SceneObject& o) {
            if (translatable(s)) EXPECT_FALSE(strings::keyOf(s).empty()) << name << ": " << path(o) << " shows \"" << s << "\"";
        };
        for (auto& each : tw.world().objects()) {
            const SceneObject& o = *each;
            // The publisher's on-screen log is a diagnostic; long scrolled texts (the policy,
            // the publisher's pages) are filled by code in both languages.
            if (path(o).rfind("SdkCanvas", 0) == 0) continue;
            // A text with a key of its own is already tied to the table. Those without one are
            // looked up by their words.
            if (auto* t = o.getComponent<Text>(); t && t->key.empty() && !t->fitHeight) check(t->text, o);
            // Dialogue lines and drop-down options are read from the components' data, as they
            // would otherwise appear only once played or opened.
            if (auto* d = o.getComponent<dialogue>())
                for (auto& line : d->lines) check(line, o);
            if (auto* d = o.getComponent<Dropdown>())
                for (auto& option : d->options) check(option, o);
        }
    }
}

TEST(Languages, TheSettingsRowsPickTheLanguageAndCaptionsByInputAndSurviveARestart) {
    LanguageGuard guard;
    shelltest::ScratchAssets assets;
    assets.shipped("MainMenu");
    test::TestWorld tw;
    strings::setLanguage("en");
    // Language and captions start at the opposite of what is picked below, so the final values can
    // only come from the input.
    CaptionSystem::setEnabled(false);
    Screen::setResolution(1280, 720, false);
    ASSERT_TRUE(tw.loadScene("MainMenu"));
    shelltest::click(tw, "Menu UI/Menu/Settings");
    tw.advance(3.1f, 0.02f);
    auto* settings = tw.find("Menu UI/Settings/Panel");
    ASSERT_NE(settings, nullptr) << "the settings panel opens";
    auto* title = tw.get<Text>("Menu UI/Settings/Panel/Title");
    EXPECT_EQ(title->shownText(), "SETTINGS");

    // the drop-down opens; its second option is Chinese
    shelltest::click(tw, "Menu UI/Settings/Panel/Language/Dropdown");
    auto* dd = tw.get<Dropdown>("Menu UI/Settings/Panel/Language/Dropdown");
    ASSERT_TRUE(dd->expanded());
    // Index 1 is the second option; the open list's geometry gives the point to click, so the test
    // does not depend on fixed coordinates.
    Vector2 p = dd->itemRect(1).center();
    auto& input = InputSystem::of(tw.world());
    for (auto type : {InputEvent::Type::MouseMove, InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
        InputEvent e;
        e.type = type;
        e.position = p;
        input.feed(e);
        // Each event gets its own frame, so the interface sees the pointer arrive, then the press,
        // then the release.
        tw.step(0.02f);
    }
    EXPECT_EQ(strings::language(), "zh");
    EXPECT_EQ(title->shownText(), "设置") << "the open screen follows at once";
    shelltest::click(tw, "Menu UI/Settings/Panel/Captions/Toggle");
    EXPECT_TRUE(CaptionSystem::enabled());

    // the next start reads both back
    openPreferenceStores(tw.dataDir());
    strings::reload();
    EXPECT_EQ(prefs().getString("Language"), "zh");
    EXPECT_EQ(prefs().getInt("Captions"), 1);
    EXPECT_EQ(strings::language(), "zh");
    test::TestWorld again;
    // Reopened after the second world has been constructed, so that the menu loads against the
    // first world's directory whatever stores that construction set up.
    openPreferenceStores(tw.dataDir());
    strings::reload();
    ASSERT_TRUE(again.loadScene("MainMenu"));
    again.step(0.02f);
    EXPECT_EQ(again.get<Dropdown>("Menu UI/Settings/Panel/Language/Dropdown"), nullptr) << "the panel starts hidden";
    // The flag includes inactive objects, which is needed because the panel is hidden.
    auto dds = again.world().findObjectsOfType<Dropdown>(true);
    bool shown = false;
    for (Dropdown* d : dds)
        if (d->sceneObject().transform().parent()->sceneObject().name() == "Language") shown = d->value == 1;
    EXPECT_TRUE(shown) << "the row shows the stored language";
}

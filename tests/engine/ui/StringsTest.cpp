// The string tables: texts by key and by their English, the language preference and its
// first-launch choice, and broken tables that fall back to English.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/ScratchStrings.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
constexpr const char* kEn = R"({"menu.newGame": "New game", "menu.back": "Back", "hud.prompt": "{key}  {name}",
                               "level.hint": "Find the lab."})";
constexpr const char* kZh = R"({"menu.newGame": "新游戏", "menu.back": "返回", "hud.prompt": "{key}  {name}",
                               "level.hint": "找到实验室。"})";
int countLines(test::TestWorld& tw, std::string_view a, std::string_view b) {
    int n = 0;
    for (auto& l : tw.log().lines())
        if (l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST(Strings, TextsShowByKeyOrByTheirEnglishAndFollowALanguageChange) {
    stringstest::ScratchStrings tables;
    tables.write("en.json", kEn);
    tables.write("zh.json", kZh);
    test::TestWorld tw;
    strings::setLanguage("en");
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "ByEnglish", "components": [{"type": "Text", "text": "New game"}]},
        {"name": "ByKey", "components": [{"type": "Text", "key": "level.hint", "text": "stand-in"}]},
        {"name": "Number", "components": [{"type": "Text", "text": "42"}]},
        {"name": "Unlisted", "components": [{"type": "Text", "text": "Dr. Nobody"}]}]})"));
    auto shown = [&](const char* o) { return tw.get<Text>(o)->shownText(); };
    EXPECT_EQ(shown("ByEnglish"), "New game");
    EXPECT_EQ(shown("ByKey"), "Find the lab.");

    int signals = 0;
    int id = strings::onLanguageChanged().add([&] { ++signals; });
    strings::setLanguage("zh");
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(shown("ByEnglish"), "新游戏");
    EXPECT_EQ(shown("ByKey"), "找到实验室。");
    EXPECT_EQ(shown("Number"), "42");
    EXPECT_EQ(shown("Unlisted"), "Dr. Nobody");
    EXPECT_EQ(tw.get<Text>("ByEnglish")->text, "New game") << "the authored text stays what the code reads";
    // set at run time: looked up the same way
    tw.get<Text>("Number")->setText("Back");
    EXPECT_EQ(shown("Number"), "返回");
    EXPECT_EQ(strings::format("hud.prompt", {{"key", "E"}, {"name", strings::display("Back")}}), "E  返回");
    EXPECT_EQ(strings::format("hud.prompt", {{"key", "E"}}), "E  {name}") << "a field not given stays visible";
    strings::setLanguage("zh");
    EXPECT_EQ(signals, 1) << "no change, no signal";
    strings::onLanguageChanged().remove(id);

    // A key a help line names: with no live actions, the text after |; none given: nothing;
    // an unclosed one stays as written.
    tw.get<Text>("Unlisted")->setText("Hold {key:GameControls/Interacting|E}, {key:GameControls/Nothing} or {key:open");
    EXPECT_EQ(shown("Unlisted"), "Hold E,  or {key:open");
}

TEST(Strings, BrokenTablesCostOneLineNamingFileAndKeyAndShowTheEnglish) {
    stringstest::ScratchStrings tables;
    tables.write("en.json", kEn);
    // menu.back is a number, level.hint is missing
    tables.write("zh.json", R"({"menu.newGame": "新游戏", "menu.back": 7, "hud.prompt": "{key}  {name}"})");
    test::TestWorld tw;
    strings::setLanguage("zh");
    EXPECT_EQ(strings::tr("menu.newGame"), "新游戏");
    EXPECT_EQ(strings::tr("menu.back"), "Back");
    EXPECT_EQ(strings::display("Find the lab."), "Find the lab.");
    EXPECT_EQ(strings::tr("level.hint"), "Find the lab.");
    EXPECT_EQ(countLines(tw, "strings/zh.json", "\"menu.back\""), 1) << "the wrong type is named";
    EXPECT_EQ(countLines(tw, "strings/zh.json", "\"level.hint\""), 1) << "the missing key is named once";
    EXPECT_EQ(strings::tr("no.such.key"), "no.such.key");
    strings::tr("no.such.key");
    EXPECT_EQ(countLines(tw, "strings/en.json", "\"no.such.key\""), 1);

    // A table that is not an object at all: every text in English, one error.
    tables.write("zh.json", R"(["新游戏"])");
    strings::setLanguage("zh");
    EXPECT_EQ(strings::display("New game"), "New game");
    EXPECT_EQ(countLines(tw, "strings/zh.json", "not a JSON object"), 1);
    // A text naming a key nobody has shows its own text.
    ASSERT_TRUE(tw.build(R"({"name": "T", "components": [{"type": "Text", "key": "gone", "text": "Fallback"}]})"));
    EXPECT_EQ(tw.get<Text>("T")->shownText(), "Fallback");
    EXPECT_EQ(countLines(tw, "T", "\"gone\""), 1);
    // An unreadable English table: the authored texts as they are.
    tables.write("en.json", "{ broken");
    EXPECT_EQ(strings::display("New game"), "New game");
    EXPECT_EQ(countLines(tw, "strings/en.json", "not a JSON object"), 1);
}

TEST(Strings, TheFirstLaunchFollowsTheSystemThenThePreferenceSurvivesARestart) {
    stringstest::ScratchStrings tables;
    tables.write("en.json", kEn);
    tables.write("zh.json", kZh);
    test::TestWorld tw;
    struct Case {
        const char* lang;
        const char* expect;
    };
    for (Case c : {Case{"zh_CN.UTF-8", "zh"}, Case{"zh_TW", "zh"}, Case{"en_GB.UTF-8", "en"}, Case{"de_DE", "en"}}) {
        ::setenv("LANG", c.lang, 1);
        prefs().deleteKey("Language");
        strings::reload();  // a first launch
        EXPECT_EQ(strings::language(), c.expect) << c.lang;
        EXPECT_EQ(prefs().getString("Language"), c.expect) << "kept from the first launch on";
    }
    strings::setLanguage("zh");
    ::setenv("LANG", "en_US.UTF-8", 1);
    // a restart: the store read again from disk, the tables and the language forgotten
    openPreferenceStores(tw.dataDir());
    strings::reload();
    EXPECT_EQ(strings::language(), "zh") << "the choice, not the system, after the first launch";
    EXPECT_EQ(strings::display("New game"), "新游戏");

    strings::setLanguage("fr");
    EXPECT_EQ(strings::language(), "zh") << "an unknown language is refused";
    EXPECT_TRUE(tw.log().contains("unknown language \"fr\""));
    prefs().setString("Language", "klingon");
    strings::reload();
    EXPECT_EQ(strings::language(), "en") << "a damaged preference falls back to the system's";
}

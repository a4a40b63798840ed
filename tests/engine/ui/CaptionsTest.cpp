// Captions of sounds and lines: raised by a clip the table names or by a source's own
// caption, held while the clip plays (at least the minimum), stacked newest at the bottom,
// switched by the preference, in the chosen language; bad table entries say so and show
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Captions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/ScratchStrings.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
// Writes its own string and caption tables before choosing the language. googletest builds a new
// fixture for each test, so a language or setting changed by one test is put back to English and
// on for the next.
struct Captions : test::UiFixture {
    stringstest::ScratchStrings tables;
    Captions() {
        // Both languages define the same keys. caption.empty exists but has no words, while
        // caption.missing, named in the clip table below, is in neither.
        tables.write("en.json", R"({"caption.ok": "[the lock clicks open]", "caption.buzz": "[the intercom buzzes]",
                                   "caption.empty": ""})");
        tables.write("zh.json", R"({"caption.ok": "[咔哒一声，锁开了]", "caption.buzz": "[对讲机嗡嗡作响]",
                                   "caption.empty": ""})");
        // Only keypad_ok.ogg has a usable entry. The others each break in their own way: an empty
        // key, a number in place of a key, a key no language has, and a key whose text is empty.
        tables.write("captions.json", R"({"sounds/keypad_ok.ogg": "caption.ok", "sounds/keypad_error.ogg": "",
                                         "sounds/door_locked.ogg": 5, "sounds/alarm.ogg": "caption.missing",
                                         "sounds/power_down.ogg": "caption.empty"})");
        strings::setLanguage("en");
        CaptionSystem::setEnabled(true);
        // The layout tests below measure against this size in pixels.
        setScreen(1280, 720);
    }
    // A source for each clip, not playing on awake.
    AudioSource* source(const char* name, const char* clip, const char* extra = "") {
        // The extra text lands inside the component object right after playOnAwake, so it must
        // start with a comma, as in , "caption": "caption.buzz". Names go in unescaped and must
        // not contain quotes.
        std::string json = std::string(R"({"name": ")") + name + R"(", "components": [{"type": "AudioSource", "clip": "sounds/)" +
                           clip + R"(", "playOnAwake": false)" + extra + "}]}";
        EXPECT_TRUE(tw.build(json));
        return tw.get<AudioSource>(name);
    }
    // The texts on screen, oldest first.
    std::vector<std::string> shown() { return CaptionSystem::of(tw.world()).shown(); }
    // Counts log lines that contain both texts, so a message passes only if it names the culprit
    // and the reason together.
    int lines(std::string_view a, std::string_view b) {
        int n = 0;
        for (auto& l : tw.log().lines())
            if (l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos) ++n;
        return n;
    }
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(Captions, AClipTheTableNamesIsCaptionedWhileItPlaysAndAtLeastTheMinimum) {
    AudioSource* ok = source("Lock", "keypad_ok.ogg");
    const float length = ok->clip->length();
    // How long the caption should stay at normal pitch: the clip's length, or the minimum when the
    // clip is shorter.
    const float held = std::max(CaptionSystem::kMinSeconds, length);
    // Three frame rates, because the time on screen must follow elapsed seconds and not the number
    // of frames.
    for (float dt : {1.f / 30, 1.f / 60, 1.f / 120}) {
        ok->pitch = 1;
        ok->play();
        tw.step(dt);
        EXPECT_EQ(shown(), Lines{"[the lock clicks open]"}) << dt;
        // Together with the first step this stops just short of the end: at 30 frames a second,
        // 0.033 + held - 0.1 is about 0.067 seconds early. The next 0.2 seconds then pass it.
        tw.advance(held - 0.1f, dt);
        EXPECT_EQ(shown(), Lines{"[the lock clicks open]"}) << "still heard (or within the minimum) at " << dt;
        tw.advance(0.2f, dt);
        EXPECT_EQ(shown(), Lines{}) << "gone with the sound at " << dt;
    }
    // Slowed down, the sound lasts longer and so does its caption; stopped, it ends it.
    ok->pitch = 0.25f;
    ok->play();
    tw.advance(held + 0.1f, 0.02f);
    // At a quarter of the pitch the sound lasts four times its length, so a one-second clip runs
    // for four. A clip so short that even this fits within the held time leaves no caption by now,
    // hence the expected count depends on the length.
    EXPECT_EQ(shown().size(), length * 4 > held + 0.2f ? 1u : 0u);
    ok->stop();
    // Stopping need not clear the caption at once, so the minimum is waited out before looking.
    tw.advance(CaptionSystem::kMinSeconds + 0.1f, 0.02f);
    EXPECT_EQ(shown(), Lines{}) << "a stopped sound ends its caption";
}

TEST_F(Captions, SeveralStackNewestAtTheBottomInsideTheScreenAndAboveTheLowerEdge) {
    AudioSource* ok = source("Lock", "keypad_ok.ogg");
    // keypad_beep.ogg has no entry in the table, so the text comes from the source's own key.
    AudioSource* buzz = source("Intercom", "keypad_beep.ogg", R"(, "caption": "caption.buzz")");
    ok->play();
    // A step after each sound or line gives them different ages, which makes the expected order
    // definite.
    tw.step(0.02f);
    buzz->play();
    tw.step(0.02f);
    captions::line("Evening. You must be the new night assistant.", 3);
    tw.step(0.02f);
    EXPECT_EQ(shown(), (Lines{"[the lock clicks open]", "[the intercom buzzes]", "Evening. You must be the new night assistant."}))
        << "oldest on top; the source's own caption wins over the table";
    // the same sound again renews its caption rather than repeating it
    ok->play();
    // The lock's caption moves from oldest to newest, and the list stays at three.
    tw.step(0.02f);
    EXPECT_EQ(shown(), (Lines{"[the intercom buzzes]", "Evening. You must be the new night assistant.", "[the lock clicks open]"}));
    UiSystem::of(tw.world()).layout();
    SceneObject* overlay = CaptionSystem::of(tw.world()).overlay();
    ASSERT_NE(overlay, nullptr);
    float lastY = -1;
    for (int i = 0; i < 3; ++i) {
        auto* rt = tw.find("Captions/Safe/Lines/Line " + std::to_string(i))->getComponent<RectTransform>();
        Rect r = rt->rect();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.xMax(), 1280);
        EXPECT_LE(r.yMax(), 720 - 60) << "clear of the lower edge, where the touch controls sit";
        if (lastY >= 0) EXPECT_LT(r.yMax(), lastY + 0.5f) << "line " << i << " stands above the newer one";
        lastY = r.y;
    }
    // A paused game hides them; they come back with it.
    Time::setTimeScale(0);
    // Captions are only hidden while time stands still, not dropped, so the same overlay returns
    // below. The scale is global and has to go back to 1.
    tw.step(0.02f);
    EXPECT_FALSE(overlay->activeSelf());
    Time::setTimeScale(1);
    tw.step(0.02f);
    EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(Captions, OffByTheSettingOnAtFirstLaunchWhenTheSystemIsNotEnglish) {
    AudioSource* ok = source("Lock", "keypad_ok.ogg");
    CaptionSystem::setEnabled(false);
    // The default of -1 tells a stored "off" from a setting that was never written.
    EXPECT_EQ(prefs().getInt("Captions", -1), 0);
    ok->play();
    // A sound and a spoken line are both tried, as the setting must silence either kind.
    captions::line("Said.", 2);
    tw.step(0.02f);
    EXPECT_EQ(shown(), Lines{});
    for (auto [lang, on] : {std::pair{"en_US.UTF-8", false}, std::pair{"zh_CN.UTF-8", true}}) {
        ::setenv("LANG", lang, 1);
        // Only without a stored choice does enabled() fall back on the system language, so the key
        // is removed before each look.
        prefs().deleteKey("Captions");
        EXPECT_EQ(CaptionSystem::enabled(), on) << lang;
    }
    // Turning them off clears what is on screen.
    CaptionSystem::setEnabled(true);
    ok->play();
    tw.step(0.02f);
    // Makes sure there is a caption to clear, or the empty list below would prove nothing.
    ASSERT_EQ(shown().size(), 1u);
    CaptionSystem::setEnabled(false);
    tw.step(0.02f);
    EXPECT_EQ(shown(), Lines{});
}

TEST_F(Captions, InChineseWhenTheLanguageIsChineseAndTheyFollowAChange) {
    AudioSource* ok = source("Lock", "keypad_ok.ogg");
    strings::setLanguage("zh");
    ok->play();
    tw.step(0.02f);
    EXPECT_EQ(shown(), Lines{"[咔哒一声，锁开了]"});
    // The sound is not played again, so the caption already on screen has to take its words from
    // the new language.
    strings::setLanguage("en");
    tw.step(0.02f);
    EXPECT_EQ(shown(), Lines{"[the lock clicks open]"});
}

TEST_F(Captions, BadEntriesSayWhichClipAndShowNothing) {
    // A clip with a bad table entry, and a part of the message that the log must give for it.
    struct Case {
        const char* clip;
        const char* says;
    };
    const Case cases[] = {{"keypad_error.ogg", "has no text"},
                          {"door_locked.ogg", "not a string key"},
                          {"alarm.ogg", "\"caption.missing\" has no text"},
                          {"power_down.ogg", "\"caption.empty\" has no text"}};
    for (const Case& c : cases) {
        AudioSource* s = source(c.clip, c.clip);
        s->play();
        s->play();  // said once, however often it plays
        tw.step(0.02f);
        EXPECT_EQ(shown(), Lines{}) << c.clip;
        // The log keeps growing over the cases. Searching for the clip's path as well as the
        // reason keeps them apart, since three of the four share the words "has no text".
        EXPECT_EQ(lines(std::string("sounds/") + c.clip, c.says), 1) << c.clip;
    }
    // The source's own caption without words: named by the object.
    AudioSource* s = source("Mute caption", "keypad_ok.ogg", R"(, "caption": "caption.empty")");
    // The clip has a good entry in the table, yet nothing is shown: a source's own caption without
    // words does not fall back on it.
    s->play();
    tw.step(0.02f);
    EXPECT_EQ(shown(), Lines{});
    EXPECT_EQ(lines("Mute caption", "has no text"), 1);
}

TEST_F(Captions, StandOverThePanelALineIsTypedOnAndOverTouchControlsBelowThem) {
    // The canvas matches the screen, so one unit is one pixel. The panel covers 36 to 186 up from
    // the bottom, which puts its top at y = 534. The inactive button covers 20 to 320, with its
    // top at y = 400.
    ASSERT_TRUE(tw.build(R"({"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
        "matchWidthOrHeight": 0.5}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
            "pivot": [0.5, 0], "anchoredPosition": [0, 36], "sizeDelta": [880, 150]}]},
        {"name": "Jump", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 20], "sizeDelta": [100, 300]},
            {"type": "Image"}, {"type": "VirtualButton", "buttonName": "Jump"}]}]})"));
    auto* panel = tw.get<RectTransform>("HUD/Panel");
    auto bottomLine = [&] {
        tw.step(0.02f);
        UiSystem::of(tw.world()).layout();
        return tw.find("Captions/Safe/Lines/Line 0")->getComponent<RectTransform>()->rect();
    };
    captions::line("Evening.", 5);
    // The resting place with no panel given. The panel is active already, but this line was not
    // typed on it and is not lifted.
    Rect free = bottomLine();
    captions::line("Morning.", 5, panel);
    Rect over = bottomLine();
    EXPECT_LE(over.yMax(), panel->rect().y + 0.5f) << "clear of the panel the line is typed on";
    EXPECT_LT(over.yMax(), free.yMax());
    // The line has most of its five seconds left, so it is the same caption that drops back.
    tw.find("HUD/Panel")->setActive(false);
    EXPECT_NEAR(bottomLine().yMax(), free.yMax(), 0.5f) << "back down once the panel is gone";
    tw.world().find("HUD")->transform().find("Jump")->sceneObject().setActive(true);
    // With the panel off, only the button can lift the caption, which must now end at about y =
    // 400 or higher.
    Rect button = tw.get<RectTransform>("HUD/Jump")->rect();
    EXPECT_LE(bottomLine().yMax(), button.y + 0.5f) << "over a touch button below the captions";
}

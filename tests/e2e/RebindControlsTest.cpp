// The Controls panel played by mouse and keys: a player rebinds Jump onto Crouch's key
// (the two swap), then jumps with the new key and crouches with the old one; "Reset
// controls" brings the shipped keys back; the bindings and the touch layout outlive a restart.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "engine/ui/Strings.h"
#include "game/player/TouchControls.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using T = InputEvent::Type;

namespace {

const char* kPanel = R"({"name": "Menu UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
    "matchWidthOrHeight": 0.5, "sortingOrder": 20}],
  "children": [{"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [1080, 560]}],
    "children": [{"name": "Rebind", "template": "ControlsPanel", "set": [{"component": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -150], "anchoredPosition": [0, 5]}]}]}]})";

class RebindControls : public ::testing::TestWithParam<float> {
protected:
    std::unique_ptr<player_test::PlayerWorld> tw = std::make_unique<player_test::PlayerWorld>();
    holvane::PlayerMovement* move = nullptr;
    float dt() const { return GetParam(); }

    void make(bool withPlayer) {
        std::string doc = R"({"objects": [
          {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},)";
        if (withPlayer) doc += R"({"template": "Player", "position": [0, 1.02, 0]},)";
        doc += std::string(kPanel) + "]}";
        ASSERT_TRUE(tw->build(doc));
        if (withPlayer) {
            move = tw->get<holvane::PlayerMovement>("PlayerRig/Player");
            ASSERT_TRUE(move);
        }
        tw->advance(0.6f, dt());
    }
    void feed(T type, Vector2 at = {}, Key k = Key::None) {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.key = k;
        InputSystem::of(tw->world()).feed(e);
    }
    void click(const std::string& path) {
        SceneObject* o = tw->find(path);
        ASSERT_TRUE(o) << path;
        UiSystem::of(tw->world()).layout();
        Vector2 at = o->getComponent<RectTransform>()->rect().center();
        feed(T::MouseMove, at);
        feed(T::MouseDown, at);
        tw->step(dt());
        feed(T::MouseUp, at);
        tw->step(dt());
    }
    void press(Key k) {
        feed(T::KeyDown, {}, k);
        tw->step(dt());
        feed(T::KeyUp, {}, k);
        tw->step(dt());
    }
    std::string text(const std::string& path) {
        auto* t = tw->get<Text>(path);
        return t ? t->text : "(none at " + path + ")";
    }
    static std::string row(const char* title) { return std::string("Menu UI/Panel/Rebind/Bindings/Rows/") + title; }
    float height() const { return move->transform().position().y; }
    // The highest the body gets within a second after the key goes down (held a moment).
    float rise(Key k) {
        float start = height(), top = start;
        feed(T::KeyDown, {}, k);
        for (float t = 0; t < 1.2f; t += dt()) {
            if (t >= 0.1f && t < 0.1f + dt()) feed(T::KeyUp, {}, k);
            tw->step(dt());
            top = std::max(top, height());
        }
        tw->advance(0.8f, dt());  // landed again
        return top - start;
    }
};

}  // namespace

TEST_P(RebindControls, JumpTakesCrouchsKeyAndThePlayerJumpsWithIt) {
    make(true);
    prefs().deleteAll();
    ASSERT_EQ(text(row("Jump") + "/Keyboard/Label"), "Space");
    ASSERT_GT(rise(Key::Space), 0.4f) << "the shipped key jumps";

    click(row("Jump") + "/Keyboard");
    EXPECT_EQ(text(row("Jump") + "/Keyboard/Label"), "Press a key…");
    press(Key::LeftControl);
    EXPECT_EQ(text(row("Jump") + "/Keyboard/Label"), "Left Ctrl");
    EXPECT_EQ(text(row("Crouch") + "/Keyboard/Label"), "Space");
    EXPECT_EQ(text("Menu UI/Panel/Rebind/Message line/Message"), "Left Ctrl was used by Crouch: swapped");
    EXPECT_TRUE(prefs().hasKey(kBindingOverridesKey)) << "stored at once";

    EXPECT_LT(rise(Key::Space), 0.05f) << "the old key no longer jumps";
    feed(T::KeyDown, {}, Key::Space);
    tw->advance(0.2f, dt());
    EXPECT_TRUE(holvane::InputManager::crouching) << "it crouches now";
    feed(T::KeyUp, {}, Key::Space);
    tw->advance(0.4f, dt());
    EXPECT_GT(rise(Key::LeftControl), 0.4f) << "the new key jumps";

    // Escape while listening leaves the binding alone.
    click(row("Jump") + "/Keyboard");
    press(Key::Escape);
    EXPECT_EQ(text(row("Jump") + "/Keyboard/Label"), "Left Ctrl");
    EXPECT_EQ(text("Menu UI/Panel/Rebind/Message line/Message"), "Canceled");

    click("Menu UI/Panel/Rebind/Message line/Reset controls");
    EXPECT_EQ(text(row("Jump") + "/Keyboard/Label"), "Space");
    EXPECT_EQ(text(row("Crouch") + "/Keyboard/Label"), "Left Ctrl");
    EXPECT_FALSE(prefs().hasKey(kBindingOverridesKey));
    EXPECT_GT(rise(Key::Space), 0.4f) << "after the reset the shipped key jumps again";

    // The menu's "Delete all data" wipes the store: the panel, shown again, and the running
    // actions go back to the shipped keys. (Hiding and showing the panel stands in for the
    // menus' Back and Controls buttons, which this small scene has not.)
    click(row("Jump") + "/Keyboard");
    press(Key::J);
    ASSERT_EQ(text(row("Jump") + "/Keyboard/Label"), "J");
    prefs().deleteAll();
    SceneObject* panel = tw->find("Menu UI/Panel/Rebind");
    panel->setActive(false);
    tw->step(dt());
    panel->setActive(true);
    tw->step(dt());
    EXPECT_EQ(text(row("Jump") + "/Keyboard/Label"), "Space");
    EXPECT_GT(rise(Key::Space), 0.4f);
}

// A gamepad player moves down the list with the d-pad (the list follows), picks a gamepad
// cell with south and binds north; the mouse binds its own left button on the cell it
// clicked. Neither press starts a second listen on the way out.
TEST_P(RebindControls, GamepadAndMouseBindWithoutListeningAgain) {
    make(false);
    auto pad = [&](GamepadButton b) {
        InputEvent e;
        e.type = T::GamepadDown;
        e.gamepadButton = b;
        InputSystem::of(tw->world()).feed(e);
        tw->step(dt());
        e.type = T::GamepadUp;
        InputSystem::of(tw->world()).feed(e);
        tw->step(dt());
    };
    InputEvent added;
    added.type = T::GamepadAdded;
    InputSystem::of(tw->world()).feed(added);
    tw->step(dt());
    auto& ui = UiSystem::of(tw->world());
    auto selectedIs = [&](const std::string& path) { return ui.selected() && ui.selected()->sceneObject().path() == path; };
    for (int i = 0; i < 40 && !selectedIs(row("Jump") + "/Keyboard"); ++i) pad(GamepadButton::DpadDown);
    ASSERT_TRUE(selectedIs(row("Jump") + "/Keyboard"));
    pad(GamepadButton::DpadRight);
    ASSERT_TRUE(selectedIs(row("Jump") + "/Gamepad")) << (ui.selected() ? ui.selected()->sceneObject().path() : "none");
    pad(GamepadButton::South);
    EXPECT_EQ(text(row("Jump") + "/Gamepad/Label"), "Press a button…");
    pad(GamepadButton::North);
    tw->frames(3, dt());
    EXPECT_EQ(text(row("Jump") + "/Gamepad/Label"), "Y / north");
    EXPECT_EQ(text(row("Use") + "/Gamepad/Label"), "A / south");
    EXPECT_EQ(text("Menu UI/Panel/Rebind/Message line/Message"), "Y / north was used by Use: swapped");
    pad(GamepadButton::South);  // submits the cell again: a new listen, on purpose this time
    EXPECT_EQ(text(row("Jump") + "/Gamepad/Label"), "Press a button…");
    pad(GamepadButton::South);
    tw->frames(3, dt());
    EXPECT_EQ(text(row("Jump") + "/Gamepad/Label"), "A / south");

    // Down to the last row: the list scrolls it into sight.
    for (int i = 0; i < 60 && !selectedIs(row("Pause") + "/Gamepad"); ++i) pad(GamepadButton::DpadDown);
    ASSERT_TRUE(selectedIs(row("Pause") + "/Gamepad"));
    ui.layout();
    Rect view = tw->get<ScrollRect>("Menu UI/Panel/Rebind/Bindings")->viewRect();
    Rect last = tw->get<RectTransform>(row("Pause") + "/Gamepad")->rect();
    EXPECT_GE(last.y, view.y - 0.5f);
    EXPECT_LE(last.yMax(), view.yMax() + 0.5f) << "the chosen row is in sight";

    // A row the scrolled list shows.
    click(row("Drop") + "/Keyboard");
    EXPECT_EQ(text(row("Drop") + "/Keyboard/Label"), "Press a key…");
    click(row("Drop") + "/Keyboard");  // the left button, on the cell itself
    tw->frames(3, dt());
    EXPECT_EQ(text(row("Drop") + "/Keyboard/Label"), "Left mouse");
    EXPECT_EQ(text("Menu UI/Panel/Rebind/Message line/Message"), "Left mouse was used by Fire: swapped");
}

TEST_P(RebindControls, BindingsAndTouchLayoutOutliveARestart) {
    make(false);
    prefs().deleteAll();
    // Rebind in the menu, before any level: a copy of the shipped actions is edited and stored.
    click(row("Jump") + "/Keyboard");
    press(Key::K);
    EXPECT_EQ(text(row("Jump") + "/Keyboard/Label"), "K");
    click("Menu UI/Panel/Rebind/Touch layout/Large");
    auto* slider = tw->get<Slider>("Menu UI/Panel/Rebind/Touch layout/Opacity/Slider");
    ASSERT_TRUE(slider);
    UiSystem::of(tw->world()).layout();
    Rect track = slider->handleRect->transform().parent()->sceneObject().getComponent<RectTransform>()->rect();
    // A click at the track's start: the lowest opacity the slider offers.
    feed(T::MouseMove, {track.x, track.center().y});
    feed(T::MouseDown, {track.x, track.center().y});
    tw->step(dt());
    feed(T::MouseUp, {track.x, track.center().y});
    tw->step(dt());
    EXPECT_EQ(text("Menu UI/Panel/Rebind/Touch layout/Opacity/Value"), "20%");

    // The game quits and starts again on the same data folder (kept aside: a test world
    // removes its own).
    std::filesystem::path data = tw->dataDir().string() + "-kept";
    closePreferenceStores();
    std::filesystem::copy(tw->dataDir(), data, std::filesystem::copy_options::recursive);
    tw.reset();
    tw = std::make_unique<player_test::PlayerWorld>();
    ASSERT_TRUE(openPreferenceStores(data));
    prefs().setInt("ShowTouchControls", 1);
    make(true);
    EXPECT_GT(rise(Key::K), 0.4f) << "the stored key jumps in the level";
    EXPECT_LT(rise(Key::Space), 0.05f);
    auto* controls = tw->get<holvane::TouchControls>("PlayerRig/PlayerTouchUI/Controls");
    ASSERT_TRUE(controls && controls->shown());
    EXPECT_FLOAT_EQ(controls->appliedScale(), holvane::TouchControls::sizeScale(2));
    EXPECT_NEAR(tw->get<CanvasGroup>("PlayerRig/PlayerTouchUI/Controls")->alpha, 0.2f, 1e-3f);
    EXPECT_EQ(text("Menu UI/Panel/Rebind/Touch layout/Opacity/Value"), "20%") << "the panel shows what is stored";
    EXPECT_GT(tw->get<Image>("Menu UI/Panel/Rebind/Touch layout/Large")->color.g,
              tw->get<Image>("Menu UI/Panel/Rebind/Touch layout/Medium")->color.g + 0.1f)
        << "the stored size is the one lit";
    tw.reset();  // closes the stores on `data`
    std::filesystem::remove_all(data);
}

// The help lines that name keys name the player's: Use rebound to K in the menu, Level0's
// help says to hold K, in both languages.
TEST_P(RebindControls, HelpLinesNameTheKeyThePlayerChose) {
    make(false);
    prefs().deleteAll();
    // The Use row is below the list's fold: the wheel over the list brings it up.
    UiSystem::of(tw->world()).layout();
    Vector2 over = tw->find(row("Jump"))->getComponent<RectTransform>()->rect().center();
    feed(T::MouseMove, over);
    for (int i = 0; i < 3; ++i) {
        InputEvent wheel;
        wheel.type = T::MouseWheel;
        wheel.position = over;
        wheel.delta = {0, -1};
        InputSystem::of(tw->world()).feed(wheel);
        tw->step(dt());
    }
    tw->advance(0.3f, dt());
    click(row("Use") + "/Keyboard");
    press(Key::K);
    ASSERT_EQ(text(row("Use") + "/Keyboard/Label"), "K");
    ASSERT_TRUE(tw->loadScene("Level0"));
    tw->advance(0.3f, dt());
    auto* help = tw->get<Text>("Player/Lab UI/Help");
    ASSERT_TRUE(help);
    EXPECT_NE(help->shownText().find("terminal hold K (or USE)."), std::string::npos) << help->shownText();
    auto* walk = tw->get<Text>("Player/Lab UI/Walk hint");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->shownText().rfind("W or the left stick", 0), 0u) << "walking was not rebound: " << walk->shownText();
    // A player who reads Chinese starts the level in it.
    struct English {
        ~English() { strings::setLanguage("en"); }
    } leaveInEnglish;
    strings::setLanguage("zh");
    ASSERT_TRUE(tw->loadScene("Level0"));
    tw->advance(0.3f, dt());
    help = tw->get<Text>("Player/Lab UI/Help");
    ASSERT_TRUE(help);
    EXPECT_NE(help->shownText().find("按住 K（"), std::string::npos) << help->shownText();
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RebindControls, ::testing::Values(1 / 30.f, 1 / 60.f, 1 / 120.f),
                         [](const auto& info) { return std::to_string(static_cast<int>(std::lround(1 / info.param))) + "fps"; });

// Every size keeps the on-screen controls apart, on the screen and off the level's own
// texts and buttons, on a 16:9 desktop, full HD and a 20:9 phone; opacity fades them.
TEST(TouchLayoutSizes, ControlsStayApartOnScreenAndOffTheLevelsInterface) {
    struct Screen_ {
        int w, h;
    };
    // The range has the weapon buttons beside the player's (its own signs and read-outs are
    // not kept clear of the controls at any size: only the weapon buttons are checked there).
    for (const char* level : {"Level0", "Level1", "Training"})
        for (Screen_ s : {Screen_{1280, 720}, Screen_{1920, 1080}, Screen_{2400, 1080}})
            for (int size = 0; size < 3; ++size) {
                SCOPED_TRACE(std::string(level) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " size " +
                             std::to_string(size));
                player_test::PlayerWorld tw;
                Screen::setResolution(s.w, s.h, false);
                prefs().setInt("ShowTouchControls", 1);
                prefs().setInt(holvane::TouchControls::kSizeKey, size);
                prefs().setFloat(holvane::TouchControls::kOpacityKey, 0.5f);
                ASSERT_TRUE(tw.loadScene(level));
                tw.advance(0.5f, 0.02f);
                SceneObject* controls = tw.find("PlayerTouchUI/Controls");
                ASSERT_TRUE(controls);
                ASSERT_TRUE(controls->getComponent<holvane::TouchControls>()->shown());
                EXPECT_NEAR(controls->getComponent<CanvasGroup>()->alpha, 0.5f, 1e-4f);
                UiSystem::of(tw.world()).layout();
                std::vector<std::pair<std::string, Rect>> mine;
                for (int i = 0; i < controls->transform().childCount(); ++i) {
                    SceneObject& c = controls->transform().child(i)->sceneObject();
                    if (auto* rt = c.getComponent<RectTransform>(); rt && c.activeInHierarchy()) mine.emplace_back(c.name(), rt->rect());
                }
                ASSERT_GE(mine.size(), 7u);
                for (std::size_t i = 0; i < mine.size(); ++i) {
                    const Rect& r = mine[i].second;
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= s.w && r.y + r.height <= s.h) << mine[i].first << " off screen";
                    for (std::size_t j = i + 1; j < mine.size(); ++j) {
                        Rect o = r.intersect(mine[j].second);
                        EXPECT_FALSE(o.width > 1 && o.height > 1) << mine[i].first << " covers " << mine[j].first;
                    }
                }
                auto check = [&](SceneObject& o) {
                    if (!o.activeInHierarchy() || o.transform().isChildOf(controls->transform().parent()->transform())) return;
                    auto* rt = o.getComponent<RectTransform>();
                    auto* t = o.getComponent<Text>();
                    if (!rt || (t && t->text.empty())) return;
                    if (std::string(level) == "Training" && o.path().find("WeaponTouchUI") == std::string::npos) return;
                    for (auto& [name, m] : mine) {
                        Rect i = m.intersect(rt->rect());
                        EXPECT_FALSE(i.width > 1 && i.height > 1) << name << " covers " << o.path();
                    }
                };
                for (Text* t : tw.world().findObjectsOfType<Text>()) check(t->sceneObject());
                for (Button* b : tw.world().findObjectsOfType<Button>()) check(b->sceneObject());
            }
    Screen::setResolution(1280, 720, false);
}

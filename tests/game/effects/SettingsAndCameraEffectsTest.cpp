/*
 * Builds small scenes from JSON, steps them by hand and checks effect helpers by their visible
 * results: which objects are active, what a camera and an image point at, and how many copies
 * stand in the world. The switch tests go through the preference store, filling it before start-up
 * to load a state and rereading it after a flip to see it saved. Components are fetched from a
 * test world only after its build succeeds. The screen size outlives that world, so the render
 * texture test restores it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/effects/PlayFX.h"
#include "game/effects/PostEffectActivator.h"
#include "game/effects/UIRenderTexture.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;
using kittest::shown;

namespace {
// Both effects start in the opposite state to their default: the retro one inactive, the wireframe
// one active. With no stored keys a pass therefore proves that start-up switched them, not that
// the scene happened to be right already.
const char* kSwitches = R"({"objects": [
    {"name": "Settings", "template": "PostEffectSwitches",
     "set": [{"component": "PostEffectActivat", "objectToToggle": {"ref": "retro"}},
             {"component": "PostEffectActivator", "objectToToggle": {"ref": "wire"}}]},
    {"name": "RetroFx", "id": "retro", "template": "PostEffectRetro", "active": false},
    {"name": "WireFx", "id": "wire", "template": "PostEffectWireframe"}]})";
}  // namespace

TEST(PostEffectSwitches, StoredValuesAndDefaults) {
    struct Case {
        int retroStored, wireStored;  // -1: no key
        bool retroOn, wireOn;
        const char* why;
    };
    const Case cases[] = {
        {-1, -1, true, false, "no keys: ObjectState1 defaults to on, ObjectState to off"},
        {2, 2, false, false, "2 counts as off: only 1 is on"},
        {0, 1, false, true, "stored states"},
    };
    for (const Case& k : cases) {
        test::TestWorld tw;
        // Keys go in before the build and the first step, so that the switches find them when they
        // start. A case value of -1 writes nothing, which leaves the default to act.
        if (k.retroStored >= 0) prefs().setInt("ObjectState1", k.retroStored);
        if (k.wireStored >= 0) prefs().setInt("ObjectState", k.wireStored);
        ASSERT_TRUE(tw.build(kSwitches));
        tw.step();
        SCOPED_TRACE(k.why);
        EXPECT_EQ(shown(tw, "RetroFx"), k.retroOn);
        EXPECT_EQ(shown(tw, "WireFx"), k.wireOn);
        // The toggle has to agree with the effect, or the settings page would show a state that is
        // not the real one.
        EXPECT_EQ(tw.get<Toggle>("Settings/Retro")->isOn, k.retroOn);
        EXPECT_EQ(tw.get<Toggle>("Settings/Wireframe")->isOn, k.wireOn);
    }
}

// No step runs between the flips and the checks, so the effect and the saved value must both
// change inside setIsOn. Each toggle is flipped away from its default, retro from on to off and
// wireframe from off to on.
TEST(PostEffectSwitches, FlippingAToggleSwitchesTheEffectAndSavesAtOnce) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kSwitches));
    tw.step();
    tw.get<Toggle>("Settings/Retro")->setIsOn(false);
    tw.get<Toggle>("Settings/Wireframe")->setIsOn(true);
    EXPECT_FALSE(shown(tw, "RetroFx"));
    EXPECT_TRUE(shown(tw, "WireFx"));
    // Saved, not just written: a second store on the same file sees it.
    PreferenceStore other(prefs().file());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(other.getInt("ObjectState1", -1), 0);
    EXPECT_EQ(other.getInt("ObjectState", -1), 1);
}

TEST(UIRenderTexture, ScreenSizedOrFixedAndRemadeWhenTheScreenChanges) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "UICam", "id": "cam", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
         "children": [{"name": "Screen", "id": "img", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]},
        {"name": "ScreenSized", "components": [{"type": "UIRenderTexture", "UICamera": {"ref": "cam"}, "UIImage": {"ref": "img"}}]},
        {"name": "Fixed", "components": [{"type": "UIRenderTexture", "UICamera": {"ref": "cam"}, "UIImage": {"ref": "img"},
                                          "useScreenSize": false}]},
        {"name": "Idle", "components": [{"type": "UIRenderTexture"}]}]})"));
    auto* fixed = tw.get<UIRenderTexture>("Fixed");
    auto* screen = tw.get<UIRenderTexture>("ScreenSized");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(fixed, nullptr);
    // The screen is process-wide: put it back for the tests that follow.
    struct Restore {
        int w = Screen::width(), h = Screen::height();
        bool full = Screen::fullScreen();
        ~Restore() { Screen::setResolution(w, h, full); }
    } restore;
    // Both components name the same camera and image. One is switched off so that the targets
    // checked below can only come from the other.
    fixed->setEnabled(false);
    Screen::setResolution(800, 600, false);
    tw.step();
    ASSERT_TRUE(screen->newTexture);
    // The size is compared with what Screen reports, not with 800 and 600, so the check holds
    // whatever size the screen really takes.
    EXPECT_EQ(screen->newTexture->width(), Screen::width());
    EXPECT_EQ(screen->newTexture->height(), Screen::height());
    EXPECT_TRUE(screen->newTexture->isRenderTarget);
    EXPECT_EQ(tw.get<Camera>("UICam")->targetTexture, screen->newTexture);
    EXPECT_EQ(tw.get<RawImage>("Canvas/Screen")->texture, screen->newTexture);
    auto first = screen->newTexture;
    // The version is copied as a number because the texture object itself is kept: after the next
    // step, first and newTexture are the same object with a higher version.
    std::uint64_t version = first->version;
    tw.step();
    EXPECT_EQ(screen->newTexture, first) << "same size: kept";
    EXPECT_GT(first->version, version) << "released every frame, so it is drawn from scratch";
    Screen::setResolution(640, 480, false);
    tw.step();
    EXPECT_NE(screen->newTexture, first);
    EXPECT_EQ(screen->width, static_cast<float>(Screen::width()));

    // The roles swap: with useScreenSize off the texture is 1920 by 1080, although the screen was
    // just set to 640 by 480.
    screen->setEnabled(false);
    fixed->setEnabled(true);
    tw.step();
    ASSERT_TRUE(fixed->newTexture);
    EXPECT_EQ(fixed->newTexture->width(), 1920);
    EXPECT_EQ(fixed->newTexture->height(), 1080);
    // Without a camera and an image no texture is made, even after several frames.
    EXPECT_FALSE(tw.get<UIRenderTexture>("Idle")->newTexture);
}

TEST(PlayFX, EachClickSpawnsOneCopyTwoTenthsLater) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Valve", "position": [0, 0, 4], "components": [{"type": "BoxCollider"},
            {"type": "PlayFX", "effectToPlay": "FxSteam", "effectPos": [1, 2, 3]}]}]})"));
    UiSystem::of(tw.world());
    auto& input = InputSystem::of(tw.world());
    Vector2 centre{Screen::width() / 2.f, Screen::height() / 2.f};
    // Move, press and release are all fed before one step, so a whole click lands in a single
    // frame of 0.05 s. The move comes first to put the pointer on the valve, which lies straight
    // ahead at the screen centre.
    auto click = [&] {
        InputEvent e;
        e.position = centre;
        e.type = InputEvent::Type::MouseMove;
        input.feed(e);
        e.type = InputEvent::Type::MouseDown;
        input.feed(e);
        e.type = InputEvent::Type::MouseUp;
        input.feed(e);
        tw.step(0.05f);
    };
    auto copies = [&] {
        int n = 0;
        // Copies already marked for destruction are still in the list and must not count.
        for (auto& o : tw.world().objects())
            if (o->name() == "FxSteam" && !o->destroyRequested()) ++n;
        return n;
    };
    tw.step(0.05f);
    click();
    click();  // 0.05 s later
    EXPECT_EQ(copies(), 0);
    // Counting from the first click's frame, the second click's frame is at 0.05 s and these two
    // end at 0.15 s. The next steps reach 0.20 s, when the first copy is due, and 0.25 s, when the
    // second is, so a later click does not restart or swallow an earlier one.
    tw.frames(2, 0.05f);
    EXPECT_EQ(copies(), 0) << "0.15 s after the first click";
    tw.step(0.05f);
    EXPECT_EQ(copies(), 1);
    tw.step(0.05f);
    EXPECT_EQ(copies(), 2);
    SceneObject* fx = kittest::any(tw, "FxSteam");
    // The copy stands at effectPos, not at the valve's own position of (0, 0, 4).
    EXPECT_EQ(fx->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(fx->transform().rotation() == Quaternion::identity());
}

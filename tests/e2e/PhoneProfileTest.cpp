// The phone build played on desktop: its start-up (an OpenGL ES context, the touch interface
// shown, nothing of it under the camera cut-out) and its lifecycle, driven through SDL's own
// events under the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/PhoneProfile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/core/Asset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"
#include "game/player/TouchControls.h"
#include "game/shell/PauseMenu.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Each test runs a level of the game as the phone build, with a test world and an offscreen
// display opened side by side. Input and lifecycle changes are queued as SDL events, so nothing
// happens until frames() pumps them through the display into the world's input system and steps
// the game. The tests then read the result from the world, the log, the preferences and the static
// game state. Because that static state outlives a world, start() sets it before loading and
// TearDown() puts it back.
struct Phone : ::testing::Test {
    std::unique_ptr<test::TestWorld> tw;
    std::unique_ptr<Display> display;

    // The world has to exist before the input is configured, and the display before
    // phone::enable(). Pass draw as true only when the test needs a renderer; the other tests run
    // the level without one. The closing 20 frames give the level 0.4 s of game steps to settle
    // before anything is checked.
    void start(const char* level, bool draw) {
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
        holvane::PlayerStats::Controllable = true;
        holvane::TouchControls::touchInUse = false;
        tw = std::make_unique<test::TestWorld>();
        DisplayOptions o = phone::displayOptions();
        o.offscreen = true;
        o.icon.clear();
        std::string error;
        display = openDisplay(o, error);
        ASSERT_TRUE(display) << error;
        phone::enable();  // with the display open: the screen goes back to what it was when it closes
        phone::configureInput(InputSystem::of(tw->world()));
        if (draw) Renderer::of(tw->world());
        ASSERT_TRUE(tw->loadScene(level));
        frames(20);
    }
    // Also called by hand between levels, after which the test framework calls it once more, so it
    // has to work with the world and display already gone: hence the check on tw, while resetting
    // an empty pointer does nothing.
    void TearDown() override {
        if (tw) tw->world().removeSystem<Renderer>();  // its GL objects go before the context
        display.reset();
        tw.reset();
        Application::setPhoneProfile(false);
        PauseMenu::isPaused = false;
        holvane::InputManager::resetClassValues();
        Time::setTimeScale(1);
    }
    // Events are pumped before the step, so whatever a test pushed is seen by the very next frame.
    // At 0.02 s a step, 50 frames make one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            display->pumpEvents([&](const InputEvent& e) { InputSystem::of(tw->world()).feed(e); });
            tw->step(0.02f);
            display->present();
        }
    }
    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // The position is cut to whole pixels, so aim well inside a widget, such as at its centre, and
    // not at its edge.
    static void mouseButton(bool down, Vector2 at) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
    static void backKey(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
};

TEST_F(Phone, StartsOnEsWithTheTouchInterfaceShownAndClearOfTheCutOut) {
    for (const char* level : {"Level0", "Level1"}) {
        SCOPED_TRACE(level);
        // Only the Level0 pass has a renderer; the Level1 pass checks start-up and layout alone.
        start(level, std::string(level) == "Level0");
        EXPECT_TRUE(display->gles());
        EXPECT_TRUE(tw->log().contains("display: OpenGL ES context, OpenGL ES"));
        EXPECT_TRUE(tw->log().contains("2400 x 1080, safe area inset 108 0 0 0"));
        EXPECT_EQ(Screen::width(), 2400);
        // The settings' resolution never shrinks a phone's surface.
        Screen::setResolution(1280, 720, false);
        EXPECT_EQ(Screen::width(), 2400);
        EXPECT_EQ(Screen::resolutions(), (std::vector<Resolution>{{2400, 1080, 60}}));
        EXPECT_FALSE(Mouse::current()) << "touch only";
        // Shown with no touch yet and no setting asking for it.
        auto* controls = tw->get<holvane::TouchControls>("PlayerTouchUI/Controls");
        ASSERT_TRUE(controls);
        EXPECT_TRUE(controls->shown());

        // With the 108 pixel inset logged above, a graphic passes from x = 107.5 on; the half
        // pixel allows for rounding in the layout.
        const float cut = static_cast<float>(Screen::safeInsets().left);
        ASSERT_GT(cut, 0);
        int checked = 0;
        for (Graphic* g : tw->world().findObjectsOfType<Graphic>()) {
            SceneObject& o = g->sceneObject();
            // Hidden or disabled graphics, and those under no root canvas, can't reach the cut-out
            // on screen, so they don't count.
            if (!o.activeInHierarchy() || !g->enabled() || !ui::layout::rootCanvas(o)) continue;
            auto* rt = o.getComponent<RectTransform>();
            if (!rt) continue;
            Rect r = rt->rect();
            if (r.width <= 0 || r.height <= 0 || r.xMax() <= 0) continue;  // nothing on screen
            EXPECT_GE(r.x, cut - 0.5f) << o.path() << " reaches into the cut-out";
            ++checked;
        }
        // Guards against an empty pass: if the filters above skipped nearly everything, the loop
        // would have proved nothing.
        EXPECT_GT(checked, 10);
        // Closes this level's display and world before the next start() opens new ones.
        TearDown();
    }
}

TEST_F(Phone, TheMouseIsOneFingerOnTheTouchControls) {
    start("Level0", false);
    auto* crouch = tw->get<RectTransform>("PlayerTouchUI/Controls/Crouch");
    ASSERT_TRUE(crouch);
    Vector2 at = crouch->rect().center();
    mouseButton(true, at);
    frames(3);
    // Must hold before touch 0 is read on the next line, so the test stops here if no finger
    // arrived.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::touch(0).fromMouse) << "a finger, not the desktop's stand-in";
    EXPECT_TRUE(holvane::InputManager::crouching);
    mouseButton(false, at);
    frames(3);
    EXPECT_FALSE(holvane::InputManager::crouching);
}

TEST_F(Phone, BackgroundCommitsAndPausesForegroundResumesUnderThePauseMenu) {
    start("Level0", false);
    ASSERT_FALSE(PauseMenu::isPaused);
    // Changed and not yet committed: a second reader of the file does not see them.
    prefs().setFloat("masterVolume", 0.25f);
    prefs().setString("CurrentScene", "Level0");
    // Opens a new store on the same file at each call, so it shows what has been written to disk
    // and not the values held in memory by prefs().
    auto onDisk = [&] { return std::make_unique<PreferenceStore>(prefs().file()); };
    EXPECT_FALSE(onDisk()->hasKey("masterVolume"));

    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    // Both events are handled in this single frame, so the commit and the pause must be complete
    // by its end; work put off to a later frame would fail the checks below.
    frames(1);
    EXPECT_TRUE(Application::inBackground());
    EXPECT_TRUE(tw->log().contains("in the background; settings and progress committed"));
    {
        auto disk = onDisk();
        EXPECT_FLOAT_EQ(disk->getFloat("masterVolume"), 0.25f);
        EXPECT_EQ(disk->getString("CurrentScene"), "Level0");
    }
    EXPECT_TRUE(PauseMenu::isPaused);
    frames(5);
    EXPECT_EQ(Time::timeScale(), 0.f);

    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    frames(50);
    EXPECT_FALSE(Application::inBackground());
    EXPECT_TRUE(PauseMenu::isPaused) << "back under the pause menu";
    EXPECT_EQ(Time::timeScale(), 0.f);
    ASSERT_TRUE(PauseMenu::Instance && PauseMenu::Instance->menu);
    EXPECT_TRUE(PauseMenu::Instance->menu->sceneObject().activeInHierarchy());
    // Its backdrop covers the cut-out strip too: the level never shows beside a menu.
    UiSystem::of(tw->world()).layout();
    // x = 20 lies within the 108 pixel strip and y = 540 is half the screen's height. The graphic
    // hit there has its own left edge at 107.5 or more, so it catches touches beyond its
    // rectangle.
    Graphic* strip = UiSystem::of(tw->world()).raycast({20, 540});
    ASSERT_TRUE(strip);
    EXPECT_GE(strip->getComponent<RectTransform>()->rect().x, 107.5f) << "laid out in the safe area all the same";

    // The back key is Escape: it leaves the pause menu once its advertisement is gone.
    frames(300);
    backKey(true);
    // A frame between press and release lets the game see the key held down before it goes up.
    frames(1);
    backKey(false);
    frames(5);
    EXPECT_FALSE(PauseMenu::isPaused);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Phone, LowMemoryDropsWhatCanBeLoadedAgain) {
    start("Level0", false);
    // Held across the memory warning on purpose: while this copy lives, a newly loaded texture
    // can't take its address, so the comparison below really tells two objects apart.
    auto held = assets::load<Texture>("textures/icon.png");
    ASSERT_TRUE(held);
    {
        auto t = assets::load<Texture>("textures/icon.png");
        ASSERT_EQ(t, held) << "loaded once, shared";
    }
    push(SDL_APP_LOWMEMORY);
    frames(2);
    EXPECT_TRUE(tw->log().contains("low memory; cached assets and navigation bakes dropped"));
    // Loaded afresh on the next use; whoever held the old copy keeps it.
    auto again = assets::load<Texture>("textures/icon.png");
    ASSERT_TRUE(again);
    EXPECT_NE(again, held);
    EXPECT_GT(held->width(), 0);
    // The level plays on.
    EXPECT_TRUE(tw->find("PlayerTouchUI/Controls"));
    EXPECT_FALSE(PauseMenu::isPaused);
}

}  // namespace

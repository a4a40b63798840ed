#pragma once
// Shared set-up for the player tests: class-wide values back to a fresh run, and small
// helpers to feed input and read the movement state.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Application.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"
#include "game/player/TouchControls.h"
#include "tests/support/TestWorld.h"

namespace player_test {

inline void resetPlayerStatics() {
    holvane::InputManager::resetClassValues();
    holvane::UIEvents::clearAll();
    holvane::PlayerStats::Controllable = true;
    holvane::TouchControls::touchInUse = false;
}

// A test world whose class-wide player values start fresh (and are left fresh).
class PlayerWorld : public engine::test::TestWorld {
public:
    // The touch layout is placed for a 1280 x 720 screen; other tests may have resized it.
    PlayerWorld() {
        resetPlayerStatics();
        engine::Screen::setResolution(1280, 720, false);
    }
    ~PlayerWorld() { resetPlayerStatics(); }

    void key(engine::Key k, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = k;
        engine::InputSystem::of(world()).feed(e);
    }
    void tap(engine::Key k) {
        key(k, true);
        key(k, false);
    }
};

}  // namespace player_test

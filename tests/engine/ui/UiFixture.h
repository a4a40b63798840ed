/*
 * Feeds made-up mouse, finger and key events to the input system of a fresh world for each test.
 * The plain helpers only feed an event and leave the stepping to the test, so several events can
 * share a frame; click and tap also step the world. The screen size and the virtual input are
 * global state, so the constructor sets them and the destructor puts the size back and resets the
 * input for the next test.
 */
#pragma once
// A test world with an 800 x 600 screen and helpers that feed the mouse and fingers.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

struct UiFixture : ::testing::Test {
    TestWorld tw;
    // Bound to the world of tw, so tw must stay declared above it.
    InputSystem& in = InputSystem::of(tw.world());
    // Read before the constructor body runs, so these hold the size from before setScreen.
    int savedW = platform::screenState().width, savedH = platform::screenState().height;

    UiFixture() {
        setScreen(800, 600);
        VirtualInput::reset();
    }
    ~UiFixture() override {
        platform::screenState().width = savedW;
        platform::screenState().height = savedH;
        VirtualInput::reset();
    }
    static void setScreen(int w, int h) {
        platform::screenState().width = w;
        platform::screenState().height = h;
    }
    UiSystem& ui() { return UiSystem::of(tw.world()); }

    void moveTo(Vector2 p) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.position = p;
        in.feed(e);
    }
    void button(bool down, Vector2 p) {
        // The pointer moves first, so a press lands on the widget under p and not where the mouse
        // last was.
        moveTo(p);
        InputEvent e;
        e.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        e.position = p;
        in.feed(e);
    }
    void click(Vector2 p) {
        button(true, p);
        // Press and release fall in separate frames.
        tw.step();
        button(false, p);
        tw.step();
    }
    void finger(InputEvent::Type t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.finger = id;
        e.position = p;
        in.feed(e);
    }
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        in.feed(e);
    }
    void tap(Key k) {
        in.tapKey(k);
        tw.step();
        tw.step();
    }
};

inline void expectRect(const Rect& r, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(r.x, want.x, tol);
    EXPECT_NEAR(r.y, want.y, tol);
    EXPECT_NEAR(r.width, want.width, tol);
    EXPECT_NEAR(r.height, want.height, tol);
}

}  // namespace engine::test

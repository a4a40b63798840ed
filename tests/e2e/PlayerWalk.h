#pragma once
// Walks the real player through a shipped level the way a person on a phone would: W held
// to walk, a finger dragged on the slide pad to turn. Shared by the level play tests.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/support/TestWorld.h"

namespace e2e {

constexpr float kDt = 0.02f;
inline const engine::Vector2 kPad(900, 300);  // the slide pad: the right half of the screen, above the buttons

class PlayerWalk : public ::testing::Test {
protected:
    engine::test::TestWorld tw;
    engine::Transform* body = nullptr;
    engine::Transform* holder = nullptr;
    float fingerX = kPad.x;
    bool fingerDown = false;
    float fingerHeld = 0;  // seconds the steering finger has been down
    float dt = kDt;        // the frame time the walk plays at

    // Loads the level from a clean store and lets the player settle on the floor.
    void startIn(const char* level) {
        using namespace engine;
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
        holvane::PlayerStats::Controllable = true;
        Screen::setResolution(1280, 720, false);
        prefs().deleteAll();
        ASSERT_TRUE(tw.loadScene(level));
        SceneObject* p = tw.world().findWithTag("Player");
        ASSERT_TRUE(p);
        body = &p->transform();
        auto* move = p->getComponent<holvane::PlayerMovement>();
        ASSERT_TRUE(move && move->playerCam);
        holder = move->playerCam.get();
        tw.advance(0.3f, dt);
    }
    void TearDown() override {
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
    }

    std::string scene() { return tw.world().activeScene().name; }
    bool shown(const char* path) { return tw.find(path) != nullptr; }

    void feed(engine::InputEvent::Type type, engine::Vector2 at = {}, engine::Key k = engine::Key::None, int finger = 0) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        e.key = k;
        e.finger = finger;
        engine::InputSystem::of(tw.world()).feed(e);
    }
    void key(engine::Key k, bool down) {
        feed(down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp, {}, k);
    }

    float yaw() const { return holder->localEulerAngles().y; }
    engine::Vector2 flat() const { return {body->position().x, body->position().z}; }

    // One frame of turning towards `target` degrees with the finger on the slide pad; the
    // finger is lifted and put down again near the middle when it nears the pad's edge.
    // True once the view is within `tolerance`.
    bool steer(float target, float tolerance) {
        using engine::InputEvent;
        float off = engine::mathf::deltaAngle(yaw(), target);
        if (std::fabs(off) <= tolerance) {
            tw.step(dt);
            return true;
        }
        if (!fingerDown || fingerX < 700 || fingerX > 1230) {
            if (fingerDown) feed(InputEvent::Type::TouchUp, {fingerX, kPad.y}, engine::Key::None, 2);
            fingerX = kPad.x;
            feed(InputEvent::Type::TouchDown, {fingerX, kPad.y}, engine::Key::None, 2);
            fingerDown = true;
            fingerHeld = 0;
            tw.step(dt);
            fingerHeld += dt;
        }
        fingerX += engine::mathf::clamp(off * 0.8f, -12.f, 12.f);
        feed(InputEvent::Type::TouchMove, {fingerX, kPad.y}, engine::Key::None, 2);
        tw.step(dt);
        fingerHeld += dt;
        return false;
    }
    // A finger that only nudged the view rests a moment before it lifts, as a careful turn
    // does: a quick touch and lift on the pad is a tap on what lies under it.
    void lift() {
        if (fingerDown) {
            for (; fingerHeld < 0.4f; fingerHeld += dt) tw.step(dt);
            feed(engine::InputEvent::Type::TouchUp, {fingerX, kPad.y}, engine::Key::None, 2);
        }
        fingerDown = false;
        tw.step(dt);
    }
    // Turns on the spot until the view faces `target` degrees.
    bool face(float target, float seconds = 4) {
        for (float t = 0; t < seconds; t += dt)
            if (steer(target, 1.5f)) {
                lift();
                return true;
            }
        lift();
        return false;
    }
    // The view's heading towards (x, z) on the floor plan, in degrees.
    float bearing(float x, float z) const {
        engine::Vector2 d = engine::Vector2(x, z) - flat();
        return std::atan2(d.x, d.y) * engine::mathf::Rad2Deg;
    }
    // Walks to (x, z): faces it, then holds W while keeping it ahead.
    bool walkTo(float x, float z, float seconds = 15) {
        if (!face(bearing(x, z))) return false;
        key(engine::Key::W, true);
        bool reached = false;
        for (float t = 0; t < seconds && !reached; t += dt) {
            if ((engine::Vector2(x, z) - flat()).magnitude() < 0.5f) reached = true;
            else steer(bearing(x, z), 3);
        }
        key(engine::Key::W, false);
        lift();
        tw.advance(0.3f, dt);  // come to rest
        return reached;
    }
    bool route(std::initializer_list<engine::Vector2> points) {
        for (engine::Vector2 p : points)
            if (!walkTo(p.x, p.y)) {
                ADD_FAILURE() << "did not reach (" << p.x << ", " << p.y << "); stopped at (" << flat().x << ", "
                              << flat().y << ")";
                return false;
            }
        return true;
    }
};

}  // namespace e2e

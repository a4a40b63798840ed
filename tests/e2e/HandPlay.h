#pragma once
// Plays the power room by input: the kit player walks in and becomes the hand-cursor body,
// which carries the crate off the pallet and plugs the three cables into their sockets by
// looking and pressing, until the bank comes on and the kit player is back. W, mouse motion
// and clicks; or the body's on-screen stick, a dragged finger and taps; or a gamepad's
// sticks and right trigger. Shared by the room's own test and the Level0 plays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "game/handling/CablePuzzle.h"
#include "game/handling/Connector.h"
#include "game/handling/HandPlayerSwap.h"
#include "game/handling/PlayerController.h"
#include "game/handling/PlayerInteractions.h"
#include "game/player/PlayerMovement.h"
#include "tests/support/TestWorld.h"

namespace e2e {

using namespace engine;

class HandPlay {
public:
    HandPlay(engine::test::TestWorld& world, float frame, engine::Vector3 roomOrigin = {})
        : tw(world), kDt(frame), origin(roomOrigin) {}

    engine::test::TestWorld& tw;
    const float kDt;
    engine::Vector3 origin;  // the room's south gap, where power_room() was placed
    engine::SceneObject* hand = nullptr;
    PlayerController* pc = nullptr;
    PlayerInteractions* pi = nullptr;

    engine::SceneObject* any(const std::string& path) {
        for (auto& o : tw.world().objects())
            if (!o->destroyRequested() && o->path() == path) return o.get();
        return nullptr;
    }
    template <class T> T* comp(const std::string& path) {
        engine::SceneObject* o = any(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    void feed(engine::InputEvent e) { engine::InputSystem::of(tw.world()).feed(e); }
    void key(engine::Key k, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = k;
        feed(e);
    }
    // Takes hold of the hand body once the swap has made it.
    void attachHand(HandPlayerSwap& swap) {
        hand = swap.handPlayer.get();
        pc = hand->getComponent<PlayerController>();
        pi = hand->getComponent<PlayerInteractions>();
    }
    // On touch: finger 1 on the body's stick walks, finger 2 dragged on the right half looks,
    // finger 3 taps. Otherwise W, mouse motion and clicks.
    bool touch = false, pad = false;
    bool lookDown = false, walking = false;
    void axis(GamepadAxis a, float v) {
        InputEvent e;
        e.type = InputEvent::Type::GamepadAxisMoved;
        e.gamepadAxis = a;
        e.value = v;
        feed(e);
    }
    // The right stick held for a frame so that the view turns by `d` pointer pixels' worth
    // (0.8 degrees each); the stick's dead zone is taken out of what is sent.
    void stickLook(Vector2 d) {
        Vector2 deg = d * 0.8f;
        Vector2 v = deg * (1 / (pc->gamepadLookSpeed * kDt));
        float m = v.magnitude();
        if (m < 1e-4f) {
            axis(GamepadAxis::RightX, 0);
            axis(GamepadAxis::RightY, 0);
            return;
        }
        if (m > 1) v = v * (1 / m), m = 1;
        float raw = 0.125f + m * 0.8f;
        axis(GamepadAxis::RightX, v.x / m * raw);
        axis(GamepadAxis::RightY, v.y / m * raw);  // the device reports y down
    }
    Vector2 lookAt_{900, 300};
    void finger(InputEvent::Type type, int id, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.finger = id;
        e.position = at;
        feed(e);
    }
    void look(Vector2 d) {
        if (pad) {
            stickLook(d);
            return;
        }
        if (!touch) {
            InputEvent e;
            e.type = InputEvent::Type::MouseMove;
            e.delta = d;
            feed(e);
            return;
        }
        if (lookDown && (lookAt_.x < 700 || lookAt_.x > 1230 || lookAt_.y < 80 || lookAt_.y > 420)) {
            finger(InputEvent::Type::TouchUp, 2, lookAt_);
            lookDown = false;
            tw.step(kDt);
        }
        if (!lookDown) {
            lookAt_ = {960, 250};
            finger(InputEvent::Type::TouchDown, 2, lookAt_);
            lookDown = true;
            tw.step(kDt);
        }
        lookAt_ += d;
        finger(InputEvent::Type::TouchMove, 2, lookAt_);
    }
    void walk(bool on) {
        if (pad && pc) {
            axis(GamepadAxis::LeftY, on ? -1.f : 0.f);
            return;
        }
        if (!touch) {
            key(Key::W, on);
            return;
        }
        if (on == walking) return;
        walking = on;
        if (on) {
            finger(InputEvent::Type::TouchDown, 1, {170, 550});
            tw.step(kDt);
            finger(InputEvent::Type::TouchMove, 1, {170, 440});
        } else {
            finger(InputEvent::Type::TouchUp, 1, {170, 440});
        }
    }
    void click() {
        if (pad) {
            stickLook({});
            axis(GamepadAxis::RightTrigger, 1);
            tw.step(kDt);
            axis(GamepadAxis::RightTrigger, 0);
            tw.step(kDt);
            return;
        }
        if (touch) {
            if (lookDown) {
                finger(InputEvent::Type::TouchUp, 2, lookAt_);
                lookDown = false;
                tw.step(kDt);
            }
            finger(InputEvent::Type::TouchDown, 3, {640, 260});
            tw.step(kDt);
            finger(InputEvent::Type::TouchUp, 3, {640, 260});
            tw.step(kDt);
            tw.step(kDt);
            return;
        }
        InputEvent e;
        e.type = InputEvent::Type::MouseDown;
        feed(e);
        tw.step(kDt);
        e.type = InputEvent::Type::MouseUp;
        feed(e);
        tw.step(kDt);
    }
    Vector3 eye() const { return pc->playerCamera->transform().position(); }
    // Turns the view onto a point by mouse motion, a few pixels a frame.
    bool lookAt(Vector3 p, float seconds = 4, float maxPixels = 12) {
        maxPixels *= kDt / 0.02f;  // the same turning speed at any frame rate
        for (float t = 0; t < seconds; t += kDt) {
            Vector3 d = p - eye();
            float yaw = std::atan2(d.x, d.z) * mathf::Rad2Deg;
            float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * mathf::Rad2Deg;
            float dy = mathf::deltaAngle(pc->yaw, yaw), dp = pitch - pc->pitch;
            if (std::fabs(dy) < 0.6f && std::fabs(dp) < 0.6f) {
                if (pad) stickLook({});
                return true;
            }
            // Pointer motion to degrees: the axis' 0.1 per pixel times the sensitivity.
            float k = 0.1f * pc->mouseSensitivity;
            Vector2 px(mathf::clamp(dy / k, -maxPixels, maxPixels), mathf::clamp(dp / k, -maxPixels, maxPixels));
            look(px);
            tw.step(kDt);
        }
        return false;
    }
    Vector2 flat() const { return {hand->transform().position().x, hand->transform().position().z}; }
    // Faces (x, z) of the room's plan at eye height and walks until there.
    bool walkTo(float x, float z, float seconds = 10) {
        for (float t = 0; t < seconds; t += kDt) {
            Vector2 d = at(x, z) - flat();
            if (d.magnitude() < 0.4f) {
                walk(false);
                tw.advance(0.3f, kDt);
                return true;
            }
            lookAt(Vector3(origin.x + x, eye().y, origin.z + z), 0.001f, 20);
            // Turn on the spot first, then walk while keeping it ahead.
            float off = mathf::deltaAngle(pc->yaw, std::atan2(d.x, d.y) * mathf::Rad2Deg);
            walk(std::fabs(off) < 30);
            tw.step(kDt);
        }
        walk(false);
        return false;
    }
    // A point of the room's own plan (x, z from its south gap) on the world's floor plan.
    engine::Vector2 at(float x, float z) const { return {origin.x + x, origin.z + z}; }
    void playPuzzle();
};

inline void HandPlay::playPuzzle() {
    SceneObject* kit = any("Player");
    ASSERT_TRUE(kit);
    auto* swap = comp<HandPlayerSwap>("Power room/Hand swap");
    ASSERT_TRUE(swap);
    // Walk in: the kit player goes, the hand body comes where it stood. (The kit's own stick
    // stands where the body's does.)
    walk(true);
    for (float t = 0; t < 6 && !swap->handActive(); t += kDt) tw.step(kDt);
    walk(false);
    ASSERT_TRUE(swap->handActive()) << "the kit player never reached the entrance";
    attachHand(*swap);
    EXPECT_FALSE(kit->activeSelf());
    tw.advance(1.2f, kDt);  // the fade blocks the screen's widgets until it clears

    // The crate off the pallet, set down out of the way.
    ASSERT_TRUE(walkTo(1.6f, 4.5f));
    SceneObject* crate = any("Power room/Crate");
    ASSERT_TRUE(crate);
    ASSERT_TRUE(lookAt(crate->transform().position()));
    tw.step(kDt);
    click();
    ASSERT_EQ(pi->HeldObject.get(), crate->getComponent<Liftable>()) << "selected: " << (pi->SelectedObject() ? pi->SelectedObject()->sceneObject().path() : "nothing");
    // Carried south, out of the cables' way, and set down.
    ASSERT_TRUE(walkTo(1.6f, 2.6f));
    ASSERT_TRUE(pi->HeldObject) << "carried across the room";
    ASSERT_TRUE(lookAt(eye() + Vector3(0, -0.4f, -1)));
    tw.advance(0.6f, kDt);
    click();
    EXPECT_FALSE(pi->HeldObject);
    tw.advance(1.0f, kDt);
    // Set down off the pallet, away from the sockets.
    EXPECT_LT(crate->transform().position().z - origin.z, 2.5f);
    EXPECT_LT(crate->transform().position().y, 0.4f);

    struct Job { const char* colour; const char* socket; };
    for (Job j : {Job{"Red", "Breaker socket red"}, Job{"Green", "Breaker socket green"}, Job{"Blue", "Breaker socket blue"}}) {
        std::string cable = std::string("Power room/") + j.colour + " cable";
        SceneObject* plug = any(cable + "/End plug");
        ASSERT_TRUE(plug) << cable;
        Vector3 p = plug->transform().position();
        ASSERT_TRUE(walkTo(p.x - origin.x + 1.0f, p.z - origin.z)) << j.colour;
        ASSERT_TRUE(lookAt(plug->transform().position())) << j.colour;
        tw.step(kDt);
        click();
        ASSERT_TRUE(pi->HeldObject) << j.colour << ": selected " << (pi->SelectedObject() ? pi->SelectedObject()->sceneObject().path() : "nothing");
        SceneObject* socket = any(std::string("Power room/") + j.socket);
        Vector3 s = socket->transform().position();
        ASSERT_TRUE(walkTo(2.2f, s.z - origin.z)) << j.colour;
        ASSERT_TRUE(lookAt(s)) << j.colour;
        tw.advance(0.3f, kDt);
        EXPECT_TRUE(pi->HeldObject) << j.colour << " still carried";
        EXPECT_EQ(pi->SelectedObject(), socket->getComponent<Interactable>()) << j.colour << ": looking at " << (pi->SelectedObject() ? pi->SelectedObject()->sceneObject().path() : "nothing");
        click();
        tw.advance(0.5f, kDt);
        auto* c = socket->getComponent<Connector>();
        EXPECT_TRUE(c->IsConnectedRight()) << j.colour;
    }
    tw.advance(3.5f, kDt);
    auto* board = comp<CablePuzzle>("Power room/Power board");
    EXPECT_TRUE(board->solved);
    auto* lamp = comp<Light>("Power room/Bank lamp 0/Light");
    ASSERT_TRUE(lamp);
    EXPECT_NEAR(lamp->intensity, 1.3f, 0.01f);
    EXPECT_TRUE(kit->activeSelf()) << "the kit player is back";
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(comp<Animator>("Power room/North door")->currentStateName(), "Opening") << "the way on is open";
}

}  // namespace e2e

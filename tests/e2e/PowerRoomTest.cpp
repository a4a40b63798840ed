// The power room played by input alone: the kit player walks in and becomes the hand-cursor
// body, carries the crate off the pallet, plugs the three cables into their sockets by
// looking and pressing, and the lamps come on, the north door opens and the kit player is
// back. Played with W, mouse motion and clicks; with the on-screen stick, a dragged finger
// and taps; and with a gamepad's sticks and right trigger.
#include <gtest/gtest.h>

#include <cmath>


#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/anim/Animator.h"
#include "game/handling/CablePuzzle.h"
#include "game/handling/Connector.h"
#include "game/handling/HandPlayerSwap.h"
#include "game/handling/PlayerController.h"
#include "game/handling/PlayerInteractions.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class PowerRoom : public ::testing::TestWithParam<float> {
protected:
    test::TestWorld tw;
    const float kDt = GetParam();
    SceneObject* hand = nullptr;
    PlayerController* pc = nullptr;
    PlayerInteractions* pi = nullptr;

    void SetUp() override {
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
        holvane::PlayerStats::Controllable = true;
        Screen::setResolution(1280, 720, false);
        ASSERT_TRUE(tw.loadScene("PowerRoomTest"));
        tw.advance(0.3f, kDt);
    }
    void TearDown() override {
        holvane::InputManager::resetClassValues();
        holvane::UIEvents::clearAll();
    }
    SceneObject* any(const std::string& path) {
        for (auto& o : tw.world().objects())
            if (!o->destroyRequested() && o->path() == path) return o.get();
        return nullptr;
    }
    template <class T> T* comp(const std::string& path) {
        SceneObject* o = any(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    void feed(InputEvent e) { InputSystem::of(tw.world()).feed(e); }
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        feed(e);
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
    void playPuzzle();
    Vector2 flat() const { return {hand->transform().position().x, hand->transform().position().z}; }
    // Faces (x, z) at eye height and walks until there.
    bool walkTo(float x, float z, float seconds = 10) {
        for (float t = 0; t < seconds; t += kDt) {
            Vector2 d = Vector2(x, z) - flat();
            if (d.magnitude() < 0.4f) {
                walk(false);
                tw.advance(0.3f, kDt);
                return true;
            }
            lookAt(Vector3(x, eye().y, z), 0.001f, 20);
            // Turn on the spot first, then walk while keeping it ahead.
            float off = mathf::deltaAngle(pc->yaw, std::atan2(d.x, d.y) * mathf::Rad2Deg);
            walk(std::fabs(off) < 30);
            tw.step(kDt);
        }
        walk(false);
        return false;
    }
};

void PowerRoom::playPuzzle() {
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
    hand = swap->handPlayer.get();
    pc = hand->getComponent<PlayerController>();
    pi = hand->getComponent<PlayerInteractions>();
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
    EXPECT_LT(crate->transform().position().z, 2.5f);
    EXPECT_LT(crate->transform().position().y, 0.4f);

    struct Job { const char* colour; const char* socket; };
    for (Job j : {Job{"Red", "Breaker socket red"}, Job{"Green", "Breaker socket green"}, Job{"Blue", "Breaker socket blue"}}) {
        std::string cable = std::string("Power room/") + j.colour + " cable";
        SceneObject* plug = any(cable + "/End plug");
        ASSERT_TRUE(plug) << cable;
        Vector3 p = plug->transform().position();
        ASSERT_TRUE(walkTo(p.x + 1.0f, p.z)) << j.colour;
        ASSERT_TRUE(lookAt(plug->transform().position())) << j.colour;
        tw.step(kDt);
        click();
        ASSERT_TRUE(pi->HeldObject) << j.colour << ": selected " << (pi->SelectedObject() ? pi->SelectedObject()->sceneObject().path() : "nothing");
        SceneObject* socket = any(std::string("Power room/") + j.socket);
        Vector3 s = socket->transform().position();
        ASSERT_TRUE(walkTo(2.2f, s.z)) << j.colour;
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

TEST_P(PowerRoom, WalkInCarryTheCrateAsidePlugThreeCablesAndTheLightsComeOn) { playPuzzle(); }

// The same on a phone: the stick, a finger dragged to look, taps.
TEST_P(PowerRoom, TheSameByTouch) {
    touch = true;
    playPuzzle();
}

// The same with a gamepad: the left stick walks, the right one looks, the right trigger picks up.
TEST_P(PowerRoom, TheSameWithAGamepad) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAdded;
    feed(e);
    pad = true;
    playPuzzle();
}

// Walking back out through the entrance gives the kit player back, holding nothing.
TEST_P(PowerRoom, WalkingOutGivesTheKitPlayerBack) {
    SceneObject* kit = any("Player");
    auto* swap = comp<HandPlayerSwap>("Power room/Hand swap");
    key(Key::W, true);
    for (float t = 0; t < 6 && !swap->handActive(); t += kDt) tw.step(kDt);
    key(Key::W, false);
    ASSERT_TRUE(swap->handActive());
    hand = swap->handPlayer.get();
    pc = hand->getComponent<PlayerController>();
    pi = hand->getComponent<PlayerInteractions>();
    tw.advance(0.5f, kDt);
    // Pick up the small crate on the way out.
    SceneObject* crate = any("Power room/Crate small");
    ASSERT_TRUE(walkTo(1.9f, 1.4f));
    ASSERT_TRUE(lookAt(crate->transform().position()));
    tw.step(kDt);
    click();
    ASSERT_TRUE(pi->HeldObject);
    bool out = false;
    for (float t = 0; t < 8 && !out; t += kDt) {
        walkTo(0, 0.6f, kDt * 2);
        out = std::fabs(flat().x) < 0.5f && flat().y < 0.8f;
    }
    ASSERT_TRUE(out);
    key(Key::W, true);
    for (float t = 0; t < 4 && !kit->activeSelf(); t += kDt) {
        lookAt(Vector3(0, eye().y, -3), 0.001f, 20);
        tw.step(kDt);
    }
    key(Key::W, false);
    EXPECT_TRUE(kit->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(pi->HeldObject) << "what was carried is let go";
    EXPECT_FALSE(crate->getComponent<Liftable>()->IsLift);
    EXPECT_LT(any("Player/Player")->transform().position().z, 0.6f) << "where the hand body left";
    // The kit player looks the way the hand body walked; turned round and not finished, walking
    // in again swaps again.
    float kitYaw = any("Player")->getComponentInChildren<holvane::PlayerMovement>()->playerCam->localEulerAngles().y;
    EXPECT_LT(std::fabs(mathf::deltaAngle(kitYaw, 180)), 25);
    key(Key::S, true);
    for (float t = 0; t < 4 && !swap->handActive(); t += kDt) tw.step(kDt);
    key(Key::S, false);
    EXPECT_TRUE(swap->handActive());
}

// The room in Level0: built where the level puts it, closed, and its swap wired to the
// level's own kit player and fade.
TEST(PowerRoomInLevel0, StandsWiredToTheLevelsPlayer) {
    test::TestWorld tw;
    Screen::setResolution(1280, 720, false);
    ASSERT_TRUE(tw.loadScene("Level0"));
    tw.advance(0.2f, 0.02f);
    auto* swap = tw.world().findObjectOfType<HandPlayerSwap>();
    ASSERT_TRUE(swap);
    Transform* room = swap->transform().parent();
    ASSERT_TRUE(room);
    EXPECT_LT((room->position() - Vector3(11, 0, 7)).magnitude(), 1e-4f);
    SceneObject* kit = tw.world().findWithTag("Player");
    ASSERT_TRUE(kit);
    EXPECT_TRUE(kit->transform().isChildOf(swap->kitPlayer->transform()));
    EXPECT_EQ(swap->kitBody.get(), &kit->transform()) << "the moving body";
    EXPECT_TRUE(swap->ani) << "the level's fade";
    ASSERT_TRUE(swap->handPlayer);
    EXPECT_FALSE(swap->handPlayer->activeSelf());
    // Closed above: a ray up from anywhere inside meets the ceiling.
    for (Vector3 p : {Vector3(8, 1, 8), Vector3(11, 1, 11), Vector3(14, 1, 14)})
        EXPECT_TRUE(physics::raycast(p, Vector3::up(), 4)) << p.x << ", " << p.z;
    EXPECT_EQ(tw.world().findObjectOfType<CablePuzzle>()->sockets.size(), 3u);
}

// 30, 60 and 120 frames a second.
INSTANTIATE_TEST_SUITE_P(FrameRates, PowerRoom, ::testing::Values(0.0333f, 0.0167f, 0.0083f));

}  // namespace

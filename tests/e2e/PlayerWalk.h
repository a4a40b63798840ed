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
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/UIController.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "tests/e2e/HandPlay.h"
#include "tests/support/TestWorld.h"

namespace e2e {

constexpr float kDt = 0.02f;
inline const engine::Vector2 kPad(900, 300);  // the slide pad: the right half of the screen, above the buttons

class PlayerWalk : public ::testing::Test {
protected:
    engine::test::TestWorld tw;
    engine::Transform* body = nullptr;
    engine::Transform* holder = nullptr;
    float fingerX = kPad.x, fingerY = kPad.y;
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
    // Takes hold of the player of the scene just loaded (after a scene change).
    void attach() {
        engine::SceneObject* p = tw.world().findWithTag("Player");
        ASSERT_TRUE(p);
        body = &p->transform();
        auto* move = p->getComponent<holvane::PlayerMovement>();
        ASSERT_TRUE(move && move->playerCam);
        holder = move->playerCam.get();
        fingerDown = false;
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
    void padButton(engine::GamepadButton b, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::GamepadDown : engine::InputEvent::Type::GamepadUp;
        e.gamepadButton = b;
        engine::InputSystem::of(tw.world()).feed(e);
    }
    // As the device reports it: -1..1, y down; triggers 0..1.
    void padAxis(engine::GamepadAxis a, float value) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::GamepadAxisMoved;
        e.gamepadAxis = a;
        e.value = value;
        engine::InputSystem::of(tw.world()).feed(e);
    }
    // Pressed for a frame and let go.
    void padPress(engine::GamepadButton b) {
        padButton(b, true);
        tw.step(dt);
        padButton(b, false);
        tw.step(dt);
    }

    float yaw() const { return holder->localEulerAngles().y; }
    // The slide pad scales with the screen (the settings may have changed the resolution).
    static float sx() { return engine::Screen::width() / 1280.f; }
    static float sy() { return engine::Screen::height() / 720.f; }
    static engine::Vector2 pad() { return {kPad.x * sx(), kPad.y * sy()}; }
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
        if (!fingerDown || fingerX < 700 * sx() || fingerX > 1230 * sx()) {
            if (fingerDown) feed(InputEvent::Type::TouchUp, {fingerX, fingerY}, engine::Key::None, 2);
            fingerX = pad().x;
            fingerY = pad().y;
            feed(InputEvent::Type::TouchDown, {fingerX, fingerY}, engine::Key::None, 2);
            fingerDown = true;
            fingerHeld = 0;
            tw.step(dt);
            fingerHeld += dt;
        }
        fingerX += engine::mathf::clamp(off * 0.8f, -12.f, 12.f);
        feed(InputEvent::Type::TouchMove, {fingerX, fingerY}, engine::Key::None, 2);
        tw.step(dt);
        fingerHeld += dt;
        return false;
    }
    // A finger that only nudged the view rests a moment before it lifts, as a careful turn
    // does: a quick touch and lift on the pad is a tap on what lies under it.
    void lift() {
        if (fingerDown) {
            for (; fingerHeld < 0.4f; fingerHeld += dt) tw.step(dt);
            feed(engine::InputEvent::Type::TouchUp, {fingerX, fingerY}, engine::Key::None, 2);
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
    // The view's pitch in degrees, down positive.
    float pitch() const {
        engine::Vector3 f = engine::Camera::main()->transform().forward();
        return -std::asin(engine::mathf::clamp(f.y, -1.f, 1.f)) * engine::mathf::Rad2Deg;
    }
    // Turns the view onto `target` with a finger on the slide pad, across and up or down, so
    // that the crosshair (the middle of the screen) lies on it.
    // `keep` leaves the finger on the pad: a new touch presses what the crosshair is on in
    // the lab, so a player entering a code keeps one finger down and clicks (or taps) with another.
    bool aimAt(engine::Vector3 target, float seconds = 5, float tolerance = 0.6f, bool keep = false) {
        using engine::InputEvent;
        if (!fingerDown) fingerY = pad().y;
        bool reached = false;
        for (float t = 0; t < seconds && !reached; t += dt) {
            engine::Vector3 d = target - engine::Camera::main()->transform().position();
            float wantYaw = std::atan2(d.x, d.z) * engine::mathf::Rad2Deg;
            float wantPitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::mathf::Rad2Deg;
            float offYaw = engine::mathf::deltaAngle(yaw(), wantYaw), offPitch = wantPitch - pitch();
            if (std::fabs(offYaw) <= tolerance && std::fabs(offPitch) <= tolerance) {
                reached = true;
                break;
            }
            if (!fingerDown || fingerX < 700 * sx() || fingerX > 1230 * sx() || fingerY < 150 * sy() || fingerY > 600 * sy()) {
                if (fingerDown) feed(InputEvent::Type::TouchUp, {fingerX, fingerY}, engine::Key::None, 2);
                fingerX = pad().x;
                fingerY = pad().y;
                feed(InputEvent::Type::TouchDown, {fingerX, fingerY}, engine::Key::None, 2);
                fingerDown = true;
                tw.step(dt);
            }
            fingerX += engine::mathf::clamp(offYaw * 0.8f, -12.f, 12.f);
            fingerY += engine::mathf::clamp(offPitch * 0.8f, -12.f, 12.f);
            feed(InputEvent::Type::TouchMove, {fingerX, fingerY}, engine::Key::None, 2);
            tw.step(dt);
        }
        if (keep) return reached;
        if (fingerDown) feed(InputEvent::Type::TouchUp, {fingerX, fingerY}, engine::Key::None, 2);
        fingerDown = false;
        tw.step(dt);
        return reached;
    }
    bool aimAt(const char* path, bool keep = false) {
        engine::SceneObject* o = tw.find(path);
        if (!o) {
            ADD_FAILURE() << path << " is not in the scene";
            return false;
        }
        return aimAt(o->transform().position(), 5, 0.6f, keep);
    }
    // A left click with the crosshair: the middle of the screen.
    void clickCentre() {
        engine::Vector2 c(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f);
        feed(engine::InputEvent::Type::MouseMove, c);
        feed(engine::InputEvent::Type::MouseDown, c);
        tw.step(dt);
        feed(engine::InputEvent::Type::MouseUp, c);
        tw.step(dt);
    }
    // Uses a panel through the interaction prompt, as a player does: turns to it (tipping
    // the view down to it with the finger when it sits low), sees the prompt name it, and
    // holds E until the hold bar has filled and the panel is used.
    void useThroughPrompt(const char* panel, const char* text) {
        engine::SceneObject* o = tw.find(panel);
        ASSERT_NE(o, nullptr) << panel;
        engine::Vector3 p = o->transform().position();
        ASSERT_TRUE(face(bearing(p.x, p.z)));
        engine::Transform& cam = engine::Camera::main()->transform();
        engine::Vector3 eye = cam.position();
        float down = std::atan2(eye.y - p.y, (engine::Vector2(p.x, p.z) - engine::Vector2(eye.x, eye.z)).magnitude()) * engine::mathf::Rad2Deg;
        if (down > 15) {
            auto pitch = [&] { return engine::mathf::deltaAngle(0, cam.eulerAngles().x); };
            float y = kPad.y;
            feed(engine::InputEvent::Type::TouchDown, {kPad.x, y}, engine::Key::None, 2);
            tw.step(dt);
            for (int i = 0; i < 200 && pitch() < down - 2; ++i) {
                y += 3;
                feed(engine::InputEvent::Type::TouchMove, {kPad.x, y}, engine::Key::None, 2);
                tw.step(dt);
            }
            feed(engine::InputEvent::Type::TouchUp, {kPad.x, y}, engine::Key::None, 2);
        }
        tw.advance(0.1f, dt);
        auto* hud = holvane::UIController::instance.get();
        ASSERT_TRUE(hud && hud->interactUI->activeInHierarchy()) << "no prompt in front of " << panel;
        EXPECT_EQ(hud->interactText->text, text);
        auto* im = tw.world().findWithTag("Player")->getComponent<holvane::InteractManager>();
        key(engine::Key::E, true);
        tw.advance(0.2f, dt);
        EXPECT_TRUE(hud->interactUIProgressDisplay->sceneObject().activeInHierarchy()) << "the hold bar fills";
        for (float t = 0; t < 2 && !im->alreadyInteracted; t += dt) tw.step(dt);
        key(engine::Key::E, false);
        ASSERT_TRUE(im->alreadyInteracted) << panel << " was not used";
    }
    // Holds the interact input on what the crosshair is on until the prompt's hold bar fills
    // and the thing is used (false if it never is): E, or with `touch` a finger on the
    // on-screen USE button.
    bool holdUse(float seconds = 2, bool touch = false) {
        engine::SceneObject* p = tw.world().findWithTag("Player");
        auto* im = p ? p->getComponent<holvane::InteractManager>() : nullptr;
        if (!im) return false;
        engine::Vector2 use;
        if (touch) {
            engine::SceneObject* b = tw.find("Player/PlayerTouchUI/Controls/Interact");
            if (!b) return false;
            use = b->getComponent<engine::RectTransform>()->rect().center();
            feed(engine::InputEvent::Type::TouchDown, use, engine::Key::None, 4);
        } else {
            key(engine::Key::E, true);
        }
        bool used = false;
        for (float t = 0; t < seconds && !used; t += dt) {
            tw.step(dt);
            used = im->alreadyInteracted;
        }
        if (touch) feed(engine::InputEvent::Type::TouchUp, use, engine::Key::None, 4);
        else key(engine::Key::E, false);
        tw.advance(0.5f, dt);  // the prompt's cool-down
        return used;
    }
    // Looks at the door, key or terminal at `path` and uses it through its prompt.
    bool use(const char* path) { return aimAt(path) && holdUse(); }

    // Level0's power room from the lab: east through the passage, in through its south gap
    // (the hand-cursor body carries the crate aside and plugs the three cables), and back
    // as the kit player once the bank is on. `north`: out through the room's north door and
    // the service corridor into the containment lab; otherwise back through the passage to
    // the containment door, which the power has unlocked, and open it.
    void throughThePowerRoom(bool north) {
        ASSERT_TRUE(route({{6.1f, 16.5f}, {6.1f, 5.5f}, {8.5f, 5.6f}, {11.f, 5.6f}}));
        ASSERT_TRUE(face(0));
        HandPlay hp(tw, dt, engine::Vector3(11, 0, 7));
        hp.playPuzzle();
        if (::testing::Test::HasFatalFailure()) return;
        attach();
        tw.advance(2.f, dt);  // the north door slides open
        if (north) {
            ASSERT_TRUE(route({{11.f, 14.f}, {11.f, 16.5f}, {11.f, 21.2f}, {6.f, 21.2f}, {2.6f, 21.2f}}));
        } else {
            ASSERT_TRUE(route({{11.f, 9.5f}, {11.f, 7.4f}, {11.f, 5.6f}, {8.5f, 5.6f}, {6.1f, 5.5f}, {6.1f, 16.5f}, {0.f, 17.2f}}));
            ASSERT_TRUE(use("Containment lab/Containment door/Pivot/Leaf")) << "the door, unlocked by the power";
            tw.advance(1.f, dt);  // it swings away from the player
        }
    }

    // Level0 from the lift to the night: past the steam, the code on the keypad (the note in
    // the locker room has it), the lab, the power room, the containment lab and its door 5
    // (open 24 s after the player walks in), the back corridor and the meal in the canteen.
    void playTheDayShift() {
        ASSERT_TRUE(route({{0, -6.5f}, {0.7f, -2.f}, {0.7f, 0.f}, {0.4f, 3.1f}}));
        // A new touch presses what the crosshair is on: the finger goes down short of the
        // keypad and stays down while the mouse presses key after key.
        ASSERT_TRUE(face(65));
        for (const char* k : {"4", "0", "7", "1", "Enter"}) {
            ASSERT_TRUE(aimAt((std::string("Keypad/Key ") + k).c_str(), true)) << "key " << k;
            clickCentre();
        }
        lift();
        tw.advance(3.f, dt);  // the security door slides open
        ASSERT_TRUE(route({{0, 5.5f}, {-3, 10}, {-3, 16.5f}, {0, 17.2f}}));
        ASSERT_NO_FATAL_FAILURE(throughThePowerRoom(true));
        ASSERT_TRUE(route({{2.6f, 19.5f}, {0, 19.6f}}));
        tw.advance(25.f, dt);
        ASSERT_TRUE(route({{-3.f, 23.f}, {-6.f, 23.f}, {-9.3f, 23.f}, {-9.3f, 15.6f}, {-11.f, 15.4f}}));
        for (float t = 0; t < 6 && scene() == "Level0"; t += dt) tw.step(dt);
        ASSERT_EQ(scene(), "Level1");
        tw.step(dt);
        attach();
        tw.advance(0.3f, dt);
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

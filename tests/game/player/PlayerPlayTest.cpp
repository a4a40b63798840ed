// The shipped player template played through its input, at 30, 60 and 120 frames per
// second: keys, mouse, touch and gamepad reach it the way a person's would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/player/PlayerActions.h"
#include "game/player/PlayerBaseState.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStates.h"
#include "game/player/PlayerStats.h"
#include "game/player/TouchControls.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/SliderController.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using T = InputEvent::Type;

namespace {

// Screen points of the touch interface at 1280 x 720.
const Vector2 kStick(180, 720 - 215);
// A point on the look pad: a finger dragged from here turns the camera, and a mouse click here
// captures the pointer.
const Vector2 kPad(900, 300);
// Turns distances from the bottom right corner into a screen point with y down: button(270, 145)
// is (1010, 575).
Vector2 button(float fromRight, float fromBottom) { return {1280 - fromRight, 720 - fromBottom}; }
const Vector2 kCrouchButton = button(270, 145);
const Vector2 kDashButton = button(400, 150);

// The parameter is the frame time in seconds. move, stats and rb point into the world that tw
// owns, and each make() replaces them along with it, so a pointer or listener from an earlier
// round must not be used afterwards.
class PlayerPlay : public ::testing::TestWithParam<float> {
public:
    std::unique_ptr<player_test::PlayerWorld> tw;
    PlayerMovement* move = nullptr;
    PlayerStats* stats = nullptr;
    Rigidbody* rb = nullptr;
    float dt() const { return GetParam(); }
    std::function<void()> beforeBuild;  // runs in the fresh world before the level is built

    // A fresh world each time: a test may play several rounds.
    void make(const std::string& extra = "", float y = 1.02f) {
        // The old world has to be gone before the next is created. Without this line the
        // assignment below would build the new one first, and for a moment two worlds would share
        // the static state of the game.
        tw.reset();
        tw = std::make_unique<player_test::PlayerWorld>();
        if (beforeBuild) beforeBuild();
        // The extra text lands inside the object list behind the player, so it must begin with a
        // comma when it is not empty.
        std::string doc = R"({"objects": [
          {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"template": "Player", "position": [0, )" +
                          std::to_string(y) + R"(, 0]})" + extra + "]}";
        ASSERT_TRUE(tw->build(doc));
        SceneObject* p = tw->find("PlayerRig/Player");
        ASSERT_TRUE(p);
        move = p->getComponent<PlayerMovement>();
        stats = p->getComponent<PlayerStats>();
        rb = p->getComponent<Rigidbody>();
        // Gives the player time to drop the last bit to the floor and settle before a test starts
        // to measure.
        tw->advance(0.6f, dt());
    }
    Vector3 pos() const { return move->transform().position(); }
    // Leaves out the vertical part, so jumping and falling do not count as walking speed.
    float flatSpeed() const {
        Vector3 v = rb->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    // Wraps around at 360 degrees, which is why the tests compare two readings with deltaAngle()
    // and do not subtract them.
    float yaw() const { return move->playerCam->localEulerAngles().y; }

    void feed(InputEvent e) { InputSystem::of(tw->world()).feed(e); }
    // Sends a position without a delta and does not step, so touches of several fingers can share
    // one frame.
    void touch(T type, int finger, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = at;
        feed(e);
    }
    void mouseButton(MouseButton b, bool down, Vector2 at = {}) {
        InputEvent e;
        e.type = down ? T::MouseDown : T::MouseUp;
        e.mouseButton = b;
        e.position = at;
        feed(e);
    }
    // Gives a delta and no position, which suits a captured pointer: it turns the view and points
    // at nothing.
    void mouseMove(Vector2 delta) {
        InputEvent e;
        e.type = T::MouseMove;
        e.delta = delta;
        feed(e);
    }
    void pad(T type, GamepadButton b) {
        InputEvent e;
        e.type = type;
        e.gamepadButton = b;
        feed(e);
    }
    // The axis keeps its value over later frames, so a test has to send 0 to let the stick go.
    void padAxis(GamepadAxis a, float v) {
        InputEvent e;
        e.type = T::GamepadAxisMoved;
        e.gamepadAxis = a;
        e.value = v;
        feed(e);
    }
    // The button merely fills the argument; the event announces the device and must come before
    // its buttons and axes are used.
    void connectPad() { pad(T::GamepadAdded, GamepadButton::South); }
    // A click on the slide pad takes the mouse for looking.
    void captureMouse() {
        // Moves the pointer over the pad first, so that the click that follows finds the pad under
        // it.
        InputEvent m;
        m.type = T::MouseMove;
        m.position = kPad;
        feed(m);
        mouseButton(MouseButton::Left, true, kPad);
        // A step between press and release, so that a frame sees the button down.
        tw->step(dt());
        mouseButton(MouseButton::Left, false, kPad);
        tw->step(dt());
        ASSERT_TRUE(InputSystem::of(tw->world()).pointerCaptured());
    }
    // Checks after each step and stops at the first frame that fulfils the condition, so the
    // caller carries on from that very moment. Returns false once the time is used up.
    template <class F> bool within(float seconds, F done) {
        for (float t = 0; t < seconds; t += dt()) {
            tw->step(dt());
            if (done()) return true;
        }
        return false;
    }
};

// Walk forward and crouch, each with one kind of device.
struct Device {
    const char* name;
    // hold leaves the inputs down when it returns and release lets the same ones go. Both may step
    // the world when a device needs it.
    std::function<void(PlayerPlay&)> hold, release;
};

TEST_P(PlayerPlay, CrouchWalkKeepsToTheCrouchSpeedOnEveryDevice) {
    Device devices[] = {
        {"keyboard",
         [](PlayerPlay& t) {
             t.tw->key(Key::W, true);
             t.tw->key(Key::LeftControl, true);
         },
         [](PlayerPlay& t) {
             t.tw->key(Key::W, false);
             t.tw->key(Key::LeftControl, false);
         }},
        {"touch",
         [](PlayerPlay& t) {
             t.touch(T::TouchDown, 1, kStick);
             t.tw->step(t.dt());  // the finger lands, then slides
             // Up on the screen is negative y, and 115 is the full reach of the stick, so this is
             // full speed ahead.
             t.touch(T::TouchMove, 1, kStick + Vector2(0, -115));
             t.touch(T::TouchDown, 2, kCrouchButton);
         },
         [](PlayerPlay& t) {
             t.touch(T::TouchUp, 1, kStick);
             t.touch(T::TouchUp, 2, kCrouchButton);
         }},
        {"gamepad",
         [](PlayerPlay& t) {
             t.connectPad();
             // A stick pushed forward reports a negative y.
             t.padAxis(GamepadAxis::LeftY, -1);
             t.pad(T::GamepadDown, GamepadButton::East);
         },
         [](PlayerPlay& t) {
             t.padAxis(GamepadAxis::LeftY, 0);
             t.pad(T::GamepadUp, GamepadButton::East);
         }},
    };
    for (Device& d : devices) {
        SCOPED_TRACE(d.name);
        make();
        d.hold(*this);
        tw->advance(1.0f, dt());  // the slide from standing (none) and the crouch-down are over
        ASSERT_EQ(std::string(PlayerStates::instance()->CurrentState()->name()), "Crouch");
        float z0 = pos().z, fastest = 0;
        for (float t = 0; t < 2; t += dt()) {
            tw->step(dt());
            // The highest speed of any frame is kept, since an average would hide a short burst at
            // walking or running speed.
            fastest = std::max(fastest, flatSpeed());
        }
        EXPECT_LT(fastest, move->crouchSpeed + 0.5f);
        // Keeps the speed limit from being met by standing still: at least 80 percent of the
        // distance that 2 s at crouch speed would cover.
        EXPECT_GT(pos().z - z0, 0.8f * 2 * move->crouchSpeed) << "it still walks";
        d.release(*this);
        tw->advance(0.5f, dt());
    }
}

TEST_P(PlayerPlay, MouseAndStickTurnTheSameAtAnyFrameRate) {
    make();
    // The mouse: 300 pixels, 10 a frame, turn by degrees per pixel times the sensitivity.
    captureMouse();
    float before = yaw();
    for (int i = 0; i < 30; ++i) {
        // The same 300 pixels take 1 s at 30 frames per second and a quarter of that at 120, and
        // the turn must come out equal, so a mouse delta may not be scaled by the frame time.
        mouseMove({10, 0});
        tw->step(dt());
    }
    float perPixel = move->mouseDegreesPerPixel * PlayerMovement::kDefaultLookSensitivity;
    EXPECT_NEAR(mathf::deltaAngle(before, yaw()), 300 * perPixel, 0.5f);
    // The right stick: degrees per second.
    connectPad();
    before = yaw();
    padAxis(GamepadAxis::RightX, 1);
    tw->advance(0.5f, dt());
    padAxis(GamepadAxis::RightX, 0);
    // One more frame with the stick at 0, so that the turn has stopped before the yaw is read.
    tw->step(dt());
    // The tolerance grows with the frame time, as a held stick is counted in whole frames: 4.5
    // degrees at 30 frames per second, 1.5 at 120.
    EXPECT_NEAR(mathf::deltaAngle(before, yaw()), 0.5f * move->controllerSensitivityX, 0.5f * 120 * 2 * dt() + 0.5f);
}

TEST_P(PlayerPlay, LookSensitivityScalesMouseStickAndFinger) {
    // Stored before the level starts (a restart), then changed on a slider while playing.
    beforeBuild = [] { prefs().setFloat("currentSensitivity", 14); };
    make(R"(, {"name": "Sens", "id": "sens", "components": [{"type": "Slider", "minValue": 1, "maxValue": 20, "value": 7},
                                             {"type": "SliderController", "sensitivitySlider": {"ref": "sens"}}]})");
    // Calls frame with 0, 1, 2 and so on, one world step after each call, and returns the signed
    // turn. deltaAngle() gives the shorter way round, so a turn measured here has to stay below
    // 180 degrees.
    auto turnBy = [&](const std::function<void(int)>& frame, int frames) {
        float before = yaw();
        for (int i = 0; i < frames; ++i) {
            frame(i);
            tw->step(dt());
        }
        // A further step takes in input that reaches the camera a frame late, as on-screen
        // controls do.
        tw->step(dt());
        return mathf::deltaAngle(before, yaw());
    };
    auto finger = [&] {
        touch(T::TouchDown, 3, kPad);
        tw->step(dt());
        // The finger slides 5 pixels further each frame, 50 in all, after landing in a frame of
        // its own so that the landing is no movement.
        float d = turnBy([&](int i) { touch(T::TouchMove, 3, kPad + Vector2(5.f * (i + 1), 0)); }, 10);
        touch(T::TouchUp, 3, kPad);
        tw->step(dt());
        return d;
    };
    captureMouse();
    auto mouse = [&] { return turnBy([&](int) { mouseMove({10, 0}); }, 10); };
    connectPad();
    auto stick = [&] {
        // A quarter of a second in whole frames, rounded down: 7 at 30 frames per second. Both
        // rounds use the same count, so the rounding drops out of the ratio.
        float d = turnBy([&](int) { padAxis(GamepadAxis::RightX, 1); }, static_cast<int>(0.25f / dt()));
        padAxis(GamepadAxis::RightX, 0);
        tw->step(dt());
        return d;
    };
    // The three run in the order written, because each initializer is complete before the next one
    // starts.
    float m14 = mouse(), s14 = stick(), f14 = finger();
    EXPECT_NEAR(m14, 100 * move->mouseDegreesPerPixel * 14, 0.3f) << "the stored setting applies on start";

    auto* slider = tw->get<Slider>("Sens");
    ASSERT_TRUE(slider);
    slider->setValue(7);
    // Captures the mouse again, so that the second round starts under the same conditions as the
    // first.
    captureMouse();
    float m7 = mouse(), s7 = stick(), f7 = finger();
    // Going from 14 to 7 must halve each turn. The stick and the finger get a wider margin than
    // the mouse.
    EXPECT_NEAR(m14 / m7, 2, 0.05f);
    EXPECT_NEAR(s14 / s7, 2, 0.2f);
    EXPECT_NEAR(f14 / f7, 2, 0.2f);
    // The slider also writes the setting, and the first half of this test has shown that a stored
    // value is what the next start uses.
    EXPECT_EQ(prefs().getFloat("currentSensitivity", 0), 7);
}

TEST_P(PlayerPlay, ThePauseMenuSensitivitySliderTurnsThePlayerFaster) {
    make(R"(, {"template": "PauseMenu"})");
    auto turn = [&] {
        // Belongs inside the helper, because Escape frees the mouse between the two turns.
        captureMouse();
        float before = yaw();
        for (int i = 0; i < 10; ++i) {
            mouseMove({10, 0});
            tw->step(dt());
        }
        return mathf::deltaAngle(before, yaw());
    };
    float slow = turn();
    tw->tap(Key::Escape);  // frees the mouse and opens the pause menu
    tw->frames(2, dt());
    ASSERT_TRUE(PauseMenu::isPaused);
    auto sc = tw->world().findObjectsOfType<SliderController>(true);
    // A fatal check: the next line uses the first entry, and with several controllers it would be
    // unclear which one was moved.
    ASSERT_EQ(sc.size(), 1u);
    sc[0]->sensitivitySlider->setValue(14);
    tw->advance(6, dt());  // the advertisement the pause menu brings up holds the pause until it is gone
    tw->tap(Key::Escape);
    tw->advance(1, dt());
    ASSERT_FALSE(PauseMenu::isPaused);
    // Twice the turn after a change to 14 takes the sensitivity at the start to be 7.
    EXPECT_NEAR(turn() / slow, 2, 0.05f);
}

TEST_P(PlayerPlay, WallRunsStartOnlyInTheAir) {
    // The wall's near face is at 0.85 - 0.25 = 0.6, which leaves 0.2 m to a body of radius 0.4:
    // close enough to run along, without touching.
    make(R"(, {"name": "Wall", "layer": "Wall", "position": [0.85, 3, 10],
               "components": [{"type": "BoxCollider", "size": [0.5, 6, 40]}]})");
    bool ran = false;
    move->events.OnStartWallRun.addListener([&] { ran = true; });
    tw->key(Key::W, true);
    tw->key(Key::LeftShift, true);
    tw->advance(1.5f, dt());
    // Rules out the other reason for no wall run: the player is at running speed beside the wall,
    // so being on the floor is what holds it back.
    EXPECT_GT(flatSpeed(), move->walkSpeed) << "running along the wall";
    EXPECT_FALSE(ran) << "on the floor";
    tw->tap(Key::Space);
    EXPECT_TRUE(within(1.0f, [&] { return ran; })) << "off the floor it runs along the wall";
    tw->key(Key::W, false);
    tw->key(Key::LeftShift, false);
}

TEST_P(PlayerPlay, DashAndCrouchTogetherLeaveNoProtection) {
    struct Press {
        const char* name;
        // One function for press and release, called with true or false, so that both inputs
        // change within the same frame.
        std::function<void(PlayerPlay&, bool)> both;
    } presses[] = {
        {"mouse and key",
         [](PlayerPlay& t, bool down) {
             t.mouseButton(MouseButton::Middle, down);
             t.tw->key(Key::LeftControl, down);
         }},
        {"touch buttons",
         [](PlayerPlay& t, bool down) {
             t.touch(down ? T::TouchDown : T::TouchUp, 4, kDashButton);
             t.touch(down ? T::TouchDown : T::TouchUp, 5, kCrouchButton);
         }},
    };
    for (Press& p : presses) {
        SCOPED_TRACE(p.name);
        make();
        int dashes = 0;
        move->events.OnStartDash.addListener([&] { ++dashes; });
        p.both(*this, true);
        tw->frames(2, dt());  // on-screen buttons are seen a frame after the touch
        // One dash exactly: the crouch neither swallows it nor starts a second.
        EXPECT_EQ(dashes, 1);
        tw->advance(0.5f, dt());
        p.both(*this, false);
        tw->advance(0.5f, dt());
        EXPECT_FALSE(move->dashing);
        // Damage that gets through is the proof that the protection of the dash has ended: 100 -
        // 10 = 90.
        stats->Damage(10);
        EXPECT_EQ(stats->health, 90) << "hurt again once the dash is over";
    }
}

TEST_P(PlayerPlay, JumpingOnFlatGroundNeverHurtsButAFallDoes) {
    make();
    // The second jump at every moment of the first.
    for (float wait = 0.26f; wait < 1.0f; wait += 0.06f) {
        tw->tap(Key::Space);
        tw->advance(wait, dt());
        tw->tap(Key::Space);
        // Both conditions are needed. grounded outlasts the take-off by a few frames, so on its
        // own it could be true before the player has left the floor; hasJumped tells the real
        // landing.
        ASSERT_TRUE(within(3, [&] { return move->grounded && !move->hasJumped; }));
        // Time for damage from the landing to show before the health is read.
        tw->advance(0.4f, dt());
        EXPECT_EQ(stats->health, 100) << "second jump after " << wait << " s";
    }
    // A fresh player with full health. Standing height is 1, so a start at 8 makes a drop of 7 m.
    make("", 8);  // spawned high: a 7 m fall
    ASSERT_TRUE(within(3, [&] { return move->grounded; }));
    tw->advance(0.3f, dt());
    EXPECT_NEAR(stats->health, 100 - 7 * stats->fallDamageMultiplier, 3);
}

TEST_P(PlayerPlay, OneJumpPressBouncesOffAWallOnce) {
    // The wall's face is at z = 1.2 - 0.25 = 0.95, about half a metre in front of the body, so the
    // second press finds it within reach.
    make(R"(, {"name": "Wall", "layer": "Wall", "position": [0, 3, 1.2],
               "components": [{"type": "BoxCollider", "size": [10, 6, 0.5]}]})");
    int bounces = 0;
    move->events.OnWallBounce.addListener([&] { ++bounces; });
    tw->tap(Key::Space);
    tw->advance(0.3f, dt());
    tw->tap(Key::Space);
    // Several frames pass at each frame rate, enough for a press that is counted twice to show.
    tw->advance(0.1f, dt());
    EXPECT_EQ(bounces, 1);
}

TEST_P(PlayerPlay, StrafingIntoAWallInMidAirDoesNotHoldThePlayer) {
    // The same jump, once free and once with the wall pushed against from its top on.
    auto airTime = [&](bool push) {
        make(R"(, {"name": "Wall", "layer": "Wall", "position": [1.2, 3, 0],
                   "components": [{"type": "BoxCollider", "size": [0.5, 6, 20]}]})");
        tw->tap(Key::Space);
        tw->advance(0.1f, dt());
        tw->tap(Key::Space);  // the double jump, up along the wall
        tw->advance(0.2f, dt());
        // The key goes down once the player is already up beside the wall, so both runs share the
        // same take-off.
        if (push) tw->key(Key::D, true);
        float t = 0;
        // The limit of 4 s ends the loop for a player that hangs on the wall, and the comparison
        // below then fails with that time.
        for (; t < 4 && !move->grounded; t += dt()) tw->step(dt());
        tw->key(Key::D, false);
        return t;
    };
    float free = airTime(false), pushed = airTime(true);
    EXPECT_LT(pushed, free + 0.2f) << "free " << free << " s, pushing into the wall " << pushed << " s";
}

// At jump and dash speed the body covers 0.1 to 0.2 m a physics step, more than the physics
// looks ahead for contacts: it stops at a thin ceiling or wall, not a tenth of a metre inside.
TEST_P(PlayerPlay, FastMovesStopAtThinCeilingsAndWalls) {
    struct Case {
        const char* name;
        const char* slab;
        std::function<void(PlayerPlay&)> go;
        // The ceiling's underside is at 2.65 - 0.05 = 2.6 and the head 1 m above the centre, so a
        // height of 1.6 gives 0. Less is short of the slab, more is inside it.
        std::function<float(Vector3)> past;  // how far the body reaches past the slab's near face
    } cases[] = {
        {"double jump under a ceiling",
         R"({"name": "Ceiling", "layer": "Wall", "position": [0, 2.65, 0],
             "components": [{"type": "BoxCollider", "size": [20, 0.1, 20]}]})",
         [](PlayerPlay& t) {
             t.tw->tap(Key::Space);
             t.tw->advance(0.1f, t.dt());
             t.tw->tap(Key::Space);
         },
         [](Vector3 p) { return p.y + 1 - 2.6f; }},
        {"dash at a wall",
         R"({"name": "Wall", "layer": "Wall", "position": [0, 3, 2.5],
             "components": [{"type": "BoxCollider", "size": [20, 6, 0.1]}]})",
         [](PlayerPlay& t) {
             // W gives the dash its direction. It stays down until the measuring is over, so the
             // player also keeps pressing against the wall.
             t.tw->key(Key::W, true);
             t.tw->advance(0.1f, t.dt());
             t.mouseButton(MouseButton::Middle, true);
             t.tw->step(t.dt());
             t.mouseButton(MouseButton::Middle, false);
         },
         [](Vector3 p) { return p.z + 0.4f - 2.45f; }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(std::string(", ") + c.slab);
        c.go(*this);
        float worst = -1;
        for (float t = 0; t < 1; t += dt()) {
            tw->step(dt());
            // Looks at the deepest point of any frame, because a body pushed back out later would
            // seem fine at the end.
            worst = std::max(worst, c.past(rb->position()));
        }
        tw->key(Key::W, false);
        // The upper limit alone would also hold for a body that never got there.
        EXPECT_GT(worst, -0.02f) << "reached it";
        EXPECT_LT(worst, 0.03f);
    }
}

TEST_P(PlayerPlay, AFallOutOfTheLevelComesBackToTheLastSafeSpot) {
    make();  // the floor ends 30 m ahead, over nothing
    tw->key(Key::W, true);
    bool fell = within(12, [&] { return pos().y < -5; });
    // Released during the fall, so that the player does not walk straight off the edge again after
    // coming back.
    tw->key(Key::W, false);
    ASSERT_TRUE(fell);
    EXPECT_TRUE(within(10, [&] { return tw->log().contains("fell out of the level"); }));
    ASSERT_TRUE(within(2, [&] { return move->grounded; }));
    // The floor ends at z = 30; the half metre on top allows for a body standing on the very edge.
    EXPECT_LT(pos().z, 30.5f) << "back on the floor, near where it was left";
    EXPECT_GT(pos().y, 0.5f);
    EXPECT_EQ(stats->health, 100) << "the way back costs nothing";
}

TEST_P(PlayerPlay, FootstepsNameTheGroundAndJumpsAndLandingsSound) {
    // The two strips cover z from 3 to 11 and from 11 to 19. Their tops are at 0.01, a centimetre
    // above the floor, so a ray cast down meets them first.
    make(R"(, {"name": "Grass", "layer": "Grass", "position": [0, -0.49, 7],
               "components": [{"type": "BoxCollider", "size": [6, 1, 8]}]},
             {"name": "Metal", "layer": "Metal", "position": [0, -0.49, 15],
               "components": [{"type": "BoxCollider", "size": [6, 1, 8]}]})");
    EXPECT_FALSE(move->footsteps.grassStep.empty());
    EXPECT_FALSE(move->footsteps.metalStep.empty());
    ASSERT_TRUE(move->sounds.jumpSFX && move->sounds.landSFX);
    tw->key(Key::W, true);
    // The walk has to get beyond z = 11, where the metal begins, for the second message to appear.
    tw->advance(5, dt());
    tw->key(Key::W, false);
    EXPECT_TRUE(tw->log().contains("footsteps on Grass (layer 10)"));
    EXPECT_TRUE(tw->log().contains("footsteps on Metal (layer 11)"));
}

TEST_P(PlayerPlay, TheTouchButtonsDashAndSwitchTheLight) {
    make();
    int dashes = 0, lights = 0;
    move->events.OnStartDash.addListener([&] { ++dashes; });
    auto& light = InputManager::inputActions->GameControls().ToggleFlashLight();
    light.started.add([&](const InputActionContext&) { ++lights; }, this);
    // The dash button, then the one for the light. Each is held for three frames because an
    // on-screen button acts a frame after the touch.
    for (Vector2 at : {kDashButton, button(400, 280)}) {
        touch(T::TouchDown, 6, at);
        tw->frames(3, dt());
        touch(T::TouchUp, 6, at);
        tw->frames(3, dt());
    }
    // The listener refers to a local counter, so it has to be removed before the test returns.
    light.started.removeOwner(this);
    EXPECT_EQ(dashes, 1);
    EXPECT_EQ(lights, 1);
}

TEST_P(PlayerPlay, TouchControlsShowWhileTouchIsInUse) {
    make(R"(, {"template": "PauseMenu"})");
    auto* controls = tw->get<TouchControls>("PlayerRig/PlayerTouchUI/Controls");
    auto* group = tw->get<CanvasGroup>("PlayerRig/PlayerTouchUI/Controls");
    ASSERT_TRUE(controls && group);
    EXPECT_FALSE(controls->shown()) << "desktop: hidden until the screen is touched";
    // Hidden controls must also let clicks through, or they would block what lies beneath them.
    EXPECT_FALSE(group->blocksRaycasts);
    touch(T::TouchDown, 1, kPad);
    tw->step(dt());
    EXPECT_TRUE(controls->shown());
    EXPECT_EQ(group->alpha, 1);
    touch(T::TouchUp, 1, kPad);
    touch(T::TouchDown, 2, button(120, 170));  // the jump button holds a key: still a touch
    tw->step(dt());
    touch(T::TouchUp, 2, button(120, 170));
    tw->step(dt());
    EXPECT_TRUE(controls->shown());
    // A real key, unlike the one the jump button presses for a finger, so it counts as a change of
    // device.
    tw->tap(Key::W);
    tw->step(dt());
    EXPECT_FALSE(controls->shown()) << "a key: back to the keyboard";
    // Set while the level runs and expected to work on the next frame, so the setting is read
    // while playing.
    prefs().setInt("ShowTouchControls", 1);
    tw->step(dt());
    EXPECT_TRUE(controls->shown()) << "forced on";
    tw->tap(Key::Escape);
    tw->step(dt());
    tw->step(dt());
    ASSERT_TRUE(PauseMenu::isPaused);
    EXPECT_FALSE(controls->shown()) << "not under the pause menu";
    EXPECT_EQ(tw->get<CanvasGroup>("PlayerRig/PlayerTouchUI/Stamina")->alpha, 0) << "nor the stamina bar";
    tw->advance(6, dt());  // the pause menu's advertisement holds the pause until it is gone
    tw->tap(Key::Escape);
    tw->frames(2, dt());
    // The forced setting has outlasted the pause: the controls return without a new touch.
    EXPECT_TRUE(controls->shown());
}

// The values are frame times, and the names come from their inverse. It is rounded because a float
// division may end just below 30 and would then be cut to 29.
INSTANTIATE_TEST_SUITE_P(FrameRates, PlayerPlay, ::testing::Values(1.f / 30, 1.f / 60, 1.f / 120),
                         [](const auto& info) { return std::to_string(static_cast<int>(std::lround(1 / info.param))) + "fps"; });

}  // namespace

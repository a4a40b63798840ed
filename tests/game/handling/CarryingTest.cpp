// The hand-cursor player: selecting and carrying (pick-up and drop on the button's press,
// from the mouse, a tap or the gamepad), held objects against walls, the pointer, and the
// walking body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/handling/Liftable.h"
#include "game/handling/PlayerController.h"
#include "game/handling/PlayerCursor.h"
#include "game/handling/PlayerInteractions.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Interactable (9) and Wall (8) are selectable; held things go to Carryable (16).
constexpr int kSelect = (1 << 9) | (1 << 8) | 1;

// The camera sits 1.5 m up and the hand 0.8 m in front of it, so the hand starts at (0, 1.5, 0.8).
// The extra text is placed inside the PlayerInteractions component and must begin with a comma.
// The pointer starts inactive, so seeing it later means that the cursor switched it on.
std::string holder(const std::string& extra = "") {
    return R"({"name": "Holder", "components": [
        {"type": "PlayerInteractions", "playerCamera": {"ref": "cam", "component": "Transform"}, "selectLayer": )" +
           std::to_string(kSelect) + R"(, "heldObjectLayer": 16, "holdingForce": 12, "handTransform": {"ref": "hand", "component": "Transform"})" +
           extra + R"(},
        {"type": "PlayerCursor", "cursorCanvas": {"ref": "pointer"}, "minShowDistance": 0}],
      "children": [{"name": "Cam", "id": "cam", "position": [0, 1.5, 0], "children": [{"name": "Hand", "id": "hand", "position": [0, 0, 0.8]}]},
                   {"name": "Pointer", "id": "pointer", "active": false}]})";
}

// A liftable box 0.3 m wide, so its faces lie 0.15 m from its centre; the wall and floor limits in
// the tests build on that. The children text must be a complete JSON array. Gravity acts on it
// from the start, so a crate placed in the air sinks until it is lifted or supported.
std::string crate(const char* name, float x, float y, float z, const std::string& children = "[]") {
    return std::string(R"({"name": ")") + name + R"(", "layer": "Interactable", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + ", " + std::to_string(z) + R"(], "components": [{"type": "Rigidbody", "mass": 2},
         {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Liftable"}], "children": )" + children + "}";
}

// The box is 0.1 m thick and centred at -0.05, which puts its top at y = 0.
const char* kFloor = R"({"name": "Floor", "layer": "Ground", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [60, 0.1, 60]}]})";

// A world with one hand-cursor player, whose helpers turn a device's name into the events it would
// send.
struct Hands : test::TestWorld {
    PlayerInteractions* pi = nullptr;
    bool make(const std::string& objects) {
        if (!build(R"({"objects": [)" + objects + "]}")) return false;
        pi = get<PlayerInteractions>("Holder");
        // Two frames let the selection look once, so a test can read SelectedObject or press at
        // once after make.
        frames(2);
        return pi != nullptr;
    }
    void feed(InputEvent e) { InputSystem::of(world()).feed(e); }
    // Presses and releases once on the named device. The step between the two gives the press a
    // frame of its own; fed together, they would reach the player in the same frame. The button or
    // trigger is let go again, so the next call is a new press.
    void press(const char* device) {
        InputEvent e;
        std::string d = device;
        if (d == "mouse") {
            e.type = InputEvent::Type::MouseDown;
            feed(e);
            step();
            e.type = InputEvent::Type::MouseUp;
            feed(e);
        } else if (d == "tap") {
            // The finger stays down for a single step and does not move, which keeps it a tap and
            // not a hold or a drag.
            e.type = InputEvent::Type::TouchDown;
            e.finger = 3;
            e.position = {700, 300};
            feed(e);
            step();
            e.type = InputEvent::Type::TouchUp;
            feed(e);
        } else {  // the gamepad's right trigger
            // The gamepad has to be announced before its axis moves. The trigger is an axis, so
            // the press is a move to 1 and the release a move back to 0.
            e.type = InputEvent::Type::GamepadAdded;
            feed(e);
            e.type = InputEvent::Type::GamepadAxisMoved;
            e.gamepadAxis = GamepadAxis::RightTrigger;
            e.value = 1;
            feed(e);
            step();
            e.value = 0;
            feed(e);
        }
        // Steps after the release leave time for a device that acts only when let go, such as the
        // tap.
        step();
        step();
    }
};

TEST(Carrying, EachPressPicksUpOrDropsFromEveryDevice) {
    for (const char* device : {"mouse", "tap", "gamepad"}) {
        Hands h;
        // The two crates stand in one line of sight, B behind A. B rests on the shelf, whose top
        // is at 1.25 + 0.05 = 1.3, so its centre stays at 1.45 while A is carried. Once A is on
        // layer 16, which kSelect does not contain, the view passes through it and reaches B.
        ASSERT_TRUE(h.make(std::string(kFloor) + "," + holder() + "," + crate("A", 0, 1.5f, 2) + "," + crate("B", 0, 1.45f, 4) +
                           R"(, {"name": "Shelf", "position": [0, 1.25, 4], "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}]})"));
        auto* a = h.get<Liftable>("A");
        auto* b = h.get<Liftable>("B");
        EXPECT_EQ(h.pi->SelectedObject(), a) << device;
        h.press(device);
        ASSERT_EQ(h.pi->HeldObject.get(), a) << device;
        EXPECT_TRUE(a->IsLift);
        EXPECT_FALSE(a->Body->useGravity);
        EXPECT_TRUE(a->Body->interpolate);
        EXPECT_EQ(h.find("A")->layer(), 16);
        // Held, it no longer blocks the view: the next crate is selected, but a press only drops.
        h.advance(0.5f);
        EXPECT_EQ(h.pi->SelectedObject(), b) << device;
        h.press(device);
        EXPECT_FALSE(h.pi->HeldObject) << device;
        EXPECT_FALSE(b->IsLift) << device << ": the press dropped A and did not pick up B";
        EXPECT_FALSE(a->IsLift);
        EXPECT_TRUE(a->Body->useGravity);
        // The layer returns to 9, so A can be selected and lifted again.
        EXPECT_EQ(h.find("A")->layer(), 9);
    }
}

TEST(Carrying, AHeldFingerOrADragIsNoTap) {
    struct Case { float seconds; float moved; };
    // Each case breaks one condition of a tap: the first finger rests half a second without
    // moving, the second lifts soon but has moved 60 pixels.
    for (Case c : {Case{0.5f, 0}, Case{0.1f, 60}}) {
        Hands h;
        ASSERT_TRUE(h.make(std::string(kFloor) + "," + holder() + "," + crate("A", 0, 1.5f, 2)));
        InputEvent e;
        e.type = InputEvent::Type::TouchDown;
        e.finger = 3;
        e.position = {700, 300};
        h.feed(e);
        h.advance(c.seconds);
        e.type = InputEvent::Type::TouchMove;
        e.position.x += c.moved;
        h.feed(e);
        h.step();
        e.type = InputEvent::Type::TouchUp;
        h.feed(e);
        // The same wait or longer as after a real tap, so a late pick-up would still be seen.
        h.frames(3);
        EXPECT_FALSE(h.pi->HeldObject) << c.seconds << " s, " << c.moved << " px";
    }
}

// The crate, its lid and its label start on three different layers, so putting everything back on
// the crate's layer would fail. Lifting and dropping are called directly, which shows that the
// layers change within the call and not in a later frame.
TEST(Carrying, CollidersOnSeveralLayersEachGoBackToTheirOwn) {
    Hands h;
    ASSERT_TRUE(h.make(std::string(kFloor) + "," + holder() + "," +
                       crate("A", 0, 1.5f, 2, R"([{"name": "Lid", "layer": "Wood", "position": [0, 0.2, 0],
                                                  "components": [{"type": "BoxCollider", "size": [0.3, 0.05, 0.3]}]},
                                                 {"name": "Label", "layer": "Metal"}])")));
    auto* a = h.get<Liftable>("A");
    h.pi->PickUpObject(a);
    EXPECT_EQ(h.find("A/Lid")->layer(), 16);
    EXPECT_EQ(h.find("A/Label")->layer(), LayerMask::nameToLayer("Metal")) << "no collider: not moved";
    h.pi->DropObject(a);
    EXPECT_EQ(h.find("A")->layer(), LayerMask::nameToLayer("Interactable"));
    EXPECT_EQ(h.find("A/Lid")->layer(), LayerMask::nameToLayer("Wood"));
    // A null object is refused with a message, and the player carries on.
    h.pi->PickUpObject(nullptr);
    h.pi->DropObject(nullptr);
    EXPECT_TRUE(h.log().contains("PlayerInteractions: Attempted to pick up null object!"));
    EXPECT_TRUE(h.log().contains("PlayerInteractions: Attempted to drop null object!"));
}

TEST(Carrying, HeldObjectsFollowTheHandWithALimitedTilt) {
    Hands h;
    // Turned round, the hand is far from where the crate was: the drop distance is out of the way.
    ASSERT_TRUE(h.make(std::string(kFloor) + "," + holder(", \"maxHoldDistance\": 10") + "," + crate("A", 0, 1.5f, 2)));
    auto* a = h.get<Liftable>("A");
    // This turns the object 10 degrees from the hand's yaw: with the camera at 90 it must come to
    // 100.
    a->LiftDirectionOffset = {0, 10, 0};
    h.pi->PickUpObject(a);
    Transform& cam = h.find("Holder/Cam")->transform();
    struct Case { float handX, heldX; };
    // The tilt follows the hand but stops at 45 degrees either way. 300 is the same as -60 and is
    // held at -45, 60 is held at 45, while 30 and -20 pass unchanged.
    for (Case c : {Case{300, -45}, Case{30, 30}, Case{60, 45}, Case{-20, -20}}) {
        cam.setEulerAngles({c.handX, 90, 0});
        h.advance(1.0f);
        Vector3 e = a->transform().eulerAngles();
        // Euler angles may come back as 0 to 360, so -45 can read as 315; this brings it back to a
        // signed angle for the comparison.
        float x = e.x > 180 ? e.x - 360 : e.x;
        EXPECT_NEAR(x, c.heldX, 0.5f) << c.handX;
        EXPECT_NEAR(e.y, 100, 0.5f) << "the offset adds to the hand's yaw";
        EXPECT_LT((a->Body->position() - h.find("Holder/Cam/Hand")->transform().position()).magnitude(), 0.1f) << c.handX;
    }
}

// Carrying into a wall: the object stays on the player's side and slides along it.
TEST(Carrying, IntoAWallTheObjectStaysOnThePlayersSideAndSlides) {
    struct Case { float thickness, handPast, force, frame; };
    // In each case the hand ends beyond the far side of the wall, for example 0.6 past the face of
    // a wall 0.05 thick, so the pull goes right through it. The mix of thin walls, strong forces
    // and long frames is where a fast object could jump across between two steps.
    const Case cases[] = {{0.2f, 0.3f, 12, 1 / 60.f}, {0.1f, 0.6f, 12, 1 / 30.f}, {0.1f, 0.6f, 60, 1 / 120.f}, {0.05f, 0.6f, 200, 1 / 60.f}};
    for (const Case& c : cases) {
        Hands h;
        const float face = 1.0f;
        // The wall's centre is moved back by half its thickness, which keeps the near face at x =
        // 1 for all thicknesses.
        std::string wall = R"({"name": "Wall", "layer": "Wall", "position": [)" + std::to_string(face + c.thickness / 2) +
                           R"(, 1.5, 0], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(c.thickness) + R"(, 3, 10]}]})";
        ASSERT_TRUE(h.make(std::string(kFloor) + "," + wall + "," + holder(", \"holdingForce\": " + std::to_string(c.force)) + "," +
                           crate("A", 0.3f, 1.5f, 0)));
        auto* a = h.get<Liftable>("A");
        h.pi->PickUpObject(a);
        Transform& hand = h.find("Holder/Cam/Hand")->transform();
        hand.setPosition({face + c.handPast, 1.5f, 0});
        h.advance(1.5f, c.frame);
        std::string what = "wall " + std::to_string(c.thickness) + ", force " + std::to_string(c.force);
        // Touching the wall, the crate's centre is at 1 - 0.15 = 0.85. The limit of 0.86 allows 1
        // cm of overlap, and the lower limit of 0.7 fails an object that hangs back or bounces
        // away.
        EXPECT_LT(a->Body->position().x, face - 0.14f) << what;
        EXPECT_GT(a->Body->position().x, face - 0.3f) << what << ": pressed against it";
        ASSERT_EQ(h.pi->HeldObject.get(), a) << what;
        // The hand sweeps along the wall: the object slides with it.
        for (float t = 0; t < 1.0f; t += c.frame) {
            // The hand moves at 1.5 m a second to nearly z = 1.5 while still behind the wall. The
            // object has to lose only the part of the pull that points into the wall, or it would
            // stick and stay near z = 0.
            hand.setPosition({face + c.handPast, 1.5f, t * 1.5f});
            h.step(c.frame);
        }
        h.advance(0.5f, c.frame);
        EXPECT_GT(a->Body->position().z, 1.2f) << what;
        EXPECT_LT(a->Body->position().x, face - 0.14f) << what;
    }
}

TEST(Carrying, SnaggedTooFarBehindTheHandItDrops) {
    Hands h;
    std::string wall = R"({"name": "Wall", "layer": "Wall", "position": [1.1, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 10]}]})";
    ASSERT_TRUE(h.make(std::string(kFloor) + "," + wall + "," + holder() + "," + crate("A", 0.3f, 1.5f, 0)));
    auto* a = h.get<Liftable>("A");
    h.pi->PickUpObject(a);
    h.find("Holder/Cam/Hand")->transform().setPosition({1.6f, 1.5f, 0});
    h.advance(0.5f);
    h.find("Holder/Cam/Hand")->transform().setPosition({2.0f, 1.5f, 0});
    h.advance(0.5f);
    EXPECT_TRUE(a->IsLift) << "1.2 m behind the hand: still held";
    h.find("Holder/Cam/Hand")->transform().setPosition({3.0f, 1.5f, 0});
    h.advance(0.2f);
    EXPECT_FALSE(a->IsLift);
    EXPECT_FALSE(h.pi->HeldObject);
    h.advance(1.0f);
    // Lying on the floor its centre is at 0.15, so below 0.3 means that gravity is back and it
    // came all the way down.
    EXPECT_LT(a->Body->position().y, 0.3f) << "it falls";
}

TEST(Carrying, ThePointerShowsOverWhatCanBeSelectedAndGoesWithIt) {
    Hands h;
    ASSERT_TRUE(h.make(std::string(kFloor) + "," + holder() + "," + crate("A", 0, 1.5f, 2) +
                       R"(, {"name": "Socket", "layer": "Interactable", "position": [3, 1.5, 0], "components": [
                            {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Interactable", "ShowPointerOnInterract": false}]})"));
    // An inactive object is not found, so find doubles as the test for the pointer being shown.
    EXPECT_TRUE(h.find("Holder/Pointer")) << "looking at the crate";
    Transform& cam = h.find("Holder/Cam")->transform();
    // Yaw 180 turns the view away from both objects, and 90 turns it along +x to the socket at x =
    // 3.
    cam.setEulerAngles({0, 180, 0});
    h.advance(0.3f);
    EXPECT_FALSE(h.find("Holder/Pointer")) << "nothing selected";
    cam.setEulerAngles({0, 90, 0});
    h.advance(0.3f);
    // This has to hold before the next check means much: with the socket selected, the pointer is
    // hidden by the object's own flag and not for want of a target.
    EXPECT_EQ(h.pi->SelectedObject(), h.get<Interactable>("Socket"));
    EXPECT_FALSE(h.find("Holder/Pointer")) << "the socket asks for no pointer";
}

// ---------------------------------------------------------------- the walking body

std::string body(const std::string& extra = "") {
    // The capsule is 1.8 m high with its centre at 0.9, so the body's origin is at its feet and
    // its y is the height above the floor. The extra text goes inside the PlayerController
    // component and must begin with a comma.
    return std::string(kFloor) + R"(, {"name": "Body", "layer": "Player", "position": [0, 0, 0], "components": [
        {"type": "CharacterController", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "PlayerController", "playerCamera": {"ref": "cam", "component": "Camera"}, "groundMask": 8)" + extra + R"(}],
      "children": [{"name": "Cam", "id": "cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]})";
}

// A world with the walking player, fed with raw key and mouse events. A key stays down until its
// up event is fed, however many frames pass.
struct Walker : test::TestWorld {
    PlayerController* pc = nullptr;
    bool make(const std::string& extra = "") {
        if (!build(R"({"objects": [)" + body(extra) + "]}")) return false;
        pc = get<PlayerController>("Body");
        // A fifth of a second for the body to settle on the floor before a test gives it input.
        frames(10, 0.02f);
        return pc != nullptr;
    }
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        InputSystem::of(world()).feed(e);
    }
    void mouse(Vector2 d) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.delta = d;
        InputSystem::of(world()).feed(e);
    }
};

TEST(HandPlayerBody, WalksAtItsSpeedAndSprintsOnlyWhenAllowed) {
    struct Case { bool canSprint; bool shift; float speed; };
    for (Case c : {Case{true, false, 5}, Case{true, true, 9}, Case{false, true, 5}}) {
        Walker w;
        ASSERT_TRUE(w.make(c.canSprint ? "" : R"(, "canSprint": false)"));
        w.key(Key::W, true);
        if (c.shift) w.key(Key::LeftShift, true);
        w.advance(1.0f, 0.02f);
        // The first second is left out as a run-up. The distance covered in the next full second
        // is then the speed itself, 5 walking and 9 sprinting.
        float z0 = w.find("Body")->transform().position().z;
        w.advance(1.0f, 0.02f);
        float v = w.find("Body")->transform().position().z - z0;
        EXPECT_NEAR(v, c.speed, 0.2f) << "canSprint " << c.canSprint << " shift " << c.shift;
        EXPECT_TRUE(w.pc->isGrounded);
    }
}

// The body follows the player's rebinding of Jump, Run and Move forward: the new key acts,
// the shipped one no longer does.
TEST(HandPlayerBody, FollowsTheRebindingOfItsKeys) {
    struct Case { const char* action; const char* part; Key shipped, chosen; };
    for (Case c : {Case{"Jumping", "", Key::Space, Key::K}, Case{"Sprinting", "", Key::LeftShift, Key::Z},
                   Case{"Movement", "up", Key::W, Key::O}}) {
        Walker w;
        std::string error;
        // The rebinding is done before the body is built, so the body starts with the changed
        // keys. The asset is held in this scope and so lives as long as the walker is tested.
        auto asset = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
        ASSERT_TRUE(asset) << error;
        asset->enable();  // as the running input manager has it
        InputAction* a = asset->findAction(c.action);
        int b = a->actionMap().findBinding(*a, "Keyboard", InputDeviceKind::KeyboardMouse, c.part);
        // The search gives the index of the binding for one device and one part, such as "up" of
        // Movement; the part is empty for actions with a single key.
        ASSERT_EQ(rebindWithSwap(a->actionMap(), b, "<Keyboard>/" + keyControlName(c.chosen)).outcome,
                  InputRebindResult::Outcome::Bound) << c.action;
        ASSERT_TRUE(w.make());
        // Holds the key for a second and judges the second half, when the body is up to speed.
        // Sprinting shows only while walking, so W is held with it: half a second gives 2.5 m at 5
        // and 4.5 m at 9, and 3.5 lies between. For Movement the 2.5 m has to pass 1.5. The wait
        // after the release lets the body come to rest before the next call.
        auto act = [&](Key k) {
            bool walk = std::string(c.action) == "Sprinting";
            if (walk) w.key(Key::W, true);
            w.key(k, true);
            w.advance(0.5f, 0.02f);
            Vector3 p0 = w.find("Body")->transform().position();
            float vy = w.pc->verticalVelocity;
            w.advance(0.5f, 0.02f);
            Vector3 d = w.find("Body")->transform().position() - p0;
            w.key(k, false);
            if (walk) w.key(Key::W, false);
            w.advance(1.5f, 0.02f);
            if (std::string(c.action) == "Jumping") return vy > 1 || d.y > 0.1f || !w.pc->isGrounded;
            if (walk) return d.z > 3.5f;  // at 9 a second, not 5
            return d.z > 1.5f;
        };
        EXPECT_FALSE(act(c.shipped)) << c.action << ": the shipped key";
        EXPECT_TRUE(act(c.chosen)) << c.action << ": the chosen key";
    }
}

TEST(HandPlayerBody, JumpsAboutItsHeight) {
    Walker w;
    ASSERT_TRUE(w.make());
    w.key(Key::Space, true);
    w.step(0.01f);
    w.key(Key::Space, false);
    // A jump of height h needs a speed of sqrt(2 * g * h): with 1.2 and 18 that is about 6.57. One
    // step of gravity, 18 * 0.01 = 0.18, is already taken off, which leaves about 6.39.
    EXPECT_NEAR(w.pc->verticalVelocity, std::sqrt(1.2f * 2 * 18) - 18 * 0.01f, 0.05f);
    float top = 0;
    // The flight lasts about 2 * 6.57 / 18 = 0.73 s, so 1.5 s of small steps surely includes the
    // top.
    for (int i = 0; i < 150; ++i) {
        w.step(0.01f);
        top = std::max(top, w.find("Body")->transform().position().y);
    }
    EXPECT_NEAR(top, 1.2f, 0.1f);
}

TEST(HandPlayerBody, BigPointerJumpsAreNoLookInTheFirstSixSecondsAndTheFreezeStopsIt) {
    Walker w;
    ASSERT_TRUE(w.make());
    // The mouse turns the view with the pointer captured, so this is set before the first move.
    InputSystem::of(w.world()).setPointerCaptured(true);
    // (80, 20) pixels are (8, 2) on the axes: squared 68.
    w.mouse({80, -20});
    w.step(0.02f);
    EXPECT_FLOAT_EQ(w.pc->yaw, 0);
    while (Time::unscaledTime() < 6.1f) w.step(0.1f);
    // The same movement as before, now past six seconds, is accepted: 8 on the axis turns 64
    // degrees and 2 turns 16, so the view turns 8 degrees per unit.
    w.mouse({80, -20});
    w.step(0.02f);
    EXPECT_NEAR(w.pc->yaw, 64, 0.01f);
    EXPECT_NEAR(w.pc->pitch, -16, 0.01f) << "pointer up looks up";
    // A finger dragged 50 px right (not on a widget) turns the view like the mouse.
    InputEvent f;
    f.type = InputEvent::Type::TouchDown;
    f.finger = 1;
    f.position = {600, 300};
    InputSystem::of(w.world()).feed(f);
    // The finger's landing gets its own frame, so that the drag is measured from 600 and gives 50
    // pixels, 5 units, 40 degrees.
    w.step(0.02f);
    f.type = InputEvent::Type::TouchMove;
    f.position = {650, 300};
    InputSystem::of(w.world()).feed(f);
    w.step(0.02f);
    f.type = InputEvent::Type::TouchUp;
    InputSystem::of(w.world()).feed(f);
    w.step(0.02f);
    EXPECT_NEAR(w.pc->yaw, 64 + 40, 0.01f);
    // The argument works the other way round from its name: true freezes the player and disables
    // the component, false lets it go again.
    w.pc->SetEnable(true);
    EXPECT_FALSE(w.pc->enabled());
    // Mouse and key are both fed during the freeze, and neither the yaw of 104 nor the position
    // may change.
    w.mouse({80, 0});
    w.key(Key::W, true);
    w.advance(0.5f, 0.02f);
    EXPECT_NEAR(w.pc->yaw, 104, 0.01f);
    EXPECT_NEAR(w.find("Body")->transform().position().z, 0, 0.01f);
    w.pc->SetEnable(false);
    // W is still down from the freeze, so the body walks without a new key event. It now faces 104
    // degrees and hardly moves along z, which is why the whole distance is measured.
    w.advance(0.5f, 0.02f);
    EXPECT_GT(w.find("Body")->transform().position().magnitude(), 0.5f);
}

}  // namespace

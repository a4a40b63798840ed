// The shipped levels as a restless player tries them: double jumps and strafing against the
// walls never leave a room, and the pause panel hides what the player sees of the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;

namespace {

using e2e::kDt;

class LevelsClosed : public e2e::PlayerWalk {
protected:
    Rigidbody* rb = nullptr;
    Collider* capsule = nullptr;
    Vector3 last;
    float deepest = 0;      // m the body was inside something solid, at worst
    std::string crossed;    // what the body's centre passed through, if anything

    void press(Key k, float hold = 0.1f, float dt = kDt) {
        key(k, true);
        watch(hold, dt);
        key(k, false);
    }
    // What the player's body collides with: no trigger, no loose body, no pair it ignores.
    bool solid(const Collider* c) const {
        if (c->isTrigger || c == capsule) return false;
        if (Rigidbody* b = c->attachedRigidbody(); b && !b->isKinematic) return false;
        return !physics::getIgnoreCollision(*c, *capsule) &&
               !physics::getIgnoreLayerCollision(c->sceneObject().layer(), capsule->sceneObject().layer());
    }
    bool overlaps(Vector3 centre, float r, float half) const {
        for (float dy = -half; dy <= half + 1e-3f; dy += 0.1f)
            for (Collider* c : physics::overlapSphere(centre + Vector3(0, dy, 0), r, physics::AllLayers,
                                                      QueryTriggers::Ignore))
                if (solid(c)) return true;
        return false;
    }
    // How far the capsule is inside solid colliders (to the millimetre).
    float depth() const {
        Bounds b = capsule->bounds();
        float r = std::min(b.extents.x, b.extents.z), half = b.extents.y - r;
        Vector3 centre = rb->position() + (b.center - body->position());
        float in = 0, out = r;
        if (!overlaps(centre, r - 0.002f, half)) return 0;
        while (out - in > 0.001f) {
            float m = (in + out) / 2;
            (overlaps(centre, r - m, half) ? in : out) = m;
        }
        return out;
    }
    // Frames at `dt`, each checked: the body sinks into nothing and its centre passes through nothing.
    void watch(float seconds, float dt) {
        if (!rb) return tw.advance(seconds, dt);
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) {
            tw.step(dt);
            Vector3 now = rb->position(), way = now - last;
            if (crossed.empty() && way.magnitude() > 1e-4f)
                for (const RaycastHit& h : physics::raycastAll(Ray(last, way), way.magnitude(), physics::AllLayers,
                                                               QueryTriggers::Ignore))
                    if (h.collider && solid(h.collider)) {
                        crossed = h.collider->sceneObject().name();
                        break;
                    }
            last = now;
            deepest = std::max(deepest, depth());
        }
    }
    // The middle mouse button dashes.
    void dash(float dt) {
        InputEvent e;
        e.type = InputEvent::Type::MouseDown;
        e.mouseButton = MouseButton::Middle;
        InputSystem::of(tw.world()).feed(e);
        watch(0.05f, dt);
        e.type = InputEvent::Type::MouseUp;
        InputSystem::of(tw.world()).feed(e);
    }
    // Runs at the wall ahead: W held, a jump, a second jump at the top and a dash, strafing
    // left and right, for a few seconds, at `dt` seconds a frame.
    void jumpAtTheWall(float dt) {
        SceneObject* p = tw.world().findWithTag("Player");
        rb = p->getComponent<Rigidbody>();
        capsule = p->getComponent<Collider>();
        last = rb->position();
        deepest = 0;
        crossed.clear();
        key(Key::W, true);
        for (Key side : {Key::A, Key::D, Key::A}) {
            key(side, true);
            press(Key::Space, 0.1f, dt);
            watch(0.4f, dt);  // the second jump near the top of the first
            press(Key::Space, 0.1f, dt);
            watch(0.1f, dt);
            dash(dt);  // and a dash at the wall from the top of the second jump
            watch(0.75f, dt);
            key(side, false);
        }
        key(Key::W, false);
        watch(1.f, dt);
    }
};

struct Spot {
    const char* level;
    std::vector<Vector2> route;
    float heading;           // faces the wall
    float wait = 0;          // seconds before walking (Level0's lift opens at 8 s)
};

// Jumps, dashes, wall runs and bounces come at walls and ceilings at 5 to 7 m/s: at no frame rate may
// the body sink into them (the physics alone lets it in by a tenth of a metre, and through a
// thin ceiling at a little more), pass through one, or end anywhere but on a floor.
TEST_F(LevelsClosed, DoubleJumpsAtTheWallsStayInside) {
    const Spot spots[] = {
        {"Level0", {}, 180},
        {"Level0", {{0, -6.5f}, {0, -3}}, 90, 8.5f},
        {"Level0", {{0, -6.5f}, {0, 1.5f}}, -90, 8.5f},  // the locker room is off this wall
        {"Level0", {{0, -6.5f}, {0, 3.3f}}, 0, 8.5f},
        {"Level1", {}, 180},
        {"Level1", {{0, 3}, {0, 20}}, 90},
        {"Level1", {{0, 3}, {0, 11.5f}}, -90},  // the office and the lab are off this wall
        {"Level1", {{0, 3}, {0, 38}}, 90},      // strafing takes the player into the freight car
        {"Level1", {{0, 3}, {0, 42}}, 0},       // the freight car
    };
    for (const Spot& s : spots)
    for (float fps : {30.f, 60.f, 120.f, 144.f, 240.f}) {
        SCOPED_TRACE(std::string(s.level) + " facing " + std::to_string(s.heading) + " from (" +
                     std::to_string(s.route.empty() ? 0 : s.route.back().x) + ", " +
                     std::to_string(s.route.empty() ? 0 : s.route.back().y) + ") at " + std::to_string(int(fps)) + " fps");
        ASSERT_NO_FATAL_FAILURE(startIn(s.level));
        tw.advance(s.wait, kDt);
        for (Vector2 at : s.route) ASSERT_TRUE(walkTo(at.x, at.y));
        ASSERT_TRUE(face(s.heading));
        jumpAtTheWall(1.f / fps);
        EXPECT_LT(deepest, 0.04f) << "sank into a wall, floor or ceiling";
        EXPECT_EQ(crossed, "") << "passed through";
        Vector3 p = rb->position();
        // (On the floor, or on a desk or a crate standing on it.)
        EXPECT_TRUE(physics::raycast(Ray(p, Vector3::down()), 3.2f, LayerMask::getMask({"Ground"}), QueryTriggers::Ignore))
            << "ends over a floor of the level, at (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_GT(p.y, 0.5f) << "on a floor";
        EXPECT_LT(p.y, 3.2f) << "under the ceiling";
    }
}

// Where the corridor's floor meets the freight car's (z 40), a double jump is a double jump:
// no touch of the seam in the air counts as a landing that gives the jumps back. Run straight
// up the middle, clear of the walls (a wall run or a bounce off a wall gives jumps back by
// design), with the jump at several distances before the seam, at 30, 60 and 120 fps.
TEST_F(LevelsClosed, ADoubleJumpOverTheFreightCarsSillGivesNoThirdJump) {
    for (float fps : {30.f, 60.f, 120.f})
    for (float jumpAt : {37.6f, 38.3f, 39.0f, 39.7f}) {
        SCOPED_TRACE("jump at z " + std::to_string(jumpAt) + ", " + std::to_string(int(fps)) + " fps");
        const float step = 1.f / fps;
        dt = step;
        ASSERT_NO_FATAL_FAILURE(startIn("Level1"));
        ASSERT_TRUE(route({{0, 3}, {0, 33}}));
        ASSERT_TRUE(face(0));
        auto* move = body->sceneObject().getComponent<holvane::PlayerMovement>();
        key(Key::W, true);
        while (body->position().z < jumpAt) tw.step(step);
        press(Key::Space, 0.05f, step);
        tw.advance(0.3f, step);
        press(Key::Space, 0.05f, step);
        ASSERT_EQ(move->jumpCount, move->maxJumps - 2) << "two jumps spent";
        key(Key::W, false);
        int most = move->jumpCount;
        bool wallRun = false;
        for (float t = 0; t < 2; t += step) {
            tw.step(step);
            if (move->grounded && body->position().y < 1.05f) break;  // down on the car's floor
            most = std::max(most, move->jumpCount);
            wallRun |= move->wallRunning;
        }
        ASSERT_FALSE(wallRun) << "the run stayed clear of the walls";
        EXPECT_EQ(most, move->maxJumps - 2) << "no jump given back in the air";
        EXPECT_TRUE(move->grounded) << "landed";
        tw.advance(0.1f, step);
        EXPECT_EQ(move->jumpCount, move->maxJumps) << "the landing gives them back";
    }
}

// Escape opens the pause panel: the level's prompts and labels and the held items go under
// it, and come back on the second press.
TEST_F(LevelsClosed, ThePausePanelHidesTheLevelsInterface) {
    struct Case {
        const char* level;
        const char* ui;
        const char* weapons;
    };
    const Case cases[] = {
        {"Level0", "Player/Lab UI", "Player/CameraHolder/CameraPitch/CameraEffects/Main Camera/WeaponHolder/Weapons"},
        {"Level1", "Level UI", "PlayerRig/CameraHolder/CameraPitch/CameraEffects/Main Camera/WeaponHolder/Weapons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(startIn(c.level));
        ASSERT_TRUE(shown(c.ui));
        ASSERT_TRUE(shown(c.weapons));
        press(Key::Escape, kDt);
        tw.advance(0.2f, kDt);
        EXPECT_FALSE(shown(c.ui));
        EXPECT_FALSE(shown(c.weapons));
        tw.advance(6, kDt);  // the pause menu's advertisement holds the pause until it is gone
        press(Key::Escape, kDt);
        tw.advance(0.2f, kDt);
        EXPECT_TRUE(shown(c.ui));
        EXPECT_TRUE(shown(c.weapons));
    }
}

}  // namespace

// The shipped levels as a restless player tries them: double jumps and strafing against the
// walls never leave a room, and the pause panel hides what the player sees of the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;

namespace {

using e2e::kDt;

class LevelsClosed : public e2e::PlayerWalk {
protected:
    void press(Key k, float hold = 0.1f, float dt = kDt) {
        key(k, true);
        tw.advance(hold, dt);
        key(k, false);
    }
    // Runs at the wall ahead: W held, a jump and a second jump at the top, strafing left and
    // right, for a few seconds, at `dt` seconds a frame.
    void jumpAtTheWall(float dt) {
        key(Key::W, true);
        for (Key side : {Key::A, Key::D, Key::A}) {
            key(side, true);
            press(Key::Space, 0.1f, dt);
            tw.advance(0.4f, dt);  // the second jump near the top of the first
            press(Key::Space, 0.1f, dt);
            tw.advance(0.9f, dt);
            key(side, false);
        }
        key(Key::W, false);
        tw.advance(1.f, dt);
    }
};

struct Spot {
    const char* level;
    std::vector<Vector2> route;
    float heading;           // faces the wall
    Vector2 lo, hi;          // the room the player must still be in
    float wait = 0;          // seconds before walking (Level0's lift opens at 8 s)
};

TEST_F(LevelsClosed, DoubleJumpsAtTheWallsStayInside) {
    const Spot spots[] = {
        {"Level0", {}, 180, {-1.2f, -10.2f}, {1.2f, -7.8f}},
        {"Level0", {{0, -6.5f}, {0, -3}}, 90, {-1.5f, -8}, {1.5f, 4}, 8.5f},
        {"Level0", {{0, -6.5f}, {0, 1.5f}}, -90, {-7.5f, -8}, {1.5f, 4}, 8.5f},  // the locker room is off this wall
        {"Level0", {{0, -6.5f}, {0, 3.3f}}, 0, {-1.5f, -8}, {1.5f, 4}, 8.5f},
        {"Level1", {}, 180, {-5, -6}, {5, 4}},
        {"Level1", {{0, 3}, {0, 20}}, 90, {-1.5f, 4}, {1.5f, 40}},
        {"Level1", {{0, 3}, {0, 11.5f}}, -90, {-7, 4}, {1.5f, 40}},  // the office and the lab are off this wall
        {"Level1", {{0, 3}, {0, 38}}, 90, {-1.5f, 4}, {1.5f, 44}},
        {"Level1", {{0, 3}, {0, 42}}, 0, {-2, 4}, {2, 44}},  // the freight car
    };
    for (const Spot& s : spots)
    for (float fps : {30.f, 60.f, 120.f}) {
        SCOPED_TRACE(std::string(s.level) + " facing " + std::to_string(s.heading) + " from (" +
                     std::to_string(s.route.empty() ? 0 : s.route.back().x) + ", " +
                     std::to_string(s.route.empty() ? 0 : s.route.back().y) + ") at " + std::to_string(int(fps)) + " fps");
        ASSERT_NO_FATAL_FAILURE(startIn(s.level));
        tw.advance(s.wait, kDt);
        for (Vector2 at : s.route) ASSERT_TRUE(walkTo(at.x, at.y));
        ASSERT_TRUE(face(s.heading));
        jumpAtTheWall(1.f / fps);
        Vector3 p = body->position();
        EXPECT_GT(p.x, s.lo.x);
        EXPECT_LT(p.x, s.hi.x);
        EXPECT_GT(p.z, s.lo.y);
        EXPECT_LT(p.z, s.hi.y);
        EXPECT_GT(p.y, 0.5f) << "on a floor";
        EXPECT_LT(p.y, 3.2f) << "under the ceiling";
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

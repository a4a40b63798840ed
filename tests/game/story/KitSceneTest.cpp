// Kit behaviours that need the physics world, the pointer or templates.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/story/JumpPad.h"
#include "game/story/LineEffect.h"
#include "game/story/ParticleSystemSpawner.h"
#include "game/story/TriggerAction.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;
using kittest::any;
using kittest::shown;

namespace {
// The pad is a 2 x 1 x 2 trigger at the origin. Crate and Ghost start inside it and each lacks one
// thing the runner has: Crate has a body but no Player tag, Ghost has the tag but no Rigidbody.
// Gravity is off, so a vertical speed can come from the pad alone.
const char* kPad = R"({"objects": [
    {"name": "Pad", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]},
                                   {"type": "JumpPad", "jumpForce": 9, "jumpDuration": 0.09}]},
    {"name": "Runner", "tag": "Player", "position": [0, 0.3, 10],
     "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "useGravity": false}]},
    {"name": "Crate", "position": [0.5, 0.3, 0.5],
     "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody", "useGravity": false}]},
    {"name": "Ghost", "tag": "Player", "position": [-0.8, 0.3, -0.8], "components": [{"type": "SphereCollider", "radius": 0.2}]}]})";
}  // namespace

TEST(JumpPad, PushGrowsFromZeroAndEndsAtEntrySpeedPlusJumpForce) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kPad));
    auto* runner = tw.get<Rigidbody>("Runner");
    auto* crate = tw.get<Rigidbody>("Crate");
    tw.step(0.02f);
    // The runner starts ten metres away and is placed in the trigger only after a first step, so
    // its entry falls in the first frame of the loop. The sideways speed of 1 shows later that the
    // push leaves the horizontal motion alone.
    any(tw, "Runner")->transform().setPosition({0, 0.3f, 0});
    runner->setVelocity({0, 0, 1});
    // Frames of one fixed step each. The entry step adds 0; then 9 × elapsed ÷ 0.09 per
    // frame (2, 4, 6, 8 m/s); when elapsed reaches the duration the speed is set to entry + 9.
    const float expectedY[] = {0, 2, 6, 12, 20, 9, 9};
    // The additions pile up: 2 + 4 + 6 + 8 gives 20 after frame 4. In frame 5 elapsed is 0.10,
    // past 0.09, so the speed drops to 0 + 9 = 9; frame 6 checks that nothing is added afterwards.
    for (int i = 0; i < 7; ++i) {
        tw.step(0.02f);
        EXPECT_NEAR(runner->velocity().y, expectedY[i], 1e-3f) << "frame " << i;
        EXPECT_NEAR(runner->velocity().z, 1.f, 1e-4f);
    }
    EXPECT_EQ(crate->velocity(), Vector3(0, 0, 0)) << "not tagged Player";
    // By now the runner's own push has ended too, so a count of zero covers both: that routine
    // finished and Ghost left none running.
    EXPECT_EQ(tw.world().routineCount(), 0u) << "the bodiless Player collider started nothing";
}

TEST(LineEffect, DrawsFromItsOwnObjectWhenNoStartIsSetAndFollowsTheTarget) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Beam", "position": [1, 2, 3], "components": [{"type": "LineRenderer"}, {"type": "LineEffect", "targetTransform": {"ref": "t"}}]},
        {"name": "Target", "id": "t", "position": [4, 2, 3]}]})"));
    tw.step();
    auto* line = tw.get<LineRenderer>("Beam");
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->getPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line->getPosition(1), Vector3(4, 2, 3));
    // The target moves after the line was first drawn. An end point read only once would still be
    // (4, 2, 3) after the next step.
    any(tw, "Target")->transform().setPosition({0, 0, 0});
    tw.step();
    EXPECT_EQ(line->getPosition(1), Vector3(0, 0, 0));
}

TEST(TriggerAction, PointerOverItsColliderShowsTheHighlight) {
    test::TestWorld tw;
    // Glow starts hidden, so only the hover can show it. Blind has no camera set and is there for
    // the log check at the end.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Cam", "id": "cam", "components": [{"type": "Camera"}]},
        {"name": "Button", "position": [0, 0, 5], "components": [{"type": "BoxCollider"},
            {"type": "TriggerAction", "raycastCamera": {"ref": "cam"}, "HoverOverObject": {"ref": "glow"}}]},
        {"name": "Glow", "id": "glow", "active": false},
        {"name": "Blind", "components": [{"type": "TriggerAction"}]}]})"));
    auto& input = InputSystem::of(tw.world());
    auto* cam = tw.get<Camera>("Cam");
    // Each call feeds one pointer move and runs exactly one frame, which the message count at the
    // end relies on.
    auto pointAt = [&](Vector2 p) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        e.position = p;
        input.feed(e);
        tw.step();
    };
    // The centre comes from the camera's current pixel size, not from fixed numbers, because the
    // screen size may differ between runs. The ray through it meets the button five metres ahead,
    // while the one through (10, 10) misses it.
    Vector2 centre{cam->pixelWidth() / 2.f, cam->pixelHeight() / 2.f};
    pointAt({10, 10});
    EXPECT_FALSE(shown(tw, "Glow"));
    pointAt(centre);
    EXPECT_TRUE(shown(tw, "Glow"));
    pointAt({10, 10});
    EXPECT_FALSE(shown(tw, "Glow"));
    EXPECT_EQ(tw.log().count("Raycast camera is not assigned!"), 3) << "every frame";
}

TEST(ParticleSystemSpawner, SpawnsUnderTheSpawnPointUnturnedAndPlaying) {
    test::TestWorld tw;
    // The nozzle hangs under a pipe turned by 90 degrees, so a rotation inherited from the parent
    // would show up in the spawned effect. Broken has a template but no spawn point.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Spawner", "components": [{"type": "ParticleSystemSpawner", "particleSystemTemplate": "FxSparks", "spawnPoint": {"ref": "nozzle"}}]},
        {"name": "Pipe", "rotation": [0, 90, 0], "children": [{"name": "Nozzle", "id": "nozzle", "position": [0, 1, 2]}]},
        {"name": "Broken", "components": [{"type": "ParticleSystemSpawner", "particleSystemTemplate": "FxSparks"}]}]})"));
    tw.step();
    tw.get<ParticleSystemSpawner>("Spawner")->InstantiateParticleSystem();
    Transform* nozzle = any(tw, "Nozzle") ? &any(tw, "Nozzle")->transform() : nullptr;
    ASSERT_NE(nozzle, nullptr);
    // One call must give exactly one child; the checks below take child 0 as the spawned effect.
    ASSERT_EQ(nozzle->childCount(), 1);
    Transform* fx = nozzle->child(0);
    EXPECT_LT(Vector3::distance(fx->position(), nozzle->position()), 1e-4f);
    EXPECT_TRUE(fx->rotation() == Quaternion::identity()) << "no rotation in the world, although the pipe is turned";
    auto* ps = fx->sceneObject().getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying()) << "the template does not play on its own";
    tw.get<ParticleSystemSpawner>("Broken")->InstantiateParticleSystem();
    EXPECT_TRUE(tw.log().contains("ParticleSystemSpawner on Broken: the particle system template or the spawn point is not assigned."));
}

// A carried crate at 144 frames a second: drawn moving and turning every frame while the
// hand-cursor player walks and turns, at most one physics step behind its simulated pose.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/handling/Liftable.h"
#include "game/handling/PlayerInteractions.h"
#include "tests/support/DrawProbe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr float k144 = 1.f / 144.f;

void feed(test::TestWorld& tw, InputEvent::Type type, Vector2 delta = {}) {
    InputEvent e;
    e.type = type;
    e.delta = delta;
    e.key = Key::W;
    InputSystem::of(tw.world()).feed(e);
}

}  // namespace

TEST(SmoothCarry, ACarriedCrateIsDrawnMovingAndTurningEveryFrame) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "layer": "Ground", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [60, 0.1, 60]}]},
        {"template": "HandPlayer"},
        {"name": "Crate", "layer": "Interactable", "position": [0, 1.4, 1.2], "components": [{"type": "Rigidbody", "mass": 2},
         {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Liftable"}]}]})"));
    auto* crate = tw.get<Liftable>("Crate");
    ASSERT_TRUE(crate);
    Rigidbody* rb = crate->Body.get();
    auto& probe = test::DrawProbe::add(tw.world());
    probe.watch(rb->transform());
    tw.frames(20, k144);
    feed(tw, InputEvent::Type::MouseDown);
    tw.step(k144);
    feed(tw, InputEvent::Type::MouseUp);
    tw.frames(60, k144);
    ASSERT_TRUE(crate->IsLift) << "picked up with the mouse";

    feed(tw, InputEvent::Type::KeyDown);  // walk on
    tw.frames(30, k144);
    Vector3 lastPos = probe.position();
    Quaternion lastRot = probe.drawn[0].rotation();
    for (int f = 0; f < 60; ++f) {
        feed(tw, InputEvent::Type::MouseMove, {1, 0});  // and keep turning
        tw.step(k144);
        Vector3 pos = probe.position();
        Quaternion rot = probe.drawn[0].rotation();
        EXPECT_GT(Vector3::distance(pos, lastPos), 1e-4f) << "frame " << f << ": drawn standing still";
        if (f > 3) EXPECT_GT(Quaternion::angle(rot, lastRot), 1e-3f) << "frame " << f << ": drawn not turning";
        // The hand moves at walking speed plus the turn: one step of that is well under 0.2 m.
        EXPECT_LT(Vector3::distance(pos, rb->position()), 0.2f) << "frame " << f;
        EXPECT_LT(Quaternion::angle(rot, rb->rotation()), 5.f) << "frame " << f;
        lastPos = pos;
        lastRot = rot;
    }
    EXPECT_TRUE(crate->IsLift);
}

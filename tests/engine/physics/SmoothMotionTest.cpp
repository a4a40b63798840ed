/*
 * Compares where a body is drawn with where it is simulated, when frames are shorter than physics
 * steps. Each test builds a world, lets a draw probe watch the ball's transform, and advances
 * frame by frame while reading the probe's drawn pose against the rigidbody's own. The probe has
 * to be watching before the frames whose poses are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/DrawProbe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;          // the project's fixed step
// A frame lasts about 6.9 ms against a 20 ms step, so roughly two frames in three run no step at
// all. Without smoothing, the ball would stand still in those.
constexpr float k144 = 1.f / 144.f;     // a frame at 144 Hz

const char* kBall = R"({"name": "Ball", "position": [0, 10, 0], "components": [
    {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]})";

}  // namespace

TEST(SmoothMotion, FallingBodyIsDrawnMovingEveryFrameAtMostOneStepBehind) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kBall));
    auto* rb = tw.get<Rigidbody>("Ball");
    auto& probe = test::DrawProbe::add(tw.world());
    probe.watch(rb->transform());
    ASSERT_TRUE(physics::smoothMotion()) << "on by default";
    // Twenty frames are about 0.14 s, or six steps, so the ball is already falling when the
    // comparison starts.
    tw.frames(20, k144);  // under way
    float last = probe.position().y;
    for (int f = 0; f < 144; ++f) {
        tw.step(k144);
        Vector3 drawn = probe.position(), sim = rb->position();
        EXPECT_LT(drawn.y, last) << "frame " << f << ": the drawn body stood still";
        // Behind the simulation (above it, falling), by less than one step of travel.
        float oneStep = rb->velocity().magnitude() * kStep + 1e-4f;
        EXPECT_GE(drawn.y, sim.y - 1e-5f) << "frame " << f;
        EXPECT_LE(drawn.y - sim.y, oneStep) << "frame " << f;
        EXPECT_EQ(rb->transform().position(), sim) << "the transform keeps the simulated pose";
        EXPECT_PRED_FORMAT3(test::vecNear, rb->drawnPosition(), drawn, 1e-5f);
        last = drawn.y;
    }
}

TEST(SmoothMotion, OffDrawsTheSimulatedPoseAndSimulatesTheSame) {
    // Each run has a world of its own and the same frame times, so the final positions can be
    // compared exactly, without a tolerance.
    auto run = [](bool smooth) {
        test::TestWorld tw;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // position.
        EXPECT_TRUE(tw.build(kBall));
        physics::setSmoothMotion(smooth);
        auto* rb = tw.get<Rigidbody>("Ball");
        auto& probe = test::DrawProbe::add(tw.world());
        probe.watch(rb->transform());
        for (int f = 0; f < 100; ++f) {
            tw.step(k144);
            if (!smooth) EXPECT_EQ(probe.position(), rb->position()) << "frame " << f;
        }
        return rb->position();
    };
    EXPECT_EQ(run(true), run(false)) << "the setting changes drawing only";
}

TEST(SmoothMotion, BodyAtRestIsDrawnAtRest) {
    test::TestWorld tw;
    // The floor's top is at -0.5 + 0.5 = 0, so a ball of radius 0.5 at height 0.5 starts out just
    // touching it.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Ball", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}]})"));
    auto* rb = tw.get<Rigidbody>("Ball");
    auto& probe = test::DrawProbe::add(tw.world());
    probe.watch(rb->transform());
    rb->setVelocity({2, 0, 0});
    tw.advance(0.1f, k144);
    rb->sleep();  // stops between two different steps
    // Ten frames are about 0.07 s, more than three steps, so the drawn pose has time to settle
    // before it is compared exactly.
    tw.frames(10, k144);
    for (int f = 0; f < 10; ++f) {
        tw.step(k144);
        EXPECT_EQ(probe.position(), rb->position()) << "frame " << f << ": a still body must not flicker";
    }
}

// Moved by code, a body is drawn where it was put and never across the gap.
TEST(SmoothMotion, TeleportsDoNotSmear) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&, test::DrawProbe&)> move;
    };
    // The ball falls at x 0 and the target is at x 30, so a pose blended between the two shows up
    // as an x in between.
    const Vector3 to{30, 5, 0};
    const Case cases[] = {
        {"setPosition between frames", [&](Rigidbody& rb, test::DrawProbe&) { rb.setPosition(to); }},
        {"transform moved between frames", [&](Rigidbody& rb, test::DrawProbe&) { rb.transform().setPosition(to); }},
        {"transform moved late in a frame, after its steps",
         [&](Rigidbody& rb, test::DrawProbe& p) {
             // Runs once: the callback clears itself after the move, so later frames leave the
             // body alone.
             p.lateInFrame = [&rb, &p, to] {
                 rb.transform().setPosition(to);
                 p.lateInFrame = nullptr;
             };
         }},
        {"movePosition far", [&](Rigidbody& rb, test::DrawProbe&) { rb.movePosition(to); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(kBall));
        auto* rb = tw.get<Rigidbody>("Ball");
        auto& probe = test::DrawProbe::add(tw.world());
        probe.watch(rb->transform());
        tw.frames(30, k144);
        c.move(*rb, probe);
        // Twelve frames are about 83 ms, or four steps, enough for the waiting movePosition to be
        // carried out before the final check.
        for (int f = 0; f < 12; ++f) {
            tw.step(k144);
            // movePosition waits for the next step: until then the body is drawn where it was.
            float x = probe.position().x;
            EXPECT_TRUE(x < 1e-4f || x > 29.99f) << "frame " << f << " after the move: drawn at x " << x;
        }
        EXPECT_GT(probe.position().x, 29.99f);
    }
}

TEST(SmoothMotion, MoveRotationOfADynamicBodyIsDrawnAsATurn) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Ball", "position": [0, 10, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]})"));
    auto* rb = tw.get<Rigidbody>("Ball");
    auto& probe = test::DrawProbe::add(tw.world());
    probe.watch(rb->transform());
    float lastDrawn = 0;
    for (int f = 0; f < 60; ++f) {
        // Two degrees more per frame end at 120 after 60 frames, so the angle read back below can
        // grow throughout without wrapping.
        rb->moveRotation(Quaternion::euler(0, 2.f * static_cast<float>(f + 1), 0));  // the last one before a step counts
        tw.step(k144);
        float drawn = probe.drawn[0].rotation().eulerAngles().y;
        // The first frames are left out: no step may have run yet, or the drawn turn may only just
        // be starting.
        if (f > 4) EXPECT_GT(drawn, lastDrawn) << "frame " << f << ": the turn is drawn smoothly";
        lastDrawn = drawn;
    }
}

// The player's view drawn between physics steps: at display rates above the step rate the
// camera moves every frame, never more than one step behind the body, while the look
// stays immediate. Played through the keyboard and mouse.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/DrawProbe.h"

using namespace engine;
using namespace holvane;
using T = InputEvent::Type;

namespace {

constexpr float kStep = 0.02f;
const Vector2 kPad(900, 300);  // the slide pad at 1280 x 720

class SmoothCamera : public ::testing::TestWithParam<float> {
public:
    std::unique_ptr<player_test::PlayerWorld> tw;
    Rigidbody* rb = nullptr;
    Transform* cam = nullptr;
    test::DrawProbe* probe = nullptr;
    float dt() const { return GetParam(); }

    void make(bool smooth) {
        tw = std::make_unique<player_test::PlayerWorld>();
        ASSERT_TRUE(tw->build(R"({"objects": [
          {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"template": "Player", "position": [0, 1.02, 0]}]})"));
        physics::setSmoothMotion(smooth);
        rb = tw->get<Rigidbody>("PlayerRig/Player");
        SceneObject* c = tw->find("PlayerRig/CameraHolder/CameraPitch/CameraEffects/Main Camera");
        ASSERT_TRUE(rb && c);
        cam = &c->transform();
        probe = &test::DrawProbe::add(tw->world());
        probe->watch(*cam);
        tw->advance(0.6f, dt());
        // A click on the slide pad takes the mouse for looking.
        feed(mouse(T::MouseMove, {}, kPad));
        feed(mouse(T::MouseDown, {}, kPad));
        tw->step(dt());
        feed(mouse(T::MouseUp, {}, kPad));
        tw->step(dt());
    }
    static InputEvent mouse(T type, Vector2 delta, Vector2 at = {}) {
        InputEvent e;
        e.type = type;
        e.delta = delta;
        e.position = at;
        e.mouseButton = MouseButton::Left;
        return e;
    }
    void feed(const InputEvent& e) { InputSystem::of(tw->world()).feed(e); }
    // How far the body travels in one step at its speed now.
    float oneStep() const { return rb->velocity().magnitude() * kStep + 1e-3f; }
};

}  // namespace

TEST_P(SmoothCamera, WalkingAndTurningTheViewMovesEveryFrameAtMostOneStepBehind) {
    make(true);
    tw->key(Key::W, true);
    tw->advance(0.5f, dt());  // up to speed
    Vector3 last = probe->position(), body = rb->position();
    float stepTravel = 0;  // how far the body went in its last step (one at most per frame here)
    for (int f = 0; f < 60; ++f) {
        feed(mouse(T::MouseMove, {4, 0}));
        tw->step(dt());
        if (rb->position() != body) stepTravel = Vector3::distance(rb->position(), body), body = rb->position();
        Vector3 drawn = probe->position(), sim = cam->position();
        EXPECT_GT(Vector3::distance(drawn, last), 1e-4f) << "frame " << f << ": the view stood still";
        if (stepTravel > 0) EXPECT_LE(Vector3::distance(drawn, sim), stepTravel + 1e-4f) << "frame " << f;
        EXPECT_LE(drawn.z, sim.z + 1e-4f) << "frame " << f << ": drawn behind the walk, not ahead";
        // The turn of this frame is drawn this frame.
        EXPECT_PRED_FORMAT3(test::rotNear, probe->drawn[0].rotation(), cam->rotation(), 1e-3f);
        last = drawn;
    }
    tw->key(Key::W, false);
}

TEST_P(SmoothCamera, OffDrawsTheViewWhereTheSimulationPutsIt) {
    make(false);
    tw->key(Key::W, true);
    for (int f = 0; f < 60; ++f) {
        tw->step(dt());
        EXPECT_PRED_FORMAT3(test::vecNear, probe->position(), cam->position(), 1e-5f) << "frame " << f;
    }
    tw->key(Key::W, false);
}

TEST_P(SmoothCamera, ComingBackFromAFallDoesNotSmearTheView) {
    make(true);  // the floor ends 30 m ahead, over nothing
    tw->key(Key::W, true);
    bool back = false;
    for (float t = 0; t < 20 && !back; t += dt()) {
        tw->step(dt());
        // A smear would draw the view somewhere on the way between the fall and the floor.
        ASSERT_LE(Vector3::distance(probe->position(), cam->position()), 1.f) << "at " << t << " s";
        back = tw->log().contains("fell out of the level");
    }
    ASSERT_TRUE(back);
    tw->key(Key::W, false);
    for (int f = 0; f < 10; ++f) {
        tw->step(dt());
        EXPECT_LE(Vector3::distance(probe->position(), cam->position()), oneStep() + 0.3f) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SmoothCamera, ::testing::Values(1.f / 144, 1.f / 120),
                         [](const auto& info) { return info.param < 1.f / 130 ? "At144Hz" : "At120Hz"; });

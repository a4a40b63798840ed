// The night level's west wing played by input: the player walks in from the main corridor,
// takes the knife from the locker, is chased by the infected worker that wakes, stabs it
// until it falls as a ragdoll, takes the pistol and the guards' rifle from the security post,
// goes back to the pistol and shoots a mannequin in the store room. A caught player is hurt:
// the view's vignette flares and relaxes. Played at 30, 60 and 120 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/VirtualInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/creatures/EnemyHealth.h"
#include "game/creatures/Infected.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/PistolWithBullets.h"
#include "game/weapons/WeaponSwitcher.h"
#include "tests/e2e/PlayerWalk.h"

using namespace engine;
using namespace holvane;

namespace {


constexpr const char* kWing = "Facility/West wing";

class WestWing : public e2e::PlayerWalk, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        VirtualInput::reset();  // the on-screen buttons' state outlives a world
        dt = GetParam();
        ASSERT_NO_FATAL_FAILURE(startIn("Level1"));
        // The wing is entered through the corridor's west doorway at z 31..33.
        RaycastHit hit;
        if (physics::raycast({0, 1.2f, 32}, {-1, 0, 0}, hit, 3, ~(1 << 2 | 1 << 6)))
            GTEST_SKIP() << "the corridor's west doorway is not open in this build";
    }
    void TearDown() override {
        VirtualInput::reset();
        PlayerWalk::TearDown();
    }
    std::string wing(const char* rest) { return std::string(kWing) + "/" + rest; }
    void tap(const std::string& path) {
        SceneObject* o = tw.find(path);
        ASSERT_NE(o, nullptr) << path << " is not on screen";
        UiSystem::of(tw.world()).layout();
        Vector2 p = o->getComponent<RectTransform>()->rect().center();
        feed(InputEvent::Type::TouchDown, p, Key::None, 3);
        tw.step(dt);
        feed(InputEvent::Type::TouchUp, p, Key::None, 3);
        tw.step(dt);
    }
    // "Fire1" is the left mouse button (and left control, which also crouches, and the
    // attack button on the touch screen).
    void fire(bool down) {
        feed(down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp, {640, 360});
    }
    // Keeps the view on a moving target for `seconds`, one stab a second: a finger on the
    // slide pad turns, another taps the on-screen attack button.
    void stabAt(Transform& target, float seconds) {
        UiSystem::of(tw.world()).layout();
        SceneObject* button = tw.find(wing("Wing UI/Weapon buttons/Fire"));
        ASSERT_NE(button, nullptr) << "the attack button shows once the knife is taken";
        Vector2 at = button->getComponent<RectTransform>()->rect().center();
        float next = 0;
        for (float t = 0; t < seconds; t += dt) {
            Vector3 p = target.position();
            steer(bearing(p.x, p.z), 4);
            if (t >= next) {
                feed(InputEvent::Type::TouchDown, at, Key::None, 3);
                tw.step(dt);
                feed(InputEvent::Type::TouchUp, at, Key::None, 3);
                next = t + 1.05f;
            }
        }
        lift();
    }
    // The knife on the open locker's shelf, through the interaction prompt.
    void takeKnife() {
        useThroughPrompt(wing("Knife locker/Knife in the locker").c_str(), "Hold to take the knife from the locker");
    }
    PlayerStats* stats() { return tw.world().findWithTag("Player")->getComponent<PlayerStats>(); }
};

TEST_P(WestWing, KnifeKillsTheChasingWorkerThenThePistolDropsAMannequin) {
    // Into the hall, up to the locker.
    ASSERT_TRUE(route({{0, 32}, {-4, 32}, {-7.4f, 30}}));
    EXPECT_FALSE(shown(wing("Hall infected").c_str())) << "nobody stirs before the knife is taken";
    takeKnife();
    tw.advance(0.4f, dt);
    auto* holder = tw.world().findWithTag("WeaponHolder")->getComponent<WeaponSwitcher>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->weapons.size(), 1u);
    EXPECT_TRUE(holder->Knife->activeInHierarchy()) << "the knife is in hand";

    // The worker wakes and comes for the player.
    SceneObject* worker = tw.find(wing("Hall infected/Infected worker"));
    ASSERT_NE(worker, nullptr);
    auto* enemy = worker->getComponent<Enemy>();
    Transform& w = worker->transform();
    float start = Vector2(w.position().x - flat().x, w.position().z - flat().y).magnitude();
    tw.advance(1.5f, dt);
    float now = Vector2(w.position().x - flat().x, w.position().z - flat().y).magnitude();
    EXPECT_LT(now, start - 1.5f) << "the worker chases";

    SceneObject* torso = tw.find(wing("Hall infected/Infected worker/Hips/Torso"));
    ASSERT_NE(torso, nullptr);
    float torsoY = torso->transform().position().y;
    // Face it and stab until it falls.
    for (int round = 0; round < 4 && !enemy->isDead; ++round) stabAt(w, 4);
    ASSERT_TRUE(enemy->isDead) << "health left " << enemy->health;
    EXPECT_FALSE(torso->getComponent<Rigidbody>()->isKinematic) << "the limbs are let go";
    tw.advance(2, dt);
    EXPECT_LT(torso->transform().position().y, torsoY - 0.3f) << "the body collapses";
    Vector3 seen = Camera::main()->worldToScreenPoint(torso->transform().position());
    EXPECT_GT(seen.z, 0) << "the ragdoll lies in front of the player";
    EXPECT_GT(stats()->health, 0) << "the fight was survivable";

    // The security post: the pistol with its ammunition.
    ASSERT_TRUE(route({{-6, 32}, {-5, 35}, {-5, 40}, {-4, 43.2f}}));
    useThroughPrompt(wing("Pistol on the desk").c_str(), "Hold to take the pistol");
    tw.advance(0.5f, dt);
    ASSERT_EQ(holder->weapons.size(), 2u);
    EXPECT_TRUE(holder->Pistol->activeInHierarchy());
    EXPECT_FALSE(holder->Knife->activeInHierarchy());
    auto* pistol = holder->Pistol->getComponent<PistolWithBullets>();
    auto* ammo = pistol->currentBulletsText.get();
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->text, " 06");

    // The guards' rifle from the cabinet makes a third weapon; key 2 brings the pistol back.
    ASSERT_TRUE(route({{-5, 42}, {-7.2f, 42}}));
    useThroughPrompt(wing("Rifle in the cabinet").c_str(), "Hold to take the guards' rifle");
    tw.advance(0.5f, dt);
    ASSERT_EQ(holder->weapons.size(), 3u);
    EXPECT_EQ(holder->currentWeaponIndex, 2);
    EXPECT_FALSE(holder->Pistol->activeInHierarchy());
    key(Key::Alpha2, true);
    tw.step(dt);
    key(Key::Alpha2, false);
    tw.advance(0.5f, dt);
    EXPECT_EQ(holder->currentWeaponIndex, 1);
    EXPECT_TRUE(holder->Pistol->activeInHierarchy());

    // Through the spine into the store room: the mannequins wake.
    ASSERT_TRUE(route({{-5, 40}, {-5, 35}, {-8, 35}, {-10.5f, 35}, {-10.5f, 45}, {-13.2f, 45}}));
    SceneObject* m = tw.find(wing("Store mannequins/Mannequin 1"));
    ASSERT_NE(m, nullptr) << "walking in wakes them";
    auto* mannequin = m->getComponent<Enemy>();
    Vector3 mp = m->transform().position();
    ASSERT_TRUE(face(bearing(mp.x, mp.z)));
    fire(true);
    for (float t = 0; t < 3 && !mannequin->isDead; t += dt) {
        Vector3 p = m->transform().position();
        steer(bearing(p.x, p.z), 3);
    }
    fire(false);
    lift();
    EXPECT_TRUE(mannequin->isDead) << "health left " << mannequin->health;
    EXPECT_LT(pistol->currentBullets + pistol->magazineBullets, 18) << "the shots were spent";
    EXPECT_NE(ammo->text, " 06");
}

TEST_P(WestWing, ACaughtPlayerIsHurtSeesTheVignetteFlareAndCanDie) {
    ASSERT_TRUE(route({{0, 32}, {-4, 32}, {-7.4f, 30}}));
    takeKnife();
    auto* view = Camera::main()->sceneObject().getComponent<PostEffects>();
    ASSERT_NE(view, nullptr) << "the player's camera carries the vignette";
    const float rest = view->effectiveVignetteIntensity();
    float full = stats()->health;
    float peak = 0;
    bool relaxed = false;  // back at rest between two hits
    // Standing still: the worker reaches the player and its strikes land.
    for (float t = 0; t < 30 && stats()->health > 0; t += dt) {
        tw.step(dt);
        float v = view->effectiveVignetteIntensity();
        peak = std::max(peak, v);
        relaxed |= peak > rest + 0.5f && std::fabs(v - rest) < 1e-4f;
    }
    EXPECT_LT(stats()->health, full);
    EXPECT_GT(peak, rest + 0.5f) << "the vignette closes in on a hit";
    EXPECT_TRUE(relaxed) << "and opens out again before the next";
    EXPECT_LE(stats()->health, 0) << "left alone, the player dies";
    tw.advance(0.2f, dt);
    EXPECT_TRUE(shown("PlayerRig/PlayerTouchUI/DeathScreen"));
    ASSERT_TRUE(shown("Level UI/Continue")) << "the night's save is offered";
    EXPECT_FALSE(shown("Level UI/Flashlight")) << "the level's hints leave the death screen clear";
    if (GetParam() > 1 / 45.f) {
        // At 30 fps the finger takes the continue: back to the saved scene (the night itself).
        tap("Level UI/Continue");
    } else {
        // Otherwise the restart key loads the level again.
        key(Key::R, true);
        tw.advance(0.3f, dt);
        key(Key::R, false);
    }
    tw.advance(0.5f, dt);
    EXPECT_EQ(scene(), "Level1");
    EXPECT_GT(stats()->health, 0);
    EXPECT_NEAR(Camera::main()->sceneObject().getComponent<PostEffects>()->effectiveVignetteIntensity(), rest, 1e-4f)
        << "the night starts again with a clear view";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WestWing, ::testing::Values(1 / 30.f, 1 / 60.f, 1 / 120.f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             return std::to_string(static_cast<int>(std::lround(1 / i.param))) + "fps";
                         });

}  // namespace

namespace {
// Every room of the wing is reachable on foot from its hall, whatever the corridor's doorway.
TEST(WestWingRooms, EveryRoomIsReachableFromTheHall) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Level1"));
    tw.step(e2e::kDt);  // the navigation mesh is baked with the scene
    struct Room {
        const char* name;
        Vector3 at;
    } rooms[] = {{"security post", {-5, 0, 43}}, {"spine", {-10.5f, 0, 40}}, {"nursery", {-17, 0, 33}},
                 {"store room", {-17, 0, 45}}, {"ward", {-12, 0, 54.3f}}, {"ward's far end", {-4, 0, 58}}};
    for (const Room& r : rooms) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::calculatePath({-5, 0, 32}, r.at, path)) << r.name;
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << r.name;
        EXPECT_LT(Vector3::distance(path.corners.back(), r.at), 0.6f) << r.name;
    }
}
}  // namespace

/*
 * Fires projectiles and sets off barrels in small generated scenes, then checks the damage taken,
 * the bodies pushed and the objects removed. Helper functions write the JSON for a projectile, a
 * box or a barrel, and the tests join these pieces into a scene and step it in frames of 0.02 s.
 * Objects are looked up again by name after stepping, because projectiles and barrels remove
 * themselves and an empty result is how the tests see that one is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/DamageLogTarget.h"
#include "game/weapons/Destructible.h"
#include "game/weapons/ExplosiveBarrel.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;

namespace {

// Counts matching lines, not matches: a line that contains the text twice still adds one.
int countLines(test::TestWorld& tw, const std::string& part) {
    int n = 0;
    for (auto& l : tw.log().lines())
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

// A projectile at the origin flying +z at 10 m/s, on "Ignore Raycast", with a kinematic
// body unless the case says otherwise.
std::string projectile(const std::string& fields, bool body = true, bool kinematic = true) {
    // The extra fields are pasted in after the last default, so they must be empty or begin with a
    // comma. A test may repeat a key, as with a speed of 0 after the default 10, and relies on the
    // later value winning.
    return R"({"name": "Shot", "layer": "Ignore Raycast", "components": [
        {"type": "SphereCollider", "radius": 0.05, "isTrigger": true},)" +
           std::string(body ? R"({"type": "Rigidbody", "isKinematic": )" + std::string(kinematic ? "true" : "false") +
                                  "},"
                            : "") +
           R"({"type": "Bullet", "speed": 10, "damage": 100, "duration": 3, "destination": [0, 0, 50])" + fields +
           "}]}";
}

// The extra text goes into the component list right after the collider, so it too must be empty or
// begin with a comma. The cube is 0.5 wide, which puts its near face 0.25 in front of the given
// position.
std::string box(const std::string& name, Vector3 p, const std::string& extra, const std::string& layer = "Default",
                const std::string& tag = "Untagged") {
    return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
           R"(], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]})" + extra + "]}";
}

const std::string target = R"(, {"type": "DamageLogTarget"})";

TEST(Bullet, WhatItsTriggerMeets) {
    struct Case {
        const char* what;
        std::string scene;  // what stands 2 m ahead
        // Stays 0 both when Front takes nothing and when there is no DamageLogTarget on an object
        // of that name.
        float damage;       // taken by "Front"
        bool gone;          // the projectile is removed within the second
    };
    // The critical case expects 100 * 3 = 300, from the projectile's damage and the
    // criticalMultiplier that the loop passes in. Its Head sits at the local origin of Front, so
    // it also stands 2 m ahead.
    const Case cases[] = {
        {"a damageable thing takes the damage and stops it", box("Front", {0, 0, 2}, target), 100, true},
        {"a critical part passes the multiplied damage to its damageable parent",
         R"({"name": "Front", "position": [0, 0, 2], "components": [{"type": "DamageLogTarget"}], "children": [)" +
             box("Head", {0, 0, 0}, "", "Enemy", "Critical") + "]}",
         300, true},
        {"a critical part without a damageable parent stops it unharmed", box("Head", {0, 0, 2}, "", "Enemy", "Critical"),
         0, true},
        {"a wall on a blocking layer stops it", box("Front", {0, 0, 2}, "", "Wall"), 0, true},
        {"an object on another layer is flown through", box("Front", {0, 0, 2}, "", "Water"), 0, false},
        {"a damageable player is flown through", box("Front", {0, 0, 2}, target, "Water", "Player"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player_test::PlayerWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [)" + projectile(R"(, "criticalMultiplier": 3)") + "," + c.scene + "]}"));
        // In one second the projectile covers 10 m, well past the box at 2 m, while its duration
        // is 3 s. If it is gone by now, it was stopped and did not merely run out of time.
        tw.advance(1.f, 0.02f);
        auto* t = tw.get<DamageLogTarget>("Front");
        EXPECT_EQ(t ? t->totalDamage : 0.f, c.damage);
        EXPECT_EQ(tw.find("Shot") == nullptr, c.gone);
    }
}

TEST(Bullet, TheBlastFallsOffWithDistanceAndPushesBodies) {
    player_test::PlayerWorld tw;
    // A still projectile that explodes when its life is over.
    ASSERT_TRUE(tw.build(R"({"objects": [)" +
                         projectile(R"(, "speed": 0, "duration": 0.1, "explosionOnHit": true, "explosionRadius": 4,
                                       "explosionForce": 500, "explosionVFX": "FxExplosion")") +
                         "," + box("One", {1, 0, 0}, target) + "," + box("Four", {0, 0, 4}, target) + "," +
                         box("Body", {0, 0, -2}, R"(, {"type": "Rigidbody", "useGravity": false})") + "]}"));
    tw.advance(0.2f, 0.02f);
    EXPECT_EQ(tw.find("Shot"), nullptr);
    // The blast starts at the origin with a radius of 4. The results fit a linear falloff measured
    // to the centre of the box: 100 * (1 - 1/4) = 75 at 1 m and 100 * (1 - 4/4) = 0 at 4 m.
    EXPECT_FLOAT_EQ(tw.get<DamageLogTarget>("One")->totalDamage, 75);
    EXPECT_FLOAT_EQ(tw.get<DamageLogTarget>("Four")->totalDamage, 0);
    // The body stands at z = -2 with gravity off, so a negative z velocity is a push away from the
    // blast.
    EXPECT_LT(tw.get<Rigidbody>("Body")->velocity().z, -0.1f);
    EXPECT_TRUE(tw.find("FxExplosion"));
}

TEST(Bullet, ThePlayerTakesTheBlastOnlyWhenItHurtsThePlayer) {
    // The Player stands 1 m to the side of the flight path, so the projectile itself misses. A hit
    // can come only from the explosion at the Wall, which is well within the radius of 4.
    for (bool hurts : {false, true}) {
        player_test::PlayerWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [)" +
                             projectile(std::string(R"(, "explosionOnHit": true, "explosionRadius": 4, "hurtsPlayer": )") +
                                        (hurts ? "true" : "false")) +
                             "," + box("Wall", {0, 0, 2}, "", "Wall") + "," +
                             box("Player", {1, 0, 1.5f}, target, "Player", "Player") + "]}"));
        tw.advance(0.5f, 0.02f);
        EXPECT_EQ(tw.get<DamageLogTarget>("Player")->hits, hurts ? 1 : 0) << hurts;
    }
}

TEST(Bullet, FallsWithADynamicBodyAndCopesWithoutOne) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [)" + projectile("", true, false) + "]}"));
    tw.advance(0.5f, 0.02f);
    SceneObject* s = tw.find("Shot");
    ASSERT_TRUE(s);
    // At 10 m/s the projectile would be about 5 m away after 0.5 s; the limit of 4 leaves room for
    // the first frames.
    EXPECT_GT(s->transform().position().z, 4.f);
    EXPECT_LT(s->transform().position().y, -0.5f) << "gravity pulls a dynamic projectile down";

    player_test::PlayerWorld bare;
    // Without a body and with a blast radius of 0, the full 100 still has to reach Front.
    ASSERT_TRUE(bare.build(R"({"objects": [)" + projectile(R"(, "explosionOnHit": true, "explosionRadius": 0)", false) +
                           "," + box("Front", {0, 0, 2}, target) + "]}"));
    bare.advance(1.f, 0.02f);
    EXPECT_EQ(bare.get<DamageLogTarget>("Front")->totalDamage, 100) << "the path test still finds the hit";
    EXPECT_EQ(bare.find("Shot"), nullptr);
    // Each of the two messages is expected once, although the projectile flies for several frames.
    EXPECT_EQ(countLines(bare, "no Rigidbody"), 1);
    EXPECT_EQ(countLines(bare, "explosionRadius: 0"), 1);
}

// Barrels 2 m apart in a row from x = 0, with a crate beside the first, a loose box
// near it and a barrel far off.
std::string barrel(const std::string& name, float x, float radius = 2.5f) {
    // The default radius of 2.5 reaches a neighbour 2 m away but not one at 4 m, so B1 cannot set
    // off B3 directly. At 2 m the damage is 50 / 2 = 25, enough to break the next barrel with its
    // health of 20.
    return box(name, {x, 0, 0}, R"(, {"type": "ExplosiveBarrel", "maxHealth": 20, "damage": 50, "explosionForce": 40,
        "explosionVFX": "FxExplosion", "explosionRadius": )" + std::to_string(radius) + "}");
}

TEST(ExplosiveBarrel, AChainOfThreeRunsBarrelByBarrelAndEnds) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [)" + barrel("B1", 0) + "," + barrel("B2", 2) + "," + barrel("B3", 4) + "," +
                         barrel("Far", 12) + "," +
                         box("Crate", {0, 0, 1.5f}, R"(, {"type": "Destructible", "maxHealth": 20, "lootInside": "FxSparks"})") +
                         "," + box("Loose", {0, 0, -1}, R"(, {"type": "Rigidbody", "useGravity": false})") + "," +
                         box("Near", {-2, 0, 0}, target) + "]}"));
    tw.step(0.02f);
    // 30 is more than the health of 20, so one call is enough to break the barrel.
    tw.get<ExplosiveBarrel>("B1")->Damage(30);
    tw.step(0.02f);  // B1 goes off in its next frame
    EXPECT_EQ(tw.find("B1"), nullptr);
    EXPECT_LT(tw.get<Rigidbody>("Loose")->velocity().z, -0.1f) << "pushed away from the barrel";
    EXPECT_NEAR(tw.get<DamageLogTarget>("Near")->totalDamage, 25, 0.01f) << "50 / 2 m";
    // The further frames let the chain run on, since a barrel that was damaged goes off in a later
    // frame. The crate at 1.5 m takes about 50 / 1.5 = 33, more than its 20.
    tw.frames(10, 0.02f);
    EXPECT_EQ(tw.find("B2"), nullptr);
    EXPECT_EQ(tw.find("B3"), nullptr);
    EXPECT_EQ(tw.find("Crate"), nullptr) << "the crate broke";
    EXPECT_TRUE(tw.find("FxSparks")) << "and left its pieces";
    ASSERT_TRUE(tw.find("Far")) << "out of reach, it stays";
    EXPECT_FALSE(tw.get<ExplosiveBarrel>("Far")->broken());
    EXPECT_EQ(tw.get<DamageLogTarget>("Near")->hits, 1) << "B2 and B3 are out of its reach";
}

TEST(ExplosiveBarrel, TwoBarrelsInEachOthersReachGoOffOnceEach) {
    player_test::PlayerWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [)" + barrel("A", 0) + "," + barrel("B", 1) + "," +
                         box("Near", {0.5f, 0, 1}, target) + "]}"));
    tw.step(0.02f);
    tw.get<ExplosiveBarrel>("A")->Damage(100);
    tw.frames(5, 0.02f);
    EXPECT_EQ(tw.find("A"), nullptr);
    EXPECT_EQ(tw.find("B"), nullptr);
    // Near is about 1.1 m from both barrels, so it takes one hit from each. A third hit would mean
    // that B's blast had set A off again.
    EXPECT_EQ(tw.get<DamageLogTarget>("Near")->hits, 2);
}

TEST(ExplosiveBarrel, ThePlayerNearItIsHurtAndShaken) {
    player_test::PlayerWorld tw;
    // Zero stands 9 m from B, outside its radius of 4, so it breaks only through its own Damage()
    // call. It is also the one barrel here with a radius of 0, which accounts for the single log
    // line expected at the end.
    ASSERT_TRUE(tw.build(R"({"objects": [)" + barrel("B", 0, 4) + R"(,
        {"name": "Player", "tag": "Player", "layer": "Player", "position": [2, 0, 0], "components": [
          {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}, {"type": "Rigidbody", "freezeRotationX": true, "freezeRotationZ": true},
          {"type": "PlayerMovement"}, {"type": "PlayerStats", "maxHealth": 100}],
         "children": [{"name": "Cam", "position": [0, 0.6, 0], "components": [{"type": "CamShake"}]}]},
        {"name": "Zero", "position": [0, 0, 9], "components": [{"type": "ExplosiveBarrel", "maxHealth": 1,
          "explosionRadius": 0, "damage": 50}]}]})"));
    tw.step(0.02f);
    // Read after the first step, so the loss is measured against the health the player really has
    // at that moment.
    float before = tw.get<PlayerStats>("Player")->health;
    tw.get<ExplosiveBarrel>("B")->Damage(30);
    tw.get<ExplosiveBarrel>("Zero")->Damage(30);
    tw.step(0.02f);
    EXPECT_NEAR(tw.get<PlayerStats>("Player")->health, before - 25, 0.5f) << "50 / 2 m, once";
    EXPECT_GT(CamShake::instance->trauma(), 0);
    EXPECT_EQ(tw.find("Zero"), nullptr) << "a barrel without reach still breaks";
    EXPECT_EQ(countLines(tw, "explosionRadius"), 1);
}

}  // namespace

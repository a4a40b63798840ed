/*
 * Calls the services shared by the weapons directly and checks the values they leave behind. The
 * camera shake and the sound manager are components that publish themselves in a static instance
 * while the scene is built, so the build has to come first. The search for a damageable parent and
 * the spread direction are static functions that need just a transform or a camera.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/HolvaneUtilities.h"
#include "game/weapons/IDamageable.h"
#include "game/weapons/SoundManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

TEST(CamShake, TraumaAddsUpClampedAndSetsTheFeel) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Cam", "components": [{"type": "CamShake"}]})"));
    auto* s = tw.get<CamShake>("Cam");
    EXPECT_EQ(CamShake::instance.get(), s);
    s->ShootShake(0.7f);
    // 0.7 + 0.7 would be 1.4, so the sum has to be held at 1.
    s->ShootShake(0.7f);
    EXPECT_EQ(s->trauma(), 1);
    EXPECT_EQ(s->power, 16);
    // Clearing the trauma first means that the 0.5 below comes from the blast at 20 alone.
    s->setTrauma(0);
    s->ExplosionShake(20);
    EXPECT_FLOAT_EQ(s->trauma(), 0.5f);
    EXPECT_EQ(s->power, 30);
    EXPECT_EQ(s->rotationAmount, 30);
    s->ExplosionShake(5);
    EXPECT_EQ(s->trauma(), 1);
    // A distance of 0 must still give a usable value and not upset the sum.
    s->ExplosionShake(0);
    EXPECT_EQ(s->trauma(), 1) << "a blast at the camera fills it";
    s->Shake(3, 1, 2, 3);
    EXPECT_EQ(s->trauma(), 1);
    EXPECT_EQ(s->movementAmount, 2);
}

TEST(CamShake, TheWobbleDecaysAndLeavesTheCameraWhereItWas) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Cam", "position": [1, 2, 3], "components": [{"type": "CamShake"}]})"));
    auto* s = tw.get<CamShake>("Cam");
    s->ShootShake(1);
    tw.step(0.02f);
    EXPECT_NE(s->transform().localPosition(), Vector3(1, 2, 3));
    tw.advance(2.f, 0.02f);
    EXPECT_EQ(s->trauma(), 0);
    // The camera was displaced after the first frame, so ending within 0.0001 of the start shows
    // that the wobble does not add up into a drift.
    EXPECT_LT((s->transform().localPosition() - Vector3(1, 2, 3)).magnitude(), 1e-4f);
}

TEST(SoundManager, PitchIsOnePlusTheOffsetOrARandomOneWithinIt) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Holder", "children": [
          {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "SoundManager"}]}]},
        {"name": "Second", "components": [{"type": "SoundManager"}]}]})"));
    SceneObject* o = tw.find("Sound");
    ASSERT_TRUE(o);
    // No frame has run yet, so the manager leaves its parent during the build. The second manager
    // is only expected to be gone after the first step.
    EXPECT_EQ(o->transform().parent(), nullptr) << "detached from its parent";
    auto* sm = o->getComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance.get(), sm);
    tw.step(0.02f);
    EXPECT_EQ(tw.find("Second"), nullptr) << "one sound manager";
    // 4410 samples in one channel at 44100 per second make a clip of 0.1 s, so the clicks are long
    // over after the 1 s wait further down.
    auto clip = AudioClip::create("click", std::vector<std::int16_t>(4410), 1, 44100);
    auto* src = o->getComponent<AudioSource>();
    sm->PlaySound(clip, 0, 0.1f, false, 0.5f);
    tw.step(0.02f);  // even a wait of 0 s lasts until the next frame
    EXPECT_FLOAT_EQ(src->pitch, 1.1f);
    EXPECT_FLOAT_EQ(src->spatialBlend, 0.5f);
    EXPECT_EQ(src->voices().size(), 1u);
    // The offset is random here, so many draws are checked against the range 1 - 0.1 to 1 + 0.1
    // instead of one exact value.
    for (int i = 0; i < 50; ++i) {
        sm->PlaySound(clip, 0, 0.1f, true, 0);
        tw.step(0.02f);
        EXPECT_GE(src->pitch, 0.9f);
        EXPECT_LE(src->pitch, 1.1f);
    }
    // A delay waits in game time.
    tw.advance(1.f, 0.02f);  // the clicks are over
    // The count must start from 0, so that the single voice found later is the delayed sound. The
    // looks at 0.4 s and 0.6 s enclose its delay of 0.5 s.
    ASSERT_EQ(src->voices().size(), 0u);
    sm->PlaySound(clip, 0.5f, 0, false, 0);
    tw.advance(0.4f, 0.02f);
    EXPECT_EQ(src->voices().size(), 0u);
    tw.advance(0.2f, 0.02f);
    EXPECT_EQ(src->voices().size(), 1u);
}

// A minimal damageable component, so that the parent search can be tested without real game
// objects.
class KitTestTarget : public Behaviour, public IDamageable {
    NL_CLASS(KitTestTarget, Behaviour)
public:
    float taken = 0;
    void Damage(float d) override { taken += d; }
};
NL_REGISTER(KitTestTarget) {}

TEST(HolvaneUtilities, DamageableParentSkipsTheChildItself) {
    test::TestWorld tw;
    // From Leaf the search passes Mid, which has no target, and ends at Root. Starting at Root
    // itself finds nothing, although Root has a target, because there is no parent above it.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Self", "components": [{"type": "KitTestTarget"}], "children": [{"name": "Hit"}]},
        {"name": "Root", "components": [{"type": "KitTestTarget"}], "children": [
          {"name": "Mid", "children": [{"name": "Leaf", "components": [{"type": "KitTestTarget"}]}]}]}]})"));
    EXPECT_EQ(HolvaneUtilities::GatherDamageableParent(tw.find("Root")->transform()), nullptr);
    IDamageable* d = HolvaneUtilities::GatherDamageableParent(tw.find("Root/Mid/Leaf")->transform());
    EXPECT_EQ(d, tw.get<KitTestTarget>("Root")) << "the leaf's own target is not examined";
    EXPECT_EQ(HolvaneUtilities::GatherDamageableParent(tw.find("Self/Hit")->transform()), tw.get<KitTestTarget>("Self"));
}

TEST(HolvaneUtilities, SpreadZeroIsTheCameraForward) {
    test::TestWorld tw;
    // The camera is turned by 90 degrees so that its forward differs from the world's +z, which a
    // wrong implementation might return.
    ASSERT_TRUE(tw.build(R"({"name": "Cam", "rotation": [0, 90, 0], "components": [{"type": "Camera"}]})"));
    auto* cam = tw.get<Camera>("Cam");
    Vector3 d = HolvaneUtilities::GetSpreadDirection(0, *cam);
    EXPECT_NEAR((d - cam->transform().forward()).magnitude(), 0, 1e-5f);
    for (int i = 0; i < 20; ++i) {
        Vector3 s = HolvaneUtilities::GetSpreadDirection(0.1f, *cam) - cam->transform().forward();
        // The bound is on the sum of the three absolute offsets, not on the length: twice the
        // spread of 0.1, plus a small margin for rounding.
        EXPECT_LE(std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z), 0.2f + 1e-5f);
    }
}

}  // namespace

// The scripted run of the simulation range (tests/e2e/WeaponRange.script.json), as the
// runner's --script plays it: every weapon is reached by a key, the wheel, a bumper or Tab,
// fired by the mouse, the right trigger or the on-screen button, and reloaded by R and the
// on-screen button. Checked against the records at the moments the script's steps end.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Script.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/DamageLogTarget.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace holvane;

namespace {

TEST(WeaponRange, EveryWeaponFiresHitsAndReloadsAsItsRecordSays) {
    InputManager::resetClassValues();
    UIEvents::clearAll();
    VirtualInput::reset();
    PlayerStats::Controllable = true;
    Screen::setResolution(1280, 720, false);  // the touch layout's reference size
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Training"));
    Script script;
    std::string error;
    ASSERT_TRUE(script.load(std::filesystem::path(NIGHTLAB_SOURCE_DIR) / "tests/e2e/WeaponRange.script.json", error))
        << error;
    World& w = tw.world();
    auto* wc = w.find("PlayerRig/Player")->getComponent<WeaponController>();
    auto target = [&](const char* path) { return w.find(path)->getComponent<DamageLogTarget>(); };
    DamageLogTarget* screen = target("Range/Wood screen");
    DamageLogTarget* steel = target("Range/Steel target");
    DamageLogTarget* post = target("Range/Knife post");
    ASSERT_TRUE(wc && screen && steel && post);
    auto rec = [](const char* n) { return assets::load<Weapon_SO>(std::string("weapons/") + n + ".weapon.json"); };
    auto rifle = rec("Rifle"), shotgun = rec("Shotgun"), launcher = rec("Launcher"), knife = rec("Knife"),
         arc = rec("Arc"), marker = rec("Marker");

    double t = 0;
    std::uint64_t frame = 0;
    auto runTo = [&](double until) {
        while (t < until - 1e-6) {
            script.apply(w, t, frame++);
            tw.step(0.02f);
            t += 0.02;
        }
    };
    auto held = [&] { return wc->weapon; };
    // The carbine, held down: every round through the screen and on into the steel.
    runTo(1.9);
    ASSERT_EQ(wc->inventory.size(), 6u);
    ASSERT_EQ(held(), rifle);
    int shots = rifle->magazineSize - wc->id->bulletsLeftInMagazine;
    EXPECT_GE(shots, 4);
    EXPECT_FLOAT_EQ(screen->totalDamage, shots * rifle->damagePerBullet);
    EXPECT_FLOAT_EQ(steel->totalDamage, shots * rifle->damagePerBullet * rifle->penetrationDamageReduction);
    // R: a full magazine from the reserve.
    runTo(3.7);
    EXPECT_EQ(wc->id->bulletsLeftInMagazine, rifle->magazineSize);
    EXPECT_EQ(wc->id->totalBullets, rifle->magazineSize * rifle->totalMagazines - shots);

    // Key 2: one pull of the twin-barrel is both barrels, three pellets each.
    float before = screen->totalDamage;
    runTo(4.9);
    ASSERT_EQ(held(), shotgun);
    EXPECT_EQ(wc->id->bulletsLeftInMagazine, shotgun->magazineSize - 2 * shotgun->ammoCostPerFire);
    EXPECT_FLOAT_EQ(screen->totalDamage - before, 2 * shotgun->bulletsPerFire * shotgun->damagePerBullet);

    // The right bumper, then hold and release: the grenade bursts on the screen and the
    // blast reaches the steel behind it.
    before = screen->totalDamage;
    float steelBefore = steel->totalDamage;
    runTo(5.6);
    ASSERT_EQ(held(), launcher);
    EXPECT_EQ(wc->id->bulletsLeftInMagazine, launcher->magazineSize) << "nothing leaves while charging";
    runTo(7.1);
    EXPECT_EQ(wc->id->bulletsLeftInMagazine, launcher->magazineSize - 1);
    EXPECT_GE(screen->totalDamage - before, launcher->damagePerBullet) << "the direct hit, then the blast";
    EXPECT_GT(steel->totalDamage - steelBefore, 0);
    EXPECT_LT(steel->totalDamage - steelBefore, launcher->damagePerBullet);

    // Key 4: the knife's swing reaches the post beside the start; F, the quick knife, too.
    runTo(8.1);
    ASSERT_EQ(held(), knife);
    EXPECT_FLOAT_EQ(post->totalDamage, knife->damagePerHit);
    runTo(8.7);
    EXPECT_FLOAT_EQ(post->totalDamage, knife->damagePerHit + wc->meleeAttackDamage);
    EXPECT_FALSE(wc->meleeObject->activeSelf()) << "the quick knife is put away";

    // The wheel: the arc caster, held, fires each time it is charged until it overheats.
    before = screen->totalDamage;
    runTo(12.1);
    ASSERT_EQ(held(), arc);
    int arcShots = tw.log().count("Arc caster shot");
    EXPECT_GE(arcShots, arc->magazineSize);
    EXPECT_FLOAT_EQ(screen->totalDamage - before, arcShots * arc->damagePerBullet);
    EXPECT_GT(wc->id->heatRatio, arc->cooledPercentageAfterOverheat) << "still cooling";
    EXPECT_FALSE(wc->canShoot) << "overheated";
    EXPECT_EQ(wc->id->bulletsLeftInMagazine, arc->magazineSize) << "heat, not bullets";

    // Tab: the marker pistol's own shot, twice.
    before = screen->totalDamage;
    runTo(13.68);
    ASSERT_EQ(held(), marker);
    EXPECT_FLOAT_EQ(screen->totalDamage - before, 2 * 5.f);
    runTo(13.98);
    EXPECT_EQ(held(), arc) << "the on-screen previous-weapon button";

    // Key 1, the right trigger, then the on-screen fire and reload buttons.
    runTo(14.7);
    ASSERT_EQ(held(), rifle);
    int left = wc->id->bulletsLeftInMagazine;
    runTo(15.6);
    EXPECT_LT(wc->id->bulletsLeftInMagazine, left) << "the right trigger fires";
    left = wc->id->bulletsLeftInMagazine;
    runTo(16.6);
    EXPECT_LT(wc->id->bulletsLeftInMagazine, left) << "the on-screen fire button fires";
    runTo(18.6);
    EXPECT_EQ(wc->id->bulletsLeftInMagazine, rifle->magazineSize) << "the on-screen reload button reloads";
    float fov = wc->mainCamera->fieldOfView;
    // The right button: the holder moves into the record's pose and the view narrows.
    runTo(19.3);
    EXPECT_TRUE(wc->isAiming);
    EXPECT_LT((wc->weaponHolder->localPosition() - rifle->aimingPosition).magnitude(), 0.02f);
    EXPECT_LT(wc->mainCamera->fieldOfView, fov - 2);
    runTo(20.0);
    EXPECT_FALSE(tw.log().contains("cannot fire"));
    InputManager::resetClassValues();
    UIEvents::clearAll();
    VirtualInput::reset();
}

}  // namespace

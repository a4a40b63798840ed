/*
 * Checks the shooting side of the weapons: ammunition, fire timing, damage, penetration,
 * reloading, overheating, melee, slots and attachments. Most cases build a Range, edit a fresh
 * rifle() record, equip it with hold(), then press and release the trigger through the static
 * InputManager fields while simulated time advances. Results are read from the gun copy, the
 * controller, the log and the targets that add up damage. Timing matters throughout: a press is
 * accepted in one frame and the trigger is pulled in the next, so the durations are chosen to fall
 * clearly on one side of a delay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "game/player/PlayerActions.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/DamageLogTarget.h"
#include "game/weapons/WeaponBaseState.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/WeaponStates.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using namespace holvane;
using IM = InputManager;

namespace {

// A hitscan press-fire rifle: 30 rounds, 10 damage, no spread, 0.1 s between pulls.
std::shared_ptr<Weapon_SO> rifle() {
    // Each call makes a new record, so a case can change its fields without touching the record of
    // another case.
    auto w = std::make_shared<Weapon_SO>();
    w->_name = "Test rifle";
    w->path = "weapons/TestRifle.json";
    w->magazineSize = 30;
    w->bulletsPerFire = 1;
    w->ammoCostPerFire = 1;
    w->bulletRange = 100;
    w->damagePerBullet = 10;
    w->fireRate = 0.1f;
    w->reloadTime = 1;
    w->criticalDamageMultiplier = 2;
    w->penetrationDamageReduction = 0.5f;
    return w;
}

// A player with a weapon controller, its states and one carried copy in front of a
// target at 10 m. Two muzzle points are there; the copy uses the first unless asked.
class Range : public player_test::PlayerWorld {
public:
    WeaponController* wc = nullptr;
    WeaponIdentification* gun = nullptr;
    DamageLogTarget* target = nullptr;

    // `extra` is appended inside the objects array after Target, so it has to begin with a comma.
    // Only a muzzle count of 2 adds the second point; any other value leaves M1 alone, and a gun
    // without a muzzle needs its FirePoint list cleared afterwards.
    explicit Range(std::string extra = "", int muzzles = 1) {
        std::string scene = R"({"objects": [
          {"name": "Player", "tag": "Player", "layer": "Player", "components": [
             {"type": "PlayerStats", "maxHealth": 100},
             {"type": "WeaponController", "hitLayer": -16485, "inventorySize": 2,
              "mainCamera": {"ref": "cam", "component": "Camera"}, "weaponHolder": {"ref": "holder"}},
             {"type": "WeaponStates"}],
           "children": [{"name": "Cam", "id": "cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
             "children": [{"name": "Holder", "id": "holder", "children": [
               {"name": "Gun", "components": [{"type": "WeaponIdentification", "FirePoint": [{"ref": "m1"})" +
                            std::string(muzzles == 2 ? R"(, {"ref": "m2"})" : "") + R"(]}],
                "children": [{"name": "M1", "id": "m1", "position": [0.1, 0, 0.5]},
                             {"name": "M2", "id": "m2", "position": [-0.1, 0, 0.5]}]}]}]}]},
          {"name": "Target", "position": [0, 1.6, 10],
           "components": [{"type": "BoxCollider", "size": [3, 3, 0.2]}, {"type": "DamageLogTarget"}]})" +
                            extra + "]}";
        EXPECT_TRUE(build(scene));
        wc = get<WeaponController>("Player");
        // Looked up by its full path, which is also the object name expected in the log messages.
        gun = find("Player/Cam/Holder/Gun")->getComponent<WeaponIdentification>();
        target = get<DamageLogTarget>("Target");
        step();  // first frames: the inventory is made
    }

    // Puts the copy into slot 0 with this record and a full magazine, and waits out the
    // selection time.
    void hold(std::shared_ptr<Weapon_SO> w, int left = -1, int reserve = -1) {
        gun->weapon = w;
        gun->magazineSize = w->magazineSize;
        // A negative count means "as many as the magazine holds"; zero is taken literally, which
        // the reload cases use for an empty gun or an empty reserve.
        gun->bulletsLeftInMagazine = left < 0 ? w->magazineSize : left;
        gun->totalBullets = reserve < 0 ? w->magazineSize : reserve;
        // The slot has to be filled and made current before SelectWeapon(), which takes no
        // argument and works from the controller's own state.
        wc->inventory[0] = gun;
        wc->currentWeapon = 0;
        wc->SelectWeapon();
        advance(0.6f);
    }
    // Leaves the trigger down when it returns, so holding goes on through later steps until
    // release() is called.
    void hold(float seconds) {
        IM::shooting = true;
        advance(seconds);
    }
    void release(float seconds = 1.f / 60.f) {
        IM::shooting = false;
        advance(seconds);
    }
    // Counts hits on the target and not trigger pulls, so a shot that is stopped or misses doesn't
    // show up here.
    int shots() const { return target->hits; }
};

TEST(WeaponRecords, DefaultsAndTheMagazineAttachment) {
    Weapon_SO fresh;
    EXPECT_EQ(fresh.weightMultiplier, 1);
    EXPECT_EQ(fresh.aimingPosition, Vector3(-1.5f, 0.5f, 0));
    EXPECT_EQ(fresh.shootStyle, ShootStyle::Hitscan);

    Range r(R"(, {"name": "Mag", "components": [{"type": "Magazine", "magazineCapacityAdded": 10}]})");
    auto w = rifle();
    r.gun->weapon = w;
    r.gun->magazine = r.get<Magazine>("Mag");
    // The size is written to the copy's magazineSize: 30 from the record plus 10 from the
    // attachment. The method has to be called again after the attachment changes.
    r.gun->GetMagazineSize();
    EXPECT_EQ(r.gun->magazineSize, 40);
    // Filled to the enlarged size first, because only a count above 30 can show the cut when the
    // attachment goes.
    r.gun->bulletsLeftInMagazine = 40;
    r.gun->magazine = nullptr;
    r.gun->GetMagazineSize();
    EXPECT_EQ(r.gun->magazineSize, 30);
    EXPECT_EQ(r.gun->bulletsLeftInMagazine, 30) << "a full magazine is cut to the new size";
}

// Each broken record names its file, the object and the field once; held, it never fires.
TEST(WeaponRecords, BadRecordsAreNamedOnceAndCannotFire) {
    // `field` is both the trace label and the start of the expected log text; `spoil` breaks that
    // one field on an otherwise good rifle.
    struct Case {
        const char* field;
        void (*spoil)(Weapon_SO&);
    } cases[] = {
        {"magazineSize", [](Weapon_SO& w) { w.magazineSize = 0; }},
        {"fireRate", [](Weapon_SO& w) { w.fireRate = -1; }},
        {"reloadTime", [](Weapon_SO& w) { w.reloadTime = -2; }},
        {"projectile", [](Weapon_SO& w) { w.shootStyle = ShootStyle::Projectile; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.field);
        Range r;
        auto w = rifle();
        // With this method a held trigger keeps pulling, so a second of holding gives a broken
        // record many chances to fire.
        w->shootMethod = ShootingMethod::PressAndHold;
        c.spoil(*w);
        // With a magazine size of 0 the default count would be 0 as well; five bullets are given
        // so that an empty gun isn't what prevents the shot.
        r.hold(w, w->magazineSize > 0 ? 30 : 5);
        r.hold(1.f);
        EXPECT_EQ(r.shots(), 0);
        // Exactly one entry after a full second of holding shows that the complaint isn't repeated
        // each frame.
        EXPECT_EQ(r.log().count(std::string("weapons/TestRifle.json: Player/Cam/Holder/Gun: ") + c.field), 1);
        EXPECT_TRUE(r.find("Player"));
    }
    // A record without its in-hand template is named and left out of the inventory.
    {
        Range r;
        auto w = rifle();
        r.wc->initialWeapons = {w};
        // The constructor's first step has already made the inventory, so the hook is called by
        // hand to run it again with the new initialWeapons.
        r.wc->onFirstFrame();
        EXPECT_EQ(r.log().count("weapons/TestRifle.json: Player: weaponObject: no in-hand template"), 1);
        EXPECT_FALSE(r.wc->inventory[0]);
        EXPECT_FALSE(r.wc->weapon);
        // Holds the trigger with an empty hand; the case passes if these frames run without a
        // weapon to read.
        r.hold(0.2f);
    }
    Range r("", 0);
    r.gun->FirePoint.clear();
    r.hold(rifle());
    r.hold(0.5f);
    EXPECT_EQ(r.shots(), 0);
    EXPECT_EQ(r.log().count("Player/Cam/Holder/Gun: FirePoint: no muzzle point"), 1);
}

// Each row counts the shots twice, before and after the release, since some methods fire on the
// press, some on the release and some only once charged. For PressAndHold at 1/60 s a frame, one
// cycle takes 0.1 + 2/60 = 0.133 s. Pulls land near 0.033, 0.167, 0.3 and 0.433 s, and the fifth,
// already accepted, lands just after the release at 0.55 s.
TEST(WeaponStates, ShootingMethodsAgainstPressHoldAndReleaseTiming) {
    struct Case {
        ShootingMethod method;
        float held;          // s of holding
        int whileHeld;       // shots before the release
        int afterRelease;    // shots once released
    } cases[] = {
        {ShootingMethod::Press, 1.0f, 1, 1},           // one pull per press
        {ShootingMethod::PressAndHold, 0.55f, 4, 5},   // 0.1 s plus a frame to accept and one to pull
        {ShootingMethod::HoldAndRelease, 0.3f, 0, 0},  // 60 of 100: no shot
        {ShootingMethod::HoldAndRelease, 0.6f, 0, 1},  // fires on the release
        {ShootingMethod::HoldUntilReady, 0.45f, 0, 0}, // released before ready: charge lost
        {ShootingMethod::HoldUntilReady, 0.6f, 1, 1},  // fires while still held
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " held " << c.held);
        Range r;
        auto w = rifle();
        w->shootMethod = c.method;
        // At 200 per second the charge needs 0.5 s to reach 100: 0.3 s gives 60, 0.45 s gives 90
        // and 0.6 s is enough.
        w->holdProgressSpeed = 200;
        r.hold(w);
        r.hold(c.held);
        EXPECT_EQ(r.shots(), c.whileHeld);
        r.release(0.2f);
        EXPECT_EQ(r.shots(), c.afterRelease);
    }
    // Pressing a press weapon again fires again once the delay is over.
    Range r;
    r.hold(rifle());
    r.hold(0.1f);
    // The trigger has to come up before a press weapon fires again, and 0.2 s also outlasts the
    // 0.1 s fire delay.
    r.release(0.2f);
    r.hold(0.1f);
    EXPECT_EQ(r.shots(), 2);
    EXPECT_EQ(r.gun->bulletsLeftInMagazine, 28);
}

// A burst fires bulletsPerFire rays from each muzzle point but pays ammoCostPerFire once per
// point. Two points therefore give 2 x 3 = 6 rays and leave 30 - 2 = 28 bullets.
TEST(WeaponController, BurstsAndTwoMuzzlePoints) {
    struct Case {
        int muzzles;
        float gap;
        int raysFirstFrame, raysTotal, ammoLeft;
    } cases[] = {
        {1, 0.1f, 1, 3, 29},  // three rays over 0.2 s, one pull's cost
        {1, 0.f, 3, 3, 29},   // the whole burst in the frame of the pull
        {2, 0.f, 6, 6, 28},   // one bullet routine per muzzle point
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.muzzles << " muzzles, gap " << c.gap);
        Range r("", c.muzzles);
        auto w = rifle();
        w->bulletsPerFire = 3;
        w->timeBetweenShots = c.gap;
        r.hold(w);
        // Set directly instead of through hold(), because the case counts single frames.
        IM::shooting = true;
        r.step();  // accepted: the shooting state
        r.step();  // left: the trigger pull
        EXPECT_EQ(r.shots(), c.raysFirstFrame);
        // The trigger is up while the rest of the burst runs, so a burst once started isn't cut
        // short by the release. Half a second covers the two gaps of 0.1 s.
        r.release(0.5f);
        EXPECT_EQ(r.shots(), c.raysTotal);
        EXPECT_EQ(r.gun->bulletsLeftInMagazine, c.ammoLeft);
        EXPECT_FALSE(r.wc->shooting());
    }
}

TEST(WeaponController, DamageRules) {
    // Critical and body-shot colliders pass damage to the nearest damageable ancestor,
    // never to themselves; fall-off can raise as well as lower it.
    const char* extra = R"(,
      {"name": "Dummy", "position": [5, 1.6, 10], "components": [{"type": "DamageLogTarget"}], "children": [
        {"name": "Head", "tag": "Critical", "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]}]},
      {"name": "Lone head", "tag": "Critical", "position": [-5, 1.6, 10],
       "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}, {"type": "DamageLogTarget"}]})";
    Range r(extra);
    auto w = rifle();
    r.hold(w);
    RaycastHit h;
    // A ray along x = 5 meets Head alone: Target reaches only 1.5 m to each side. Hit() is then
    // called directly, so the damage passed in is known exactly.
    ASSERT_TRUE(physics::raycast(Vector3(5, 1.6f, 0), Vector3::forward(), h));
    r.wc->Hit(h.collider->sceneObject().layer(), 10, h, true);
    // The base damage of 10 times the rifle's critical multiplier of 2, credited to the parent
    // because Head has no damage target of its own.
    EXPECT_FLOAT_EQ(r.get<DamageLogTarget>("Dummy")->totalDamage, 20);
    ASSERT_TRUE(physics::raycast(Vector3(-5, 1.6f, 0), Vector3::forward(), h));
    r.wc->Hit(h.collider->sceneObject().layer(), 10, h, true);
    EXPECT_EQ(r.get<DamageLogTarget>("Lone head")->totalDamage, 0) << "the search starts at the parent";

    w->applyDamageReductionBasedOnDistance = true;
    w->minimumDistanceToApplyDamageReduction = 10;
    w->damageReductionMultiplier = 2;
    Transform& t = r.find("Target")->transform();
    // The player stands at the origin, so with x and y at zero the distance is simply z. At 15 the
    // factor is 10 / 15 x 2 = 1.33, which raises the damage; at 8, nearer than the minimum of 10,
    // it stays 1.
    t.setPosition(Vector3(0, 0, 15));
    EXPECT_NEAR(r.wc->GetDistanceDamageReduction(t), 10.f / 15 * 2, 1e-4f);
    t.setPosition(Vector3(0, 0, 8));
    EXPECT_EQ(r.wc->GetDistanceDamageReduction(t), 1);
}

// The wall stands straight in front of the target and is just as wide and high, so a shot can
// reach the target only by passing through it.
TEST(WeaponController, PenetrationThroughAThinWall) {
    const char* wall = R"(,
      {"name": "Wall", "layer": "Wood", "position": [0, 1.6, 9],
       "components": [{"type": "BoxCollider", "size": [3, 3, 0.1]}]})";
    for (float reach : {0.f, 2.f}) {
        SCOPED_TRACE(reach);
        Range r(wall);
        auto w = rifle();
        w->penetrationAmount = reach;
        w->bulletHoleImpact.woodImpact = loadTemplate("FxSparks");
        r.hold(w);
        // Long enough for the accepted press and one pull, and short of the fire delay for a
        // second.
        r.hold(0.05f);
        // The rifle's penetrationDamageReduction of 0.5 turns 10 damage into 5 behind the wall.
        EXPECT_EQ(r.target->totalDamage, reach > 0 ? 5.f : 0.f) << "half damage behind the wall, or none";
        // The hole stays on the wall; the target's "Default" layer gets none.
        EXPECT_EQ(r.find("Wall")->transform().childCount(), 1);
        EXPECT_EQ(r.find("Target")->transform().childCount(), 0);
    }
}

// A limited reload moves only what is missing and only what the reserve has. With 12 left and 50
// in reserve it moves 18, leaving 30 and 32; with 10 in reserve it moves all 10, giving 22 and 0.
// An unlimited one fills the magazine and leaves the reserve as it was.
TEST(WeaponController, ReloadFullPartlyEmptyAndWithoutReserve) {
    struct Case {
        bool limited, autoReload;
        int left, reserve;
        int leftAfter, reserveAfter;
    } cases[] = {
        {true, false, 12, 10, 22, 0},
        {true, false, 12, 50, 30, 32},
        {true, false, 30, 50, 30, 50},   // full: no reload
        {true, false, 0, 0, 0, 0},       // no reserve: no reload
        {false, false, 3, 30, 30, 30},   // unlimited: refilled
        {true, true, 0, 40, 30, 10},     // empty and automatic: no key needed
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.reserve << (c.autoReload ? " auto" : ""));
        Range r;
        auto w = rifle();
        w->limitedMagazines = c.limited;
        r.wc->autoReload = c.autoReload;
        r.hold(w, c.left, c.reserve);
        // The key is pressed only in the manual rows, so in the automatic row an empty magazine
        // has to start the reload by itself.
        IM::reloading = !c.autoReload;
        r.advance(0.1f);
        IM::reloading = false;
        EXPECT_EQ(r.gun->bulletsLeftInMagazine, c.left) << "nothing moves before the reload time";
        // Together with the 0.1 s above this makes 1.2 s, past the rifle's reload time of 1 s.
        r.advance(1.1f);
        EXPECT_EQ(r.gun->bulletsLeftInMagazine, c.leftAfter);
        EXPECT_EQ(r.gun->totalBullets, c.reserveAfter);
        EXPECT_FALSE(r.wc->reloading);
    }
}

TEST(WeaponController, OverheatsAfterAMagazineAndCoolsToTheThreshold) {
    Range r;
    auto w = rifle();
    w->reloadStyle = ReloadingStyle::Overheat;
    w->shootMethod = ShootingMethod::PressAndHold;
    w->magazineSize = 10;
    // A short delay so that all ten pulls fit into the single second of holding below.
    w->fireRate = 0.02f;
    w->coolSpeed = 0.5f;
    w->cooledPercentageAfterOverheat = 0.3f;
    r.hold(w);
    // Written to the controller after hold() has selected the weapon; the record keeps its own
    // 0.5.
    r.wc->coolSpeed = 0;  // no cooling while the ten pulls are counted
    r.hold(1.f);
    EXPECT_EQ(r.shots(), 10);
    EXPECT_FLOAT_EQ(r.gun->heatRatio, 1);
    EXPECT_FALSE(r.wc->canShoot);
    r.wc->coolSpeed = 0.5f;
    float waited = 0;
    // The trigger is still down from hold(), so the eleventh shot marks the moment the gun has
    // cooled enough. The limit of 3 s ends the loop if that shot never comes.
    while (r.shots() == 10 && waited < 3) {
        r.step(0.02f);
        waited += 0.02f;
    }
    // (1 - 0.3) / 0.5 = 1.4 s; the tolerance leaves room for the frames it takes to accept a press
    // and pull.
    EXPECT_NEAR(waited, 1.4f, 0.1f) << "from 1 down to 0.3 at 0.5 per second";
    EXPECT_EQ(r.gun->bulletsLeftInMagazine, 10) << "heat, not bullets";
    r.release();
}

// The close box has its near face at z = 0.95, inside the reach of 1.5, while Target's lies at
// 9.9.
TEST(WeaponController, MeleeStyleHitsOneTargetInReach) {
    Range r(R"(, {"name": "Close", "position": [0, 1, 1.2],
                  "components": [{"type": "BoxCollider", "size": [0.5, 2, 0.5]}, {"type": "DamageLogTarget"}]})");
    auto w = rifle();
    w->shootStyle = ShootStyle::Melee;
    w->infiniteBullets = true;
    w->damagePerHit = 35;
    w->attackRange = 1.5f;
    // The first check comes after 0.05 s, before this delay is over, and the second after 0.25 s,
    // when the blow has landed.
    w->hitDelay = 0.1f;
    w->attackRate = 0.5f;
    r.hold(w);
    r.hold(0.05f);
    EXPECT_EQ(r.get<DamageLogTarget>("Close")->hits, 0) << "the hit waits for the swing";
    r.release(0.2f);
    EXPECT_EQ(r.get<DamageLogTarget>("Close")->totalDamage, 35);
    EXPECT_EQ(r.target->hits, 0) << "out of reach";
    // infiniteBullets is set, so the swing must leave the magazine untouched.
    EXPECT_EQ(r.gun->bulletsLeftInMagazine, 30);
}

TEST(WeaponController, CustomShotsNeedTheirBinding) {
    Range r;
    auto w = rifle();
    w->shootStyle = ShootStyle::Custom;
    r.hold(w);
    // The trigger hasn't been touched yet: the missing binding is reported during selection and
    // not by the first shot.
    EXPECT_EQ(r.log().count("Appropriate weapon scriptable object not found in the custom shot array"), 1);
    r.hold(0.05f);
    EXPECT_FALSE(r.wc->canShoot) << "the pull still keeps the fire delay";
    r.release(0.2f);

    int calls = 0;
    WeaponController::CustomShotMethods m;
    // The binding carries the same shared record that the gun holds, which ties the listener to
    // this weapon.
    m.weapon = w;
    m.OnShoot.addListener([&] { ++calls; });
    r.wc->customShot.push_back(m);
    // The binding was added after the first selection, so the weapon is selected again before it
    // is fired.
    r.wc->SelectWeapon();
    r.advance(0.6f);
    r.hold(0.05f);
    r.release(0.5f);
    EXPECT_EQ(calls, 1);
    // Firing with the reload input held leaves toward the reload once: one pull, not two.
    IM::reloading = true;
    r.hold(0.05f);
    IM::reloading = false;
    r.release(0.2f);
    EXPECT_EQ(calls, 2);
}

// The inventory has two slots, 0 and 1, and number key n asks for slot n - 1. Key 3 therefore asks
// for slot 2, which doesn't exist, and the current slot must stay as it is.
TEST(WeaponController, SlotChangesDoNotWrapOrLeaveTheInventory) {
    Range r;
    r.hold(rifle());
    IM::inputActions = std::make_shared<PlayerActions>();
    IM::inputActions->Enable();
    // Makes sure the action for key 3 exists, so the unchanged slot below can't be explained by a
    // missing binding.
    ASSERT_TRUE(IM::inputActions->asset->findAction("Weapon3"));
    r.tap(Key::Alpha3);
    r.step();
    EXPECT_EQ(r.wc->currentWeapon, 0) << "slot 3 of 2";
    r.tap(Key::Alpha2);
    r.step();
    EXPECT_EQ(r.wc->currentWeapon, 1);
    EXPECT_FALSE(r.wc->weapon) << "an empty slot";
    IM::scrolling = 1;
    r.step();
    EXPECT_EQ(r.wc->currentWeapon, 1) << "no wrap past the last slot";
    IM::scrolling = 0;
    // A frame with the input at zero separates the two scrolls, so the next one counts as a new
    // press rather than a held one.
    r.step();
    IM::scrolling = -1;
    r.frames(5);
    EXPECT_EQ(r.wc->currentWeapon, 0) << "a held bumper changes one slot";
    IM::scrolling = 0;
    // The gun was put away when slot 2's key chose the empty slot; coming back to slot 0 has to
    // show it again.
    EXPECT_TRUE(r.gun->sceneObject().activeSelf());
}

TEST(WeaponStates, MeleeInputAndInspectionTiming) {
    Range r;
    r.hold(rifle());
    // Two members differ only in the first letter: `canMelee` is set here to allow melee at all,
    // while `CanMelee` is the readiness that drops during an attack and returns later.
    r.wc->canMelee = true;
    r.wc->meleeDelay = 0.2f;
    // Delay and duration add up to 0.7 s. The state is still Melee after 0.05 + 0.6 = 0.65 s and
    // has gone back to Default by 0.8 s.
    r.wc->meleeDuration = 0.5f;
    r.wc->reEnableMeleeAfterAction = 0.1f;
    auto* states = r.get<WeaponStates>("Player");
    IM::melee = true;
    r.step(0.05f);
    IM::melee = false;
    EXPECT_EQ(states->CurrentState()->name(), "Melee");
    EXPECT_FALSE(r.wc->CanMelee);
    r.advance(0.6f, 0.05f);
    EXPECT_EQ(states->CurrentState()->name(), "Melee");
    r.advance(0.15f, 0.05f);
    EXPECT_EQ(states->CurrentState()->name(), "Default");
    // Readiness comes back only after the further 0.1 s of reEnableMeleeAfterAction, which this
    // wait covers.
    r.advance(0.2f, 0.05f);
    EXPECT_TRUE(r.wc->CanMelee) << "melee returns after its exit";

    // The input is up for a single 0.05 s frame, so each call is one separate press.
    auto tapInspect = [&] {
        IM::inspecting = true;
        r.step(0.05f);
        IM::inspecting = false;
    };
    tapInspect();
    EXPECT_EQ(states->CurrentState()->name(), "Inspect");
    r.advance(0.5f, 0.05f);
    tapInspect();
    EXPECT_EQ(states->CurrentState()->name(), "Inspect") << "the first second ignores the input";
    // The second press came about 0.6 s into the inspection and was ignored; this wait takes the
    // third past one second, where the same input ends it.
    r.advance(0.6f, 0.05f);
    tapInspect();
    EXPECT_EQ(states->CurrentState()->name(), "Default");
}

}  // namespace

namespace {

TEST(WeaponController, AttachmentsAddOnTheRecordAndScopesSetTheAim) {
    Range r(R"(,
      {"name": "Iron", "components": [{"type": "Scope", "aimingPosition": [1, 1, 1]}]},
      {"name": "Optic", "components": [{"type": "Scope", "aimingPosition": [0, 0.2, 0], "damageIncrease": 0.1}]},
      {"name": "Can", "components": [{"type": "Barrel", "damageIncrease": 0.2, "fireRateIncrease": 0.5}]},
      {"name": "Foregrip", "components": [{"type": "Grip", "damageIncrease": 0.2}]})");
    auto w = rifle();
    w->aimingPosition = Vector3(-0.2f, 0.1f, 0);
    r.hold(w);
    auto* iron = r.get<Scope>("Iron");
    // Iron is both the default and the fitted scope, so its own aiming position of (1, 1, 1) must
    // not be used.
    r.gun->defaultAttachments.defaultScope = iron;
    r.gun->scope = iron;
    r.wc->UnHolster(&r.gun->sceneObject(), false);
    EXPECT_EQ(r.wc->aimPos, w->aimingPosition) << "the default scope keeps the record's pose";
    r.gun->scope = r.get<Scope>("Optic");
    r.gun->barrel = r.get<Barrel>("Can");
    r.gun->grip = r.get<Grip>("Foregrip");
    // Called again after the attachments change, because the aim and the totals on the controller
    // are worked out while unholstering.
    r.wc->UnHolster(&r.gun->sceneObject(), false);
    EXPECT_EQ(r.wc->aimPos, Vector3(0, 0.2f, 0));
    // The sum gives 10 x 1.5 = 15; multiplying the three increases one after another would give
    // 15.84.
    EXPECT_FLOAT_EQ(r.wc->damagePerBullet, 10 * (1 + 0.1f + 0.2f + 0.2f)) << "added on the base, not compounded";
    EXPECT_FLOAT_EQ(r.wc->fireRate, 0.1f * 1.5f);
    EXPECT_FALSE(r.wc->fireSFX) << "a fitted barrel's own fire sound, even none";
}

}  // namespace

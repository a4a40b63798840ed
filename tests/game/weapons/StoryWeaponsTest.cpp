/*
 * Drives the story's knife and guns through simulated input and checks damage, ammunition,
 * animator parameters, weapon switching and log lines. `Range` builds a scene with a camera, a
 * creature, a wall and a weapon holder; a test receives a weapon by message, aims the camera,
 * feeds events and steps the world, since feeding alone changes nothing until a step runs. A
 * second, plainer scene serves the guns with simpler hit rules. Virtual buttons are shared beyond
 * a single world, so they have to be reset between tests. The last tests repeat the timing rules
 * at several frame rates and fire at the creature templates.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/ui/Text.h"
#include "game/creatures/EnemyHealth.h"
#include "engine/input/VirtualInput.h"
#include "game/weapons/HandGun.h"
#include "game/weapons/MachineGun.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/weapons/Melee.h"
#include "game/weapons/StoryWeaponHit.h"
#include "game/weapons/PistolWithBullets.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponSwitcher.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using holvane::Enemy;
using holvane::Melee;
using holvane::PistolWithBullets;

namespace {
// The player's view at the origin looking along +z; a creature 1.5 m ahead (a body and a
// head tagged "Crit" above it), a wall 10 m ahead off to the right.
const char* kRange = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Creature", "layer": "Enemy", "position": [0, 0, 1.5], "components": [
     {"type": "Rigidbody", "isKinematic": true}, {"type": "Enemy", "maxHealth": 1000}], "children": [
     {"name": "Body", "layer": "Enemy", "position": [0, -0.6, 0], "components": [{"type": "BoxCollider", "size": [0.6, 1, 0.4]}]},
     {"name": "Head", "tag": "Crit", "layer": "Enemy", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]},
  {"name": "Wall", "layer": "Default", "position": [3, 0, 10], "components": [{"type": "BoxCollider", "size": [2, 4, 0.2]}]},
  {"name": "Holder", "tag": "WeaponHolder", "components": [{"type": "WeaponSwitcher", "Knife": {"ref": "knife"}, "Pistol": {"ref": "pistol"}}],
   "children": [
     {"name": "Knife", "id": "knife", "active": false, "components": [{"type": "Animator"}, {"type": "Melee"}]},
     {"name": "Pistol", "id": "pistol", "active": false, "components": [{"type": "Animator"}, {"type": "PistolWithBullets",
        "currentBulletsText": {"ref": "cur"}, "magazineBulletsText": {"ref": "mag"}, "decalTemplate": "DamagePopUp"}],
      "children": [{"name": "Ammo", "components": [{"type": "Canvas"}], "children": [
        {"name": "Current", "id": "cur", "components": [{"type": "Text"}]},
        {"name": "Reserve", "id": "mag", "components": [{"type": "Text"}]}]}]}]},
  {"name": "Story", "components": [{"type": "WeaponHandler"}]}]})";

// Builds a controller with the parameters the weapons set and a single state without transitions.
// Nothing consumes a trigger, so AttackTwo and Shoot stay set and the tests can read them later
// with getBool.
std::shared_ptr<AnimatorController> weaponParams() {
    std::string error;
    auto c = AnimatorController::parse(R"({"parameters": [{"name": "IsCharging", "type": "Bool"}, {"name": "AttackTwo", "type": "Trigger"},
        {"name": "Shoot", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"}],
        "layers": [{"name": "Base", "entry": "Idle", "states": [{"name": "Idle"}]}]})", "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The world with its creature and switcher, plus helpers for input. `enemy` and `switcher` are
// borrowed from `tw` and last as long as it does.
struct Range {
    ~Range() { VirtualInput::reset(); }
    test::TestWorld tw;
    Enemy* enemy = nullptr;
    WeaponSwitcher* switcher = nullptr;
    Range() {
        VirtualInput::reset();  // the touch buttons outlive a world
        EXPECT_TRUE(tw.build(kRange));
        enemy = tw.find("Creature")->getComponent<Enemy>();
        switcher = tw.find("Holder")->getComponent<WeaponSwitcher>();
        // Goes over the world's whole object list, which also reaches the knife and pistol while
        // they are inactive. Each animator gets a controller of its own before the first frames
        // run.
        for (auto& o : tw.world().objects())
            if (auto* a = o->getComponent<Animator>()) a->controller = weaponParams();
        tw.frames(2);
    }
    // Only queues the event; the caller has to step the world for it to count, and has to send the
    // release as well, or the key stays held.
    void key(Key k, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        InputSystem::of(tw.world()).feed(e);
    }
    // Positive notches scroll up and negative ones down, carried in the y part of the delta.
    void wheel(float notches) {
        InputEvent e;
        e.type = InputEvent::Type::MouseWheel;
        e.delta = {0, notches};
        InputSystem::of(tw.world()).feed(e);
    }
    // "Fire1" is the left control key (and the left mouse button).
    void fire(bool down) { key(Key::LeftControl, down); }
    // Shots and swings follow the camera's view, so turning it picks the target. It sits at the
    // origin, and the target's position is read once, at the time of the call.
    void aimAt(const char* part) {
        auto& cam = tw.find("Camera")->transform();
        cam.lookAt(tw.find(part)->transform().position());
    }
    // Hands over a weapon and waits for the switch to show it.
    void receive(const char* op) {
        tw.get<WeaponHandler>("Story")->sceneObject().sendMessage(op);
        // The switch is not immediate, so tests that look at the shown weapon wait this long after
        // each change.
        tw.advance(0.3f);
    }
};
}  // namespace

TEST(Melee, ChargedAndNormalSwingsDoubleOnCritParts) {
    // `hold` is the time between the step that sees the press and the release; `charged` is
    // whether the AttackTwo trigger must be set.
    struct Row {
        float hold;
        const char* part;
        float damage;
        bool charged;
    };
    // A swing does 10, a charged one 20, and a part tagged "Crit" doubles either: 10 x 2 = 20 and
    // 20 x 2 = 40. The holds of 2.1 s and 0.5 s lie on either side of the charge time.
    const Row rows[] = {{2.1f, "Creature/Body", 20, true}, {2.1f, "Creature/Head", 40, true},
                        {0.5f, "Creature/Body", 10, false}, {0.5f, "Creature/Head", 20, false}};
    for (const Row& r : rows) {
        // A new range for each row restores the creature's 1000 health and keeps the previous
        // swing's attack interval from blocking this one.
        Range g;
        g.receive("TriggerKnife");
        auto* knife = g.tw.get<Melee>("Holder/Knife");
        ASSERT_NE(knife, nullptr);
        auto* anim = knife->getComponent<Animator>();
        g.aimAt(r.part);
        g.fire(true);
        // The press needs a step of its own so that the charge starts before time is advanced.
        g.tw.step();
        EXPECT_TRUE(anim->getBool("IsCharging"));
        g.tw.advance(r.hold);
        // Cleared just before the release, so the count below covers this swing alone.
        g.tw.log().clear();
        g.fire(false);
        g.tw.step();
        // The damage lands on release, not on press, so it is measured after the step that sees
        // the button go up.
        EXPECT_FLOAT_EQ(1000 - g.enemy->health, r.damage) << r.part << " " << r.hold;
        EXPECT_EQ(anim->getBool("AttackTwo"), r.charged);
        EXPECT_EQ(g.tw.log().count("Enemy hit with damage: " + std::to_string(int(r.damage))), 1);
    }
}

TEST(Melee, ReleaseInsideTheAttackIntervalDoesNothingAndKeepsCharging) {
    Range g;
    g.receive("TriggerKnife");
    g.aimAt("Creature/Body");
    auto* anim = g.tw.get<Melee>("Holder/Knife")->getComponent<Animator>();
    g.fire(true);
    g.tw.step();
    g.fire(false);
    g.tw.step();
    // The first swing must succeed, since it starts the interval that the second release falls
    // into: 1000 - 10 = 990.
    ASSERT_EQ(g.enemy->health, 990);
    g.fire(true);
    g.tw.step();
    g.tw.advance(0.3f);
    g.fire(false);
    g.tw.step();  // 0.3 s after the last swing, the interval is 1 s
    EXPECT_EQ(g.enemy->health, 990);
    // The refused release leaves the charge on even though the button is up.
    EXPECT_TRUE(anim->getBool("IsCharging"));
    g.wheel(1);  // scrolling cancels the charge
    g.tw.step();
    EXPECT_FALSE(anim->getBool("IsCharging"));
}

TEST(PistolWithBullets, SixShotsReloadsItselfAndIsEmptyAfterEighteen) {
    Range g;
    g.receive("TriggerPistol");
    auto* pistol = g.tw.get<PistolWithBullets>("Holder/Pistol");
    auto* cur = g.tw.get<Text>("Holder/Pistol/Ammo/Current");
    auto* mag = g.tw.get<Text>("Holder/Pistol/Ammo/Reserve");
    // The display pads to two digits after a leading space: 6 rounds loaded and 12 in reserve.
    EXPECT_EQ(cur->text, " 06");
    EXPECT_EQ(mag->text, " 12");
    g.aimAt("Creature/Body");
    g.fire(true);  // held throughout
    g.tw.advance(0.65f);  // 10 shots a second: the magazine is out
    // Six shots at 10 damage each take the creature from 1000 to 940, and the reload starts
    // without a key press.
    EXPECT_EQ(pistol->currentBullets, 0);
    EXPECT_TRUE(pistol->isReloading);
    // The pistol's reload is mirrored on the switcher, which uses its own flag to refuse a change
    // of weapon.
    EXPECT_TRUE(g.switcher->isReloading);
    EXPECT_EQ(cur->text, " 00");
    EXPECT_FLOAT_EQ(g.enemy->health, 940);
    // While it reloads the switcher ignores keys and the wheel.
    int shown = g.switcher->currentWeaponIndex;
    g.key(Key::Alpha1, true);
    g.wheel(-1);
    g.tw.step();
    g.key(Key::Alpha1, false);
    // As long as `receive` waits for a switch, so a change that had been accepted would show by
    // now.
    g.tw.advance(0.3f);
    EXPECT_EQ(g.switcher->currentWeaponIndex, shown);
    g.tw.advance(1.6f);  // 2 s after the last shot
    // The reload moves six rounds out of the reserve: 12 - 6 = 6.
    EXPECT_EQ(pistol->magazineBullets, 6);
    EXPECT_FALSE(g.switcher->isReloading);
    // Long enough for the second magazine, another 2 s reload and the third magazine, all with the
    // trigger still held.
    g.tw.advance(4);
    EXPECT_EQ(pistol->currentBullets, 0);
    EXPECT_EQ(pistol->magazineBullets, 0);
    // 6 loaded and 12 in reserve make 18 shots of 10, leaving 820.
    EXPECT_FLOAT_EQ(g.enemy->health, 1000 - 18 * 10);
    g.tw.advance(3);  // empty for good
    EXPECT_EQ(pistol->currentBullets, 0);
    EXPECT_FLOAT_EQ(g.enemy->health, 820);
}

TEST(PistolWithBullets, ReloadKeyRefillsEarlyAndWallsGetBulletHoles) {
    Range g;
    g.receive("TriggerPistol");
    auto* pistol = g.tw.get<PistolWithBullets>("Holder/Pistol");
    g.aimAt("Wall");
    g.fire(true);
    g.tw.step();
    g.fire(false);
    g.tw.step();
    EXPECT_EQ(pistol->currentBullets, 5);
    // Held as a Ref because the last check needs it to turn false once the object is destroyed,
    // which a raw pointer would not do.
    Ref<SceneObject> hole;
    for (auto& o : g.tw.world().objects())
        if (o->name() == "DamagePopUp" && !o->destroyRequested()) hole = Ref<SceneObject>(o.get());
    ASSERT_TRUE(hole);
    EXPECT_NEAR(hole->transform().localScale().x, 0.1f, 1e-5f);
    // The wall's centre is at z 10 and it is 0.2 thick, so its near face, where the mark belongs,
    // is at 9.9.
    EXPECT_NEAR(hole->transform().position().z, 9.9f, 0.01f);
    g.key(Key::R, true);
    g.tw.step();
    g.key(Key::R, false);
    g.tw.advance(2.1f);
    EXPECT_EQ(pistol->currentBullets, 6);
    // Only the missing round is taken: one shot left 5, so the reserve goes from 12 to 11 instead
    // of losing a whole magazine.
    EXPECT_EQ(pistol->magazineBullets, 11);
    // Together with the 2.1 s already spent this passes the five-second life of the mark.
    g.tw.advance(3);
    EXPECT_FALSE(hole) << "the bullet hole goes after 5 s";
}

TEST(WeaponSwitcher, NumberKeysAndTheWheelWrapRound) {
    Range g;
    EXPECT_FALSE(g.tw.find("Holder/Knife"));  // nothing shown before the story hands it over
    g.receive("TriggerKnife");
    g.receive("TriggerPistol");
    EXPECT_EQ(g.switcher->currentWeaponIndex, 1);
    // The lookup finds only active objects, so a null result means the weapon is put away.
    EXPECT_FALSE(g.tw.find("Holder/Knife"));
    EXPECT_TRUE(g.tw.find("Holder/Pistol"));
    struct Row {
        const char* what;
        int key;  // digit, 0: none
        float wheel;
        int index;
    };
    // The rows share one range and build on each other: starting at 1 the index goes 0, 1, 0, 1
    // and stays at 1 for the key without a weapon. Reordering them would change the expected
    // values.
    const Row rows[] = {{"key 1", 1, 0, 0}, {"wheel down from 0 wraps", 0, -1, 1}, {"wheel up from 1 wraps", 0, 1, 0},
                        {"key 2", 2, 0, 1}, {"key 3: no third weapon", 3, 0, 1}};
    for (const Row& r : rows) {
        // Relies on the digit keys having consecutive values, so Alpha0 + 2 is Alpha2. For a wheel
        // row the result is Alpha0 and is not sent.
        Key k = static_cast<Key>(static_cast<int>(Key::Alpha0) + r.key);
        if (r.key) g.key(k, true);
        if (r.wheel) g.wheel(r.wheel);
        g.tw.step();
        if (r.key) g.key(k, false);
        g.tw.advance(0.3f);
        EXPECT_EQ(g.switcher->currentWeaponIndex, r.index) << r.what;
        EXPECT_EQ(g.tw.find("Holder/Pistol") != nullptr, r.index == 1) << r.what;
        EXPECT_EQ(g.tw.find("Holder/Knife") != nullptr, r.index == 0) << r.what;
    }
    // The touch screen's switch button steps on; the gamepad's shoulders step either way.
    VirtualInput::setButton("SwitchWeapon", true);
    // One step with the button down, then a release, makes this a single press; it moves on from
    // index 1 and wraps to 0.
    g.tw.step();
    VirtualInput::setButton("SwitchWeapon", false);
    g.tw.advance(0.3f);
    EXPECT_EQ(g.switcher->currentWeaponIndex, 0);
    InputEvent pad;
    pad.type = InputEvent::Type::GamepadAdded;
    InputSystem::of(g.tw.world()).feed(pad);
    // Continues from index 0: the left shoulder wraps back to 1 and the right one wraps forward to
    // 0.
    for (auto [button, index] : {std::pair{GamepadButton::LeftShoulder, 1}, std::pair{GamepadButton::RightShoulder, 0}}) {
        pad.type = InputEvent::Type::GamepadDown;
        pad.gamepadButton = button;
        InputSystem::of(g.tw.world()).feed(pad);
        g.tw.step();
        pad.type = InputEvent::Type::GamepadUp;
        InputSystem::of(g.tw.world()).feed(pad);
        g.tw.advance(0.3f);
        EXPECT_EQ(g.switcher->currentWeaponIndex, index);
    }
}

TEST(WeaponHandler, WithoutAHolderNothingHappens) {
    test::TestWorld tw;
    // The holder carries the tag but no WeaponSwitcher, so both messages find an object without
    // the component they need.
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Story", "components": [{"type": "WeaponHandler"}]},
      {"name": "Holder", "tag": "WeaponHolder"}]})"));
    tw.step();
    tw.find("Story")->sendMessage("TriggerKnife");
    tw.find("Story")->sendMessage("TriggerPistol");
    tw.step();
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(tw.log().count("rror"), 0);
}

namespace {
// For the simpler hand guns: a floor, the player's body, a creature whose health sits on a
// parent (the hit collider is its child) and one tagged "Crit" carrying its own health.
const char* kPlainRange = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Ground", "layer": "Ground", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]},
  {"name": "Body", "tag": "Player", "layer": "Default", "position": [6, 0, 0], "components": [{"type": "BoxCollider", "size": [0.2, 1, 1]}]},
  {"name": "Parent", "layer": "Enemy", "position": [-6, 0, 0], "components": [{"type": "EnemyHealth", "maxHealth": 100}],
   "children": [{"name": "Limb", "layer": "Enemy", "components": [{"type": "BoxCollider", "size": [0.2, 1, 1]}]}]},
  {"name": "Crit", "tag": "Crit", "layer": "Enemy", "position": [0, 0, -6], "components": [
     {"type": "BoxCollider", "size": [1, 1, 0.2]}, {"type": "EnemyHealth", "maxHealth": 100}]},
  {"name": "Guns", "components": [{"type": "Animator"}, {"type": "MachineGun"}, {"type": "Gun"}, {"type": "HandGun"}]}]})";
}  // namespace

// Fires each gun once at each target in a new world. The four targets lie in different directions
// from the camera, so none stands in front of another.
TEST(HandWeapons, HitRulesSpareThePlayerAndSkipAncestors) {
    // A null `line` or `health` skips that check; the limb row, for instance, has no expected log
    // line and only demands that its parent's health stays at 100.
    struct Row {
        const char* target;
        const char* line;
        const char* health;  // the creature health to look at, if any
        float lost;
    };
    const Row rows[] = {{"Ground", "groundhit", nullptr, 0},
                        {"Body", "Player hit - ignoring", nullptr, 0},
                        {"Parent/Limb", nullptr, "Parent", 0},  // the health is not on the hit object
                        {"Crit", "enemyhit", "Crit", 10}};      // and no doubling
    for (const char* gun : {"MachineGun", "Gun"}) {
        for (const Row& r : rows) {
            test::TestWorld tw;
            ASSERT_TRUE(tw.build(kPlainRange));
            // One gun at a time.
            for (const char* other : {"MachineGun", "Gun", "HandGun"})
                if (std::string(other) != gun)
                    static_cast<Behaviour*>(tw.find("Guns")->getComponent(other))->setEnabled(false);
            tw.frames(2);
            tw.find("Camera")->transform().lookAt(tw.find(r.target)->transform().position());
            // Drops what start-up may have written, leaving only this shot to count.
            tw.log().clear();
            InputEvent e;
            e.type = InputEvent::Type::MouseDown;
            InputSystem::of(tw.world()).feed(e);
            tw.step();
            e.type = InputEvent::Type::MouseUp;
            InputSystem::of(tw.world()).feed(e);
            tw.step();
            if (r.line) {
                EXPECT_EQ(tw.log().count(r.line), 1) << gun << " at " << r.target;
            }
            if (r.health) {
                EXPECT_FLOAT_EQ(100 - tw.get<holvane::EnemyHealth>(r.health)->health, r.lost) << gun << " at " << r.target;
            }
        }
    }
}

// Leaves the guns enabled together, so one press reaches them at the same time and their damage
// adds up on the same target.
TEST(HandWeapons, GunsFireOnPressesAtTheirRateAndTheMachineGunReloadsOnR) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kPlainRange));
    auto* anim = tw.find("Guns")->getComponent<Animator>();
    anim->controller = weaponParams();
    tw.frames(2);
    tw.find("Camera")->transform().lookAt(tw.find("Crit")->transform().position());
    auto* crit = tw.get<holvane::EnemyHealth>("Crit");
    float before = crit->health;
    // A press and a release, each with its own step, so repeated calls count as separate presses
    // instead of one held button.
    auto press = [&] {
        InputEvent e;
        e.type = InputEvent::Type::MouseDown;
        InputSystem::of(tw.world()).feed(e);
        tw.step();
        e.type = InputEvent::Type::MouseUp;
        InputSystem::of(tw.world()).feed(e);
        tw.step();
    };
    // Four presses within a second: the machine gun fires on each press (its rate is 10 a
    // second), the gun once (0.5 a second).
    for (int i = 0; i < 4; ++i) {
        press();
        tw.advance(0.2f);
    }
    auto* mg = tw.get<holvane::MachineGun>("Guns");
    // Four presses use four of the six rounds.
    EXPECT_EQ(mg->currentBullets, 2);
    // The machine gun's four shots give 40 and the gun's single shot 10. At 0.5 shots a second the
    // gun needs 2 s between shots, and the loop lasts about one.
    EXPECT_FLOAT_EQ(before - crit->health, 4 * 10 + 10);
    // Still set after the shots because the test controller has no transition to consume the
    // trigger.
    EXPECT_TRUE(anim->getBool("Shoot"));
    // The touch "reload" does nothing for the machine gun; its key R does.
    VirtualInput::setButton("reload", true);
    tw.frames(3);
    VirtualInput::setButton("reload", false);
    EXPECT_FALSE(mg->isReloading);
    VirtualInput::reset();
    InputEvent k;
    k.type = InputEvent::Type::KeyDown;
    k.key = Key::R;
    InputSystem::of(tw.world()).feed(k);
    tw.step();
    EXPECT_TRUE(mg->isReloading);
    tw.advance(2.1f);
    EXPECT_EQ(mg->currentBullets, 6);
    // Four rounds were missing, so the reserve drops from 12 to 8.
    EXPECT_EQ(mg->magazineBullets, 8);
    k.type = InputEvent::Type::KeyUp;
    InputSystem::of(tw.world()).feed(k);
    // Reload rebound to K: K reloads, R no longer does.
    std::string error;
    // The machine gun is not told about the new key; rebinding the action has to be enough for it
    // to follow.
    auto asset = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
    ASSERT_TRUE(asset) << error;
    asset->enable();  // as the running input manager has it
    InputAction* reload = asset->findAction("Reloading");
    int b = reload->actionMap().findBinding(*reload, "Keyboard", InputDeviceKind::KeyboardMouse, "");
    ASSERT_EQ(rebindWithSwap(reload->actionMap(), b, "<Keyboard>/k").outcome, InputRebindResult::Outcome::Bound);
    // Spends one round so that the magazine is not full when the reload keys are tried.
    press();
    ASSERT_EQ(mg->currentBullets, 5);
    // R comes first on purpose: K starts a reload that would still be running, and `isReloading`
    // would then be true for R as well.
    for (Key key : {Key::R, Key::K}) {
        k.key = key;
        k.type = InputEvent::Type::KeyDown;
        InputSystem::of(tw.world()).feed(k);
        tw.step();
        EXPECT_EQ(mg->isReloading, key == Key::K) << keyControlName(key);
        k.type = InputEvent::Type::KeyUp;
        InputSystem::of(tw.world()).feed(k);
        tw.step();
    }
}

// The thresholds hold at 30, 60 and 120 frames a second.
TEST(StoryWeapons, ChargeTimeAndFireRateDoNotDependOnTheFrameRate) {
    for (float dt : {1 / 30.f, 1 / 60.f, 1 / 120.f}) {
        // The charge takes 2 s, so the holds sit 0.1 s to each side of it, which is more than the
        // longest frame of 1/30 s.
        for (auto [hold, charged] : {std::pair{1.9f, false}, std::pair{2.1f, true}}) {
            Range g;
            g.receive("TriggerKnife");
            auto* anim = g.tw.get<Melee>("Holder/Knife")->getComponent<Animator>();
            g.aimAt("Creature/Body");
            g.fire(true);
            // The steps use the same `dt` as the advance, so no frame of a different length slips
            // into the measurement.
            g.tw.step(dt);
            g.tw.advance(hold, dt);
            g.fire(false);
            g.tw.step(dt);
            EXPECT_EQ(anim->getBool("AttackTwo"), charged) << "dt " << dt << " hold " << hold;
            EXPECT_FLOAT_EQ(1000 - g.enemy->health, charged ? 20 : 10) << "dt " << dt << " hold " << hold;
        }
        Range g;
        g.receive("TriggerPistol");
        g.aimAt("Creature/Body");
        g.fire(true);
        // A shot waits for the first frame after 1 / fireRate, so at 30 frames a second
        // ten a second come out as seven or eight.
        g.tw.advance(0.75f, dt);
        // At 30 frames a second a gap of four frames is 0.133 s, so the sixth shot comes about
        // 0.67 s after the first and still fits. The reload that follows keeps a seventh shot out
        // at the faster frame rates.
        EXPECT_EQ(g.tw.get<PistolWithBullets>("Holder/Pistol")->currentBullets, 0) << "dt " << dt;
        EXPECT_FLOAT_EQ(g.enemy->health, 940) << "dt " << dt;
    }
}

// The shipped creatures: a shot at the head counts double, one at the body once, and both
// reach the creature's health (every part is on the creatures' layer); a body shot also
// for the guns that look no further than the hit body.
TEST(StoryWeapons, ShippedCreaturesTakeHitsOnHeadAndBody) {
    for (const char* t : {"InfectedWorker", "ArmedInfected", "Mannequin", "DollSpider", "HoleFace"}) {
        test::TestWorld tw;
        // Turned by 180 degrees to face the origin, from where the rays are cast.
        ASSERT_TRUE(tw.build(std::string(R"({"objects": [{"template": ")") + t + R"(", "name": "C", "position": [0, 0, 3], "rotation": [0, 180, 0]}]})"));
        tw.frames(2);
        SceneObject* c = tw.find("C");
        ASSERT_NE(c, nullptr) << t;
        std::vector<Collider*> cols;
        c->getComponentsInChildren(cols);
        Vector3 head, body;
        for (Collider* col : cols) {
            // Triggers and disabled colliders are passed over, so the aim points come only from
            // solid parts.
            if (col->isTrigger || !col->enabled()) continue;
            // The tag is tested before the name, so a "Crit" part counts as the head even if its
            // name contains "Body". When several parts match, the last one found is used.
            if (col->sceneObject().compareTag("Crit")) head = col->bounds().center;
            else if (col->sceneObject().name().find("Body") != std::string::npos) body = col->bounds().center;
        }
        // `damage` is both the expected result and the mark of the row: 10 means the body shot in
        // the checks below.
        for (auto [aim, damage] : {std::pair{head, 20.f}, std::pair{body, 10.f}}) {
            // The doll's head is all of it a shot from the front meets.
            if (damage == 10 && std::string(t) == "DollSpider") continue;
            RaycastHit hit;
            // The ray starts at the height of its target and therefore runs level, meeting the
            // creature from the front.
            Vector3 from(0, aim.y, 0);
            ASSERT_TRUE(physics::raycast(from, (aim - from).normalized(), hit, 10)) << t;
            // Given a base of 10, a head hit must come back as 20 and a body hit as 10.
            holvane::StoryHit h = holvane::classifyHit(hit, 10);
            EXPECT_FALSE(h.surface) << t;
            // The collider may belong to a child, but the health reported must be the one on the
            // creature's root.
            EXPECT_EQ(h.enemy, c->getComponent<Enemy>()) << t;
            EXPECT_FLOAT_EQ(h.damage, damage) << t << " at " << hit.collider->sceneObject().path();
            // The simpler guns hurt the health on the hit body: a shot at the body capsule
            // reaches the creature's own (a ragdoll's head is a body of its own).
            if (damage == 10) {
                // Read before the next line because plainHit itself deals the damage; that call is
                // part of the test's action and not just a query.
                float before = c->getComponent<Enemy>()->health;
                EXPECT_EQ(holvane::plainHit(hit, 5).health, c->getComponent<Enemy>()) << t;
                EXPECT_FLOAT_EQ(before - c->getComponent<Enemy>()->health, 5) << t;
            }
        }
    }
}

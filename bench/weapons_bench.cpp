// Costs of the weapons: one hitscan trigger pull that goes through a thin wall into a
// target behind it, with a bullet hole, a surface effect and a tracer per hit; and a frame
// of the simulation range while the player holds the fire input and changes between five
// of its weapons in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/weapons/DamageLogTarget.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"

namespace {

using namespace engine;
using namespace holvane;

struct Store {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nightlab-weapons-bench";
    Store() {
        log::setEchoToStderr(false);
        std::filesystem::create_directories(dir);
        openPreferenceStores(dir);
        seedRandom(1);
    }
    ~Store() { closePreferenceStores(); }
};

// range(0): 1 with the record's shells, flash, tracer, holes and effects; 0 without them.
void BM_WeaponsHitscanPullWithPenetrationAndEffects(benchmark::State& state) {
    Store store;
    auto world = std::make_unique<World>();
    World& w = *world;
    const char* scene = R"({"objects": [
      {"name": "Player", "components": [
         {"type": "WeaponController", "hitLayer": -16485, "inventorySize": 1,
          "mainCamera": {"ref": "cam", "component": "Camera"}, "weaponHolder": {"ref": "holder"},
          "effects": {"woodImpact": "FxWoodChips", "metalImpact": "FxSparks"}}],
       "children": [{"name": "Cam", "id": "cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
         "children": [{"name": "Holder", "id": "holder", "children": [
           {"name": "Gun", "components": [{"type": "WeaponIdentification", "FirePoint": [{"ref": "m"}]}],
            "children": [{"name": "M", "id": "m", "position": [0.1, 0, 0.5]}]}]}]}]},
      {"name": "Wall", "layer": "Wood", "position": [0, 1.6, 6], "components": [{"type": "BoxCollider", "size": [3, 3, 0.05]}]},
      {"name": "Plate", "layer": "Metal", "position": [0, 1.6, 7],
       "components": [{"type": "BoxCollider", "size": [1, 1, 0.08]}, {"type": "DamageLogTarget"}]}]})";
    auto r = sceneio::buildSceneText(w, scene, "bench");
    if (!r.ok()) {
        state.SkipWithError(r.errors.front().c_str());
        return;
    }
    for (SceneObject* o : r.roots) w.goLive(*o);
    w.step(1.f / 60.f);
    auto* wc = w.find("Player")->getComponent<WeaponController>();
    auto* gun = w.find("Player/Cam/Holder/Gun")->getComponent<WeaponIdentification>();
    auto rec = assets::load<Weapon_SO>("weapons/Rifle.weapon.json");
    if (!rec) {
        state.SkipWithError("no rifle record");
        return;
    }
    if (state.range(0) == 0) {
        auto bare = std::make_shared<Weapon_SO>(*rec);
        bare->showBulletShells = false;
        bare->muzzleVFX = bare->bulletTrail = nullptr;
        bare->bulletHoleImpact = {};
        rec = bare;
        wc->effects = {};
    }
    gun->weapon = rec;
    wc->inventory[0] = gun;
    wc->SelectWeapon();
    w.advance(0.6f, 1.f / 60.f);
    log::setEchoToStderr(false);
    int pulls = 0;
    for (auto _ : state) {
        gun->bulletsLeftInMagazine = 30;
        wc->HandleHitscanProjectileShot();
        ++pulls;
        // In play a frame (with its physics step) passes between two pulls: the pull's
        // holes, effects and tracers go and the world steps, off the clock.
        state.PauseTiming();
        for (auto* root : {w.find("Wall"), w.find("Plate")})
            for (Transform* c : root->transform().children()) w.destroy(c->sceneObject());
        w.step(0.2f);
        state.ResumeTiming();
    }
    state.counters["plate damage/pull"] = benchmark::Counter(
        w.find("Plate")->getComponent<DamageLogTarget>()->totalDamage / std::max(1, pulls));
}
BENCHMARK(BM_WeaponsHitscanPullWithPenetrationAndEffects)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The range as shipped, the fire input held (mouse button), a new weapon every 40 frames.
void BM_WeaponsRangeFrameFiveWeaponsInTurn(benchmark::State& state) {
    Store store;
    InputManager::resetClassValues();
    UIEvents::clearAll();
    auto world = std::make_unique<World>();
    World& w = *world;
    if (!w.loadSceneNow("Training")) {
        state.SkipWithError("no Training scene");
        return;
    }
    w.advance(0.6f, 1.f / 60.f);
    auto* wc = w.find("PlayerRig/Player")->getComponent<WeaponController>();
    InputEvent down;
    down.type = InputEvent::Type::MouseDown;
    down.mouseButton = MouseButton::Left;
    InputSystem::of(w).feed(down);
    int frame = 0, slot = 0;
    for (auto _ : state) {
        if (++frame % 40 == 0) {
            slot = (slot + 1) % 5;
            wc->currentWeapon = slot;
            wc->SelectWeapon();
            // Keep every magazine in play so the frame measured is one that fires.
            for (auto& c : wc->inventory)
                if (c) c->bulletsLeftInMagazine = c->magazineSize, c->heatRatio = 0;
        }
        w.step(1.f / 60.f);
    }
    InputManager::resetClassValues();
    UIEvents::clearAll();
}
BENCHMARK(BM_WeaponsRangeFrameFiveWeaponsInTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// Times `copy` alone: the copies are destroyed, untimed, 64 at a time, so the world stays small.
template <class Copy>
void timeCopies(benchmark::State& state, World& world, Copy copy) {
    std::vector<SceneObject*> made;
    for (auto _ : state) {
        made.push_back(copy());
        if (made.size() == 64) {
            state.PauseTiming();
            for (auto* o : made) world.destroy(*o);
            made.clear();
            world.step(0.02f);
            state.ResumeTiming();
        }
    }
}

// One copy of each template a trigger pull spawns, for the pull's breakdown.
void BM_WeaponsSpawnEffectTemplate(benchmark::State& state) {
    Store store;
    static const char* names[] = {"BulletShell", "MuzzleFlash", "BulletTracer", "BulletHoleWood", "FxWoodChips"};
    const char* name = names[state.range(0)];
    state.SetLabel(name);
    auto world = std::make_unique<World>();
    auto tpl = loadTemplate(name);
    timeCopies(state, *world, [&] { return instantiate(*tpl, Vector3(0, 1, 0), Quaternion::identity()); });
}
BENCHMARK(BM_WeaponsSpawnEffectTemplate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
// A copy of a live object tree (the rifle as held: model, muzzle, animator, sounds), as a
// pick-up that clones what it shows makes one.
void BM_WeaponsCopyLiveObjectTree(benchmark::State& state) {
    Store store;
    auto world = std::make_unique<World>();
    auto tpl = loadTemplate("WeaponRifle");
    SceneObject* original = tpl ? instantiate(*tpl, Vector3(0, 1, 0), Quaternion::identity()) : nullptr;
    if (!original) {
        state.SkipWithError("no rifle template");
        return;
    }
    world->step(0.02f);
    state.SetLabel(std::to_string(original->transform().children().size()) + " children");
    timeCopies(state, *world, [&] { return instantiate(*original); });
}
BENCHMARK(BM_WeaponsCopyLiveObjectTree)->Unit(benchmark::kMicrosecond);
}  // namespace

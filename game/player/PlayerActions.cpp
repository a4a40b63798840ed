/*
 * Loads an input action asset, resolves the map "GameControls" and its sixteen actions to pointers
 * once, and lets a listener object hear them all. Both constructors lead to bind(), which alone
 * decides ok(); the action accessors depend on it having succeeded. SetCallbacks keeps the
 * subscription ids it gets, so that a new listener or the destructor can take exactly those off
 * again. Control schemes are looked up on first request and their index is kept.
 */
#include "game/player/PlayerActions.h"

#include "engine/core/Log.h"

using namespace engine;

const std::array<const char*, 16>& PlayerActions::actionNames() {
    static const std::array<const char*, 16> names = {
        "Jumping", "Dashing",  "Reloading", "Melee", "Crouching",     "Sprinting", "Firing",   "Scrolling",
        "Aiming",  "Interacting", "Inspect", "Drop", "ChangeWeapons", "Pause",     "Movement", "ToggleFlashLight"};
    return names;
}

PlayerActions::PlayerActions() {
    std::string error;
    asset = InputActionAsset::loadNew(kAssetPath, error);
    if (!asset) {
        log::error("PlayerActions: " + error);
        return;
    }
    bind();
}

// A null asset is accepted without a log line and leaves ok() false.
PlayerActions::PlayerActions(std::shared_ptr<InputActionAsset> a) : asset(std::move(a)) {
    if (asset) bind();
}

// The asset is shared and can outlive the wrapper, so the listener's subscriptions are taken off
// its actions here.
PlayerActions::~PlayerActions() {
    if (ok_) GameControls().SetCallbacks(nullptr);
}

void PlayerActions::bind() {
    map_ = asset->findActionMap("GameControls");
    if (!map_) {
        log::error("PlayerActions: the action asset \"" + asset->name() + "\" has no map \"GameControls\"");
        return;
    }
    // Slots pair with actionNames() by index, so both lists must change together: i = 13 looks up
    // "Pause" and fills pause_.
    InputAction** slots[16] = {&jumping_, &dashing_,     &reloading_, &melee_, &crouching_,     &sprinting_,
                               &firing_,  &scrolling_,   &aiming_,    &interacting_, &inspect_, &drop_,
                               &changeWeapons_, &pause_, &movement_,  &toggleFlashLight_};
    bool all = true;
    // A missing action doesn't end the loop, so a single load logs every missing name.
    for (std::size_t i = 0; i < 16; ++i) {
        *slots[i] = map_->findAction(actionNames()[i]);
        if (!*slots[i]) {
            log::error(std::string("PlayerActions: the map \"GameControls\" has no action \"") + actionNames()[i] +
                       "\"");
            all = false;
        }
    }
    ok_ = all;
}

void PlayerActions::Enable() {
    if (asset) asset->enable();
}

void PlayerActions::Disable() {
    if (asset) asset->disable();
}

namespace {
// A missing scheme reads as an empty one rather than failing.
const InputControlScheme& schemeAt(const InputActionAsset* asset, int index) {
    // Static, so the returned reference stays valid after the call.
    static const InputControlScheme none;
    if (!asset || index < 0 || index >= static_cast<int>(asset->controlSchemes().size())) return none;
    return asset->controlSchemes()[static_cast<std::size_t>(index)];
}
}  // namespace

const InputControlScheme& PlayerActions::KeyboardScheme() {
    // -1 means not found yet: a search that gives -1 is repeated on the next call, any other
    // result is reused.
    if (keyboardSchemeIndex_ == -1 && asset) keyboardSchemeIndex_ = asset->findControlSchemeIndex("Keyboard");
    return schemeAt(asset.get(), keyboardSchemeIndex_);
}

const InputControlScheme& PlayerActions::ControllerScheme() {
    if (controllerSchemeIndex_ == -1 && asset) controllerSchemeIndex_ = asset->findControlSchemeIndex("Controller");
    return schemeAt(asset.get(), controllerSchemeIndex_);
}

void PlayerActions::GameControlsActions::SetCallbacks(IGameControlsActions* instance) const {
    PlayerActions& w = *w_;
    // Old subscriptions go first, so setting the same listener twice doesn't call it twice per
    // event. Removal is by id, which leaves other subscribers of these actions in place.
    for (auto& [action, ids] : w.hooks_) {
        action->started.remove(ids[0]);
        action->performed.remove(ids[1]);
        action->canceled.remove(ids[2]);
    }
    w.hooks_.clear();
    w.callbacks_ = instance;
    if (!instance || !w.ok_) return;
    using Method = void (IGameControlsActions::*)(const InputActionContext&);
    const std::pair<InputAction*, Method> table[16] = {
        {w.jumping_, &IGameControlsActions::OnJumping},
        {w.dashing_, &IGameControlsActions::OnDashing},
        {w.reloading_, &IGameControlsActions::OnReloading},
        {w.melee_, &IGameControlsActions::OnMelee},
        {w.crouching_, &IGameControlsActions::OnCrouching},
        {w.sprinting_, &IGameControlsActions::OnSprinting},
        {w.firing_, &IGameControlsActions::OnFiring},
        {w.scrolling_, &IGameControlsActions::OnScrolling},
        {w.aiming_, &IGameControlsActions::OnAiming},
        {w.interacting_, &IGameControlsActions::OnInteracting},
        {w.inspect_, &IGameControlsActions::OnInspect},
        {w.drop_, &IGameControlsActions::OnDrop},
        {w.changeWeapons_, &IGameControlsActions::OnChangeWeapons},
        {w.pause_, &IGameControlsActions::OnPause},
        {w.movement_, &IGameControlsActions::OnMovement},
        {w.toggleFlashLight_, &IGameControlsActions::OnToggleFlashLight},
    };
    for (const auto& [action, method] : table) {
        // The listener is captured as a bare pointer: it must live until SetCallbacks is called
        // again or the wrapper is destroyed.
        auto fn = [instance, method](const InputActionContext& ctx) { (instance->*method)(ctx); };
        w.hooks_.push_back({action, {action->started.add(fn), action->performed.add(fn), action->canceled.add(fn)}});
    }
}

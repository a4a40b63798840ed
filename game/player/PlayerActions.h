/*
 * Gives typed access to input actions that the asset itself identifies by name. Callers construct
 * the wrapper, check ok(), and then go through GameControls(), a small view that points back to
 * the wrapper and dereferences the stored action pointers without a check. Values are either
 * polled from those actions or delivered to an IGameControlsActions listener set with
 * SetCallbacks. The asset is shared while the pointers into it are bare, so they depend on it
 * staying alive.
 */
#pragma once
// The wrapper over the shipped "PlayerActions" action asset: the map "GameControls", one
// handle per action looked up once, and the two control schemes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputActions.h"

// One method per action of "GameControls"; SetCallbacks hooks them to started,
// performed and canceled.
class IGameControlsActions {
public:
    virtual ~IGameControlsActions() = default;
    // Each method hears all three phases of its action, so an implementation that wants only the
    // press has to tell them apart itself.
    virtual void OnJumping(const engine::InputActionContext&) = 0;
    virtual void OnDashing(const engine::InputActionContext&) = 0;
    virtual void OnReloading(const engine::InputActionContext&) = 0;
    virtual void OnMelee(const engine::InputActionContext&) = 0;
    virtual void OnCrouching(const engine::InputActionContext&) = 0;
    virtual void OnSprinting(const engine::InputActionContext&) = 0;
    virtual void OnFiring(const engine::InputActionContext&) = 0;
    virtual void OnScrolling(const engine::InputActionContext&) = 0;
    virtual void OnAiming(const engine::InputActionContext&) = 0;
    virtual void OnInteracting(const engine::InputActionContext&) = 0;
    virtual void OnInspect(const engine::InputActionContext&) = 0;
    virtual void OnDrop(const engine::InputActionContext&) = 0;
    virtual void OnChangeWeapons(const engine::InputActionContext&) = 0;
    virtual void OnPause(const engine::InputActionContext&) = 0;
    virtual void OnMovement(const engine::InputActionContext&) = 0;
    virtual void OnToggleFlashLight(const engine::InputActionContext&) = 0;
};

class PlayerActions {
public:
    // The shipped asset's file under assets/.
    static constexpr const char* kAssetPath = "input/PlayerActions.inputactions.json";
    // The actions of "GameControls", in asset order.
    static const std::array<const char*, 16>& actionNames();

    // Loads the shipped asset; a missing map or action logs an error naming it and leaves
    // the wrapper unusable (ok() false).
    PlayerActions();
    // From a given asset (tests).
    explicit PlayerActions(std::shared_ptr<engine::InputActionAsset> asset);
    ~PlayerActions();

    // True only when the map and all sixteen actions were found; one missing action is enough for
    // false, even though the other pointers are set.
    bool ok() const { return ok_; }
    std::shared_ptr<engine::InputActionAsset> asset;

    // Acts on the whole asset, whereas GameControls().Enable() switches just the one map; without
    // an asset it does nothing.
    void Enable();
    void Disable();

    // A view made afresh by each GameControls() call; it owns nothing and must not outlive the
    // wrapper.
    class GameControlsActions {
    public:
        explicit GameControlsActions(PlayerActions& wrapper) : w_(&wrapper) {}
        // The action accessors need ok() to be true: after a failed bind() a pointer can be null.
        engine::InputAction& Jumping() const { return *w_->jumping_; }
        engine::InputAction& Dashing() const { return *w_->dashing_; }
        engine::InputAction& Reloading() const { return *w_->reloading_; }
        engine::InputAction& Melee() const { return *w_->melee_; }
        engine::InputAction& Crouching() const { return *w_->crouching_; }
        engine::InputAction& Sprinting() const { return *w_->sprinting_; }
        engine::InputAction& Firing() const { return *w_->firing_; }
        engine::InputAction& Scrolling() const { return *w_->scrolling_; }
        engine::InputAction& Aiming() const { return *w_->aiming_; }
        engine::InputAction& Interacting() const { return *w_->interacting_; }
        engine::InputAction& Inspect() const { return *w_->inspect_; }
        engine::InputAction& Drop() const { return *w_->drop_; }
        engine::InputAction& ChangeWeapons() const { return *w_->changeWeapons_; }
        engine::InputAction& Pause() const { return *w_->pause_; }
        engine::InputAction& Movement() const { return *w_->movement_; }
        engine::InputAction& ToggleFlashLight() const { return *w_->toggleFlashLight_; }
        engine::InputActionMap& Get() const { return *w_->map_; }
        void Enable() const { Get().enable(); }
        void Disable() const { Get().disable(); }
        bool enabled() const { return Get().enabled(); }
        // Replaces the listener of the wrapper, not of this view: the hooks are stored in the
        // wrapper, so a later view can remove them. Null only removes.
        void SetCallbacks(IGameControlsActions* instance) const;

    private:
        PlayerActions* w_;
    };
    GameControlsActions GameControls() { return GameControlsActions(*this); }

    // Not const, because the first call stores the index it finds; an unknown scheme gives an
    // empty one.
    const engine::InputControlScheme& KeyboardScheme();
    const engine::InputControlScheme& ControllerScheme();
    // Hands out the asset's own string, so a write through it reaches everyone who shares the
    // asset. Needs a non-null asset.
    std::string& bindingMask() { return asset->bindingMask; }
    std::vector<std::string>& devices() { return asset->devices; }

private:
    // Called only from the constructors, and only with a non-null asset.
    void bind();
    bool ok_ = false;
    engine::InputActionMap* map_ = nullptr;
    engine::InputAction *jumping_ = nullptr, *dashing_ = nullptr, *reloading_ = nullptr, *melee_ = nullptr,
                        *crouching_ = nullptr, *sprinting_ = nullptr, *firing_ = nullptr, *scrolling_ = nullptr,
                        *aiming_ = nullptr, *interacting_ = nullptr, *inspect_ = nullptr, *drop_ = nullptr,
                        *changeWeapons_ = nullptr, *pause_ = nullptr, *movement_ = nullptr,
                        *toggleFlashLight_ = nullptr;
    int keyboardSchemeIndex_ = -1, controllerSchemeIndex_ = -1;
    IGameControlsActions* callbacks_ = nullptr;
    // Each entry holds an action and its ids for started, performed and canceled, in that order,
    // which SetCallbacks relies on when removing. A full set is 16 entries, so 48 subscriptions.
    std::vector<std::pair<engine::InputAction*, std::array<int, 3>>> hooks_;
};

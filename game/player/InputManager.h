#pragma once
// The one input manager of a run: reads the "PlayerActions" asset once per frame (and
// once per physics step for the jump, dash and forward input) and publishes the result
// as class-wide values that the movement, weapons, interaction and HUD read.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

class PlayerActions;

namespace holvane {

class PlayerMovement;

class InputManager : public engine::Behaviour {
    NL_CLASS(InputManager, engine::Behaviour)
public:
    // Class-wide values.
    static inline bool shooting = false;
    static inline bool reloading = false;
    static inline bool aiming = false;
    static inline bool jumping = false;        // pressed since the last physics step
    static inline bool sprinting = false;
    static inline bool crouching = false;
    static inline bool crouchingDown = false;
    static inline bool interacting = false;
    static inline bool dropping = false;
    static inline bool nextweapon = false, previousweapon = false;  // nothing binds them
    static inline bool inspecting = false;
    // The attachment menu is open: the d-pad moves through it and is no Inspect press.
    static inline bool menuNavigation = false;
    static inline bool melee = false;
    static inline bool pausing = false;        // nothing binds it
    static inline bool dashing = false;        // pressed and not released, until the next physics step
    static inline bool invertedAxis = false;
    static inline bool yMovementActioned = false;
    static inline bool toggleFlashLight = false;  // one-frame pulse
    static inline float x = 0, y = 0;
    static inline float scrolling = 0;
    static inline float mousex = 0, mousey = 0;
    static inline float controllerx = 0, controllery = 0;
    static inline float sensitivity_x = 50, sensitivity_y = 50;
    static inline float controllerSensitivityX = 30, controllerSensitivityY = 30;
    static inline float aimingSensitivityMultiplier = 0.5f;
    static inline engine::Ref<InputManager> inputManager;
    static inline std::shared_ptr<PlayerActions> inputActions;

    // Instance fields.
    bool toggleCrouching = false, toggleSprinting = false, toggleAiming = false;
    engine::Ref<PlayerMovement> player;
    engine::Vector2 moveInput;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void onAfterFrame() override;
    // Every frame, once the frame's input is in.
    void frameStep();
    void onPhysicsStep() override;

    // Back to the values of a fresh run (tests; a new world).
    static void resetClassValues();

private:
    void hook();
    void takePlayer();
    void unhook();
    bool hooked_ = false;
    int sceneChangedId_ = 0;
    int publishedId_ = 0;
    engine::World* sceneChangedWorld_ = nullptr;
};

}  // namespace holvane

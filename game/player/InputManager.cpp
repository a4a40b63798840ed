#include "game/player/InputManager.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/VirtualInput.h"
#include "game/player/PauseLink.h"
#include "game/player/PlayerActions.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStates.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

namespace {
// Our input is read at the start of a frame, before that frame's physics steps; the
// states read the press in the frame step after them. So a press is cleared only by a
// physics step of a later frame than the one it arrived in.
std::uint64_t g_jumpFrame = 0;
std::uint64_t g_dashFrame = 0;
bool g_dashButton = false;  // the touch interface's dash button, as last seen
std::string g_inspectControl;  // the control that last pressed Inspect
// A d-pad press that moves through the open attachment menu, not one for the game.
bool menuPad(const std::string& control) { return InputManager::menuNavigation && control.starts_with("<Gamepad>/dpad"); }
}  // namespace

NL_REGISTER(InputManager) {
    c.field("toggleCrouching", &InputManager::toggleCrouching)
        .field("toggleSprinting", &InputManager::toggleSprinting)
        .field("toggleAiming", &InputManager::toggleAiming)
        .field("player", &InputManager::player)
        .field("moveInput", &InputManager::moveInput);
}

void InputManager::resetClassValues() {
    shooting = reloading = aiming = jumping = sprinting = crouching = crouchingDown = false;
    interacting = dropping = nextweapon = previousweapon = inspecting = melee = pausing = dashing = false;
    invertedAxis = yMovementActioned = toggleFlashLight = menuNavigation = false;
    g_inspectControl.clear();
    x = y = scrolling = mousex = mousey = controllerx = controllery = 0;
    sensitivity_x = sensitivity_y = 50;
    controllerSensitivityX = controllerSensitivityY = 30;
    aimingSensitivityMultiplier = 0.5f;
    g_jumpFrame = g_dashFrame = 0;
    g_dashButton = false;
    if (inputActions) inputActions->Disable();
    inputActions.reset();
    inputManager.reset();
}

void InputManager::onCreate() {
    // 1. One per run: a scene's own copy gives way to the one already running.
    if (!inputManager) {
        world().dontDestroyOnLoad(sceneObject());
        inputManager = this;
    } else {
        world().destroy(sceneObject());
        return;
    }
    // 2.
    if (!inputActions) {
        inputActions = std::make_shared<PlayerActions>();
        // The player's rebindings, over the shipped asset.
        if (inputActions->asset) loadStoredBindingOverrides(*inputActions->asset);
        inputActions->Enable();
    }
}

void InputManager::onEnable() {
    if (inputManager.get() != this) return;  // a copy about to go never touches the shared actions
    if (inputActions) inputActions->Enable();
    hook();
}

void InputManager::onDisable() {
    if (inputManager.get() != this) return;
    unhook();
    if (inputActions) inputActions->Disable();
}

void InputManager::onDestroy() {
    if (inputManager.get() != this) return;
    // The run is over (or the world is): the next manager starts with fresh actions.
    if (inputActions) inputActions->Disable();
    inputActions.reset();
}

void InputManager::hook() {
    if (hooked_ || !inputActions || !inputActions->ok()) return;
    hooked_ = true;
    auto gc = inputActions->GameControls();
    gc.Crouching().started.add([this](const InputActionContext&) { toggleCrouching = true; }, this);
    gc.Crouching().canceled.add([this](const InputActionContext&) { toggleCrouching = false; }, this);
    gc.Sprinting().started.add([this](const InputActionContext&) { toggleSprinting = true; }, this);
    gc.Sprinting().canceled.add([this](const InputActionContext&) { toggleSprinting = false; }, this);
    gc.Aiming().started.add([this](const InputActionContext&) { toggleAiming = true; }, this);
    gc.Aiming().canceled.add([this](const InputActionContext&) { toggleAiming = false; }, this);
    gc.Jumping().started.add(
        [](const InputActionContext&) {
            jumping = true;
            g_jumpFrame = Time::frameCount();
        },
        this);
    gc.ToggleFlashLight().started.add(
        [](const InputActionContext& c) {
            if (!menuPad(c.control())) toggleFlashLight = true;
        },
        this);
    gc.Inspect().started.add([](const InputActionContext& c) { g_inspectControl = c.control(); }, this);
    gc.Dashing().started.add(
        [](const InputActionContext& c) {
            if (menuPad(c.control())) return;
            dashing = true;
            g_dashFrame = Time::frameCount();
        },
        this);
    gc.Dashing().canceled.add([](const InputActionContext&) { dashing = false; }, this);
    gc.Pause().started.add([](const InputActionContext&) { pause_link::togglePause(); }, this);
    sceneChangedWorld_ = &world();
    // The frame step runs as soon as the frame's input is published, before the physics
    // steps and every behaviour's frame step, so all of them read this frame's values.
    publishedId_ = InputSystem::of(world()).published.add([this](World&) { frameStep(); }, this);
    sceneChangedId_ = world().activeSceneChanged.add(
        [](const SceneInfo&, const SceneInfo&) {
            // Resets the state of every action.
            if (inputActions) {
                inputActions->Disable();
                inputActions->Enable();
            }
        },
        this);
}

void InputManager::unhook() {
    if (!hooked_) return;
    hooked_ = false;
    if (inputActions && inputActions->ok()) {
        auto gc = inputActions->GameControls();
        for (InputAction* a : {&gc.Crouching(), &gc.Sprinting(), &gc.Aiming(), &gc.Jumping(), &gc.ToggleFlashLight(),
                               &gc.Dashing(), &gc.Pause(), &gc.Inspect()}) {
            a->started.removeOwner(this);
            a->canceled.removeOwner(this);
        }
    }
    if (sceneChangedWorld_) {
        sceneChangedWorld_->activeSceneChanged.remove(sceneChangedId_);
        if (auto* in = sceneChangedWorld_->system<InputSystem>()) in->published.remove(publishedId_);
    }
    sceneChangedWorld_ = nullptr;
}

void InputManager::onFirstFrame() { takePlayer(); }

// The manager outlives each level's player. Once that player is gone, the next level's
// is taken, so its sensitivities and toggle settings apply there too.
void InputManager::takePlayer() {
    if (player) return;
    if (PlayerStates* ps = PlayerStates::instance()) player = ps->getComponent<PlayerMovement>();
}

void InputManager::frameStep() {
    if (!inputActions || !inputActions->ok()) return;
    auto gc = inputActions->GameControls();
    if (!player && started()) takePlayer();
    PlayerMovement* p = player.get();
    // 1. Sensitivities come from the player.
    if (p) {
        sensitivity_x = p->sensitivityX;
        sensitivity_y = p->sensitivityY;
        controllerSensitivityX = p->controllerSensitivityX;
        controllerSensitivityY = p->controllerSensitivityY;
        aimingSensitivityMultiplier = p->aimingSensitivityMultiplier;
    }
    // 2. Mouse motion, y up like the sticks.
    if (Mouse* m = Mouse::current()) {
        mousex = m->delta().x;
        mousey = -m->delta().y;
    }
    // 3. Right stick.
    if (Gamepad* g = Gamepad::current()) {
        controllerx = g->rightStick().x;
        controllery = 0 - g->rightStick().y;
    }
    // 4. Movement.
    moveInput = gc.Movement().readValue<Vector2>();
    x = moveInput.x;
    y = moveInput.y;
    yMovementActioned = y > 0;
    // 5.
    reloading = gc.Reloading().readValue<float>() > 0;
    melee = gc.Melee().readValue<float>() > 0;
    // 6. Crouch, held or toggled.
    if (p && p->alternateCrouch) {
        if (toggleCrouching) {
            crouching = !crouching;
            crouchingDown = crouching;
            toggleCrouching = false;
        }
    } else {
        crouching = crouchingDown = gc.Crouching().readValue<float>() > 0;
    }
    // 7. Sprint, held or toggled.
    if (p && p->alternateSprint) {
        if (toggleSprinting) {
            sprinting = !sprinting;
            toggleSprinting = false;
        }
    } else {
        sprinting = gc.Sprinting().readValue<float>() > 0;
    }
    // 8.
    shooting = gc.Firing().readValue<float>() > 0;
    // 9. Wheel and bumpers add up.
    scrolling = gc.Scrolling().readValue<Vector2>().y + gc.ChangeWeapons().readValue<float>();
    // 10. Aim, held or toggled (toggling only with a weapon in hand).
    WeaponController* wc = p ? p->weapon.get() : nullptr;
    if (p && wc && wc->alternateAiming && p->weaponHeld()) {
        if (toggleAiming) {
            aiming = !aiming;
            toggleAiming = false;
        }
    } else {
        aiming = gc.Aiming().readValue<float>() > 0;
    }
    // 11.
    Mouse* mouse = Mouse::current();
    interacting = gc.Interacting().readValue<float>() > 0 || (mouse && mouse->leftButton().isPressed);
    // The touch interface's dash button works as the dash action does.
    // (The button is pressed in the interface pass, after this step: its edge is seen here
    // one frame later, as the held value changes.)
    bool dashButton = VirtualInput::getButton("Dash");
    if (dashButton && !g_dashButton) {
        dashing = true;
        g_dashFrame = Time::frameCount();
    } else if (!dashButton && g_dashButton) {
        dashing = false;
    }
    g_dashButton = dashButton;
    // 12.
    dropping = gc.Drop().readValue<float>() > 0;
    inspecting = gc.Inspect().readValue<float>() > 0 && !menuPad(g_inspectControl);
}

// 13. The flash-light press lasts one frame: every frame step of that frame sees it,
// whatever their order.
void InputManager::onAfterFrame() {
    if (toggleFlashLight) toggleFlashLight = false;
}

void InputManager::onPhysicsStep() {
    std::uint64_t frame = Time::frameCount();
    if (jumping && frame > g_jumpFrame) jumping = false;
    if (inputActions && inputActions->ok()) y = inputActions->GameControls().Movement().readValue<Vector2>().y;
    if (dashing && frame > g_dashFrame) dashing = false;
}

}  // namespace holvane

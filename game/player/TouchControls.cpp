#include "game/player/TouchControls.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "game/player/PauseLink.h"

using namespace engine;

namespace holvane {

bool TouchControls::touchInUse = false;

NL_REGISTER(TouchControls) { c.field("alwaysShow", &TouchControls::alwaysShow).field("hud", &TouchControls::hud); }

void TouchControls::onEnable() {
    group_ = getComponent<CanvasGroup>();
    if (!group_) group_ = sceneObject().addComponent<CanvasGroup>();
    if (!hooked_) {
        InputSystem::of(world()).fed.add([this](const InputEvent& e) { seen(e); }, this);
        hooked_ = true;
    }
    onFrame();
}

void TouchControls::onDisable() {
    if (hooked_)
        if (auto* in = world().system<InputSystem>()) in->fed.removeOwner(this);
    hooked_ = false;
}

void TouchControls::seen(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::TouchDown: touchInUse = true; break;
    case T::KeyDown:
        // The on-screen buttons hold keys too; those are touches.
        if (!e.fromTouchControls) touchInUse = false;
        break;
    case T::MouseDown:
    case T::MouseWheel:
    case T::GamepadDown: touchInUse = false; break;
    case T::MouseMove:
        if (e.delta != Vector2{}) touchInUse = false;
        break;
    case T::GamepadAxisMoved:
        if (std::fabs(e.value) > 0.5f) touchInUse = false;
        break;
    default: return;
    }
    // At once: the touch that shows the controls already lands on them.
    onFrame();
}

void TouchControls::onFrame() {
    bool wanted = Application::phoneProfile() || alwaysShow || prefs().getInt("ShowTouchControls", 0) == 1 || touchInUse;
    bool paused = pause_link::isPaused();
    apply(wanted && !paused);
    if (hud) hud->alpha = paused ? 0.f : 1.f;
}

void TouchControls::apply(bool show) {
    shown_ = show;
    if (!group_) return;
    group_->alpha = show ? 1.f : 0.f;
    group_->blocksRaycasts = show;
    group_->interactable = show;
}

}  // namespace holvane

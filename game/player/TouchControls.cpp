#include "game/player/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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

int TouchControls::storedSize() { return std::clamp(prefs().getInt(kSizeKey, 1), 0, 2); }

float TouchControls::clampOpacity(float v) {
    if (!std::isfinite(v)) return 1;
    return std::clamp(v, kMinOpacity, 1.f);
}

float TouchControls::storedOpacity() { return clampOpacity(prefs().getFloat(kOpacityKey, 1)); }

float TouchControls::sizeScale(int size) {
    static const float scales[3] = {0.8f, 1.f, 1.2f};
    return scales[std::clamp(size, 0, 2)];
}

void TouchControls::onFrame() {
    bool wanted = Application::phoneProfile() || alwaysShow || prefs().getInt("ShowTouchControls", 0) == 1 || touchInUse;
    bool paused = pause_link::isPaused();
    // Read every frame: a change in the pause menu shows as soon as it closes.
    opacity_ = storedOpacity();
    scaler_.apply(transform(), sizeScale(storedSize()));
    apply(wanted && !paused);
    if (hud) hud->alpha = paused ? 0.f : 1.f;
}

void TouchLayoutScaler::apply(Transform& parent, float scale) {
    if (!captured_) {
        captured_ = true;
        for (int i = 0; i < parent.childCount(); ++i) {
            Transform& c = *parent.child(i);
            if (auto* rt = c.sceneObject().getComponent<RectTransform>()) placed_.push_back({rt, rt->anchoredPosition, c.localScale()});
        }
    }
    if (scale == scale_) return;
    scale_ = scale;
    for (auto& p : placed_) {
        if (!p.rect) continue;
        p.rect->anchoredPosition = p.position * scale;
        p.rect->transform().setLocalScale(p.scale * scale);
    }
}

NL_REGISTER(TouchLayout) {}

void TouchLayout::onEnable() {
    group_ = getComponent<CanvasGroup>();
    if (!group_) group_ = sceneObject().addComponent<CanvasGroup>();
    onFrame();
}

void TouchLayout::onFrame() {
    scaler_.apply(transform(), TouchControls::sizeScale(TouchControls::storedSize()));
    if (group_) group_->alpha = TouchControls::storedOpacity();
}

void TouchControls::apply(bool show) {
    shown_ = show;
    if (!group_) return;
    group_->alpha = show ? opacity_ : 0.f;
    group_->blocksRaycasts = show;
    group_->interactable = show;
}

}  // namespace holvane

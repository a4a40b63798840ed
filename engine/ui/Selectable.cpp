/*
 * Tracks hover and press from pointer events and turns them into a tint on a graphic. The handlers
 * only set flags; uiRefresh() reads them together with isInteractable() and the focus held by
 * UiSystem, and writes the resulting colour.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Groups are checked from this object upwards. The first enabled non-interactable one blocks,
// unless a nearer group with ignoreParentGroups has already ended the walk with true.
bool Selectable::isInteractable() const {
    if (!interactable) return false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (auto& c : t->sceneObject().components()) {
            auto* g = objectCast<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool Selectable::isSelected() const {
    auto* s = UiSystem::current();
    return s && s->selected() == this;
}

void Selectable::select() {
    if (auto* s = UiSystem::current()) s->setSelected(this);
}

Graphic* Selectable::tinted() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::onPointerEnter(const PointerEventData&) { hovered_ = true; }
void Selectable::onPointerExit(const PointerEventData&) { hovered_ = false; }
void Selectable::onPointerDown(const PointerEventData&) {
    if (isInteractable()) pressed_ = true;
}
// Cleared without asking isInteractable(), so a widget switched off in mid-press does not stay
// pressed.
void Selectable::onPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::onDisable() {
    hovered_ = pressed_ = false;
    // The graphic may stay visible after this component is disabled, so it must not keep the last
    // state's tint.
    if (Graphic* g = tinted()) g->transitionTint = Color::white();
    UiElement::onDisable();
}

void Selectable::uiRefresh() {
    Graphic* g = tinted();
    if (!g) return;
    // The first match wins. Leaving the widget does not clear pressed_, so the pressed colour
    // stays until the pointer is released.
    Color tint = !isInteractable() ? disabledColor
                 : pressed_        ? pressedColor
                 : hovered_        ? highlightedColor
                 : isSelected()    ? selectedColor
                                   : normalColor;
    g->transitionTint = tint;
}

NL_REGISTER(Selectable) {
    c.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("selectedColor", &Selectable::selectedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("navigable", &Selectable::navigable)
        .op("Select", &Selectable::select);
}

}  // namespace engine

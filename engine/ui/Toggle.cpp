/*
 * Keeps an on/off state that a click or submit flips, tells listeners through onValueChanged, and
 * copies the state to the check mark in uiRefresh.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    // Setting the current value raises nothing, so a listener that writes the same value back does
    // not loop. The field changes before the call, so listeners read the new state.
    if (on == isOn) return;
    isOn = on;
    onValueChanged.invoke(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) { isOn = on; }

void Toggle::onPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn);
}

void Toggle::onSubmit() {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn);
}

void Toggle::uiRefresh() {
    Selectable::uiRefresh();
    // The check mark shows the state; hiding the graphic (not its object) keeps its children.
    if (Graphic* g = graphic.get(); g && g != tinted() && g->enabled() != isOn) g->setEnabled(isOn);
}

NL_REGISTER(Toggle) {
    c.field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("SetIsOn", &Toggle::setIsOn);
}

}  // namespace engine

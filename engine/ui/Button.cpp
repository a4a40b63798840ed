/*
 * Turns pointer clicks, submits and calls to Press into one onClick event, raised only while the
 * button is active and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::onSubmit() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::Press() { onSubmit(); }

NL_REGISTER(Button) { c.field("onClick", &Button::onClick).op("Press", &Button::Press); }

}  // namespace engine

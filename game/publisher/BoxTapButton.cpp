/*
 * Passes each half of a pointer press on to its own event, dropping it while the button is
 * inactive or disabled.
 */
#include "game/publisher/BoxTapButton.h"

NL_REGISTER(BoxTapButton) { c.field("onDown", &BoxTapButton::onDown).field("onUp", &BoxTapButton::onUp); }

void BoxTapButton::onPointerDown(const engine::PointerEventData&) {
    if (isActiveAndEnabled()) onDown.invoke();
}

void BoxTapButton::onPointerUp(const engine::PointerEventData&) {
    if (isActiveAndEnabled()) onUp.invoke();
}

#include "game/lab/HoverObject.h"

#include "engine/core/Log.h"
#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

bool HoverObject::globalCooldown = false;

NL_REGISTER(HoverObject) {
    c.field("hoverObject", &HoverObject::hoverObject)
        .field("NormalObject", &HoverObject::NormalObject)
        .field("ClickedObject", &HoverObject::ClickedObject)
        .field("TextObject", &HoverObject::TextObject)
        .field("onClickEvent", &HoverObject::onClickEvent)
        .field("cooldownTime", &HoverObject::cooldownTime)
        .op("OnHoverEnter", &HoverObject::OnHoverEnter)
        .op("OnHoverExit", &HoverObject::OnHoverExit)
        .op("OnClick", &HoverObject::OnClick)
        .op("ActivateTextObject", &HoverObject::ActivateTextObject)
        .op("ResetCooldown", &HoverObject::ResetCooldown);
}

void HoverObject::OnHoverEnter() {
    if (globalCooldown) return;
    setShown(hoverObject, true);
    setShown(NormalObject, false);
}

void HoverObject::OnHoverExit() {
    if (globalCooldown) return;
    setShown(hoverObject, false);
    setShown(NormalObject, true);
}

void HoverObject::OnClick() {
    if (globalCooldown) {
        log::info("Click on " + sceneObject().name() + " is on global cooldown.");
        return;
    }
    setShown(hoverObject, false);
    setShown(NormalObject, false);
    setShown(ClickedObject, true);
    invoke("ActivateTextObject", 0.3f);
    onClickEvent.invoke();
    globalCooldown = true;
    resetPending_ = true;
    invoke("ResetCooldown", cooldownTime);
}

void HoverObject::ActivateTextObject() { setShown(TextObject, true); }

void HoverObject::ResetCooldown() {
    globalCooldown = false;
    resetPending_ = false;
    setShown(ClickedObject, false);
    setShown(NormalObject, true);
    setShown(TextObject, false);
}

// Only the clicked object's delayed reset ends the shared cool-down. If that object goes
// before its reset runs (a scene load), no click could ever end it again and every hover
// object would stay dead for the rest of the run, so it ends here.
void HoverObject::onDestroy() {
    if (resetPending_) globalCooldown = false;
}

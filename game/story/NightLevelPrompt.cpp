#include "game/story/NightLevelPrompt.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

NL_REGISTER(NightLevelPrompt) {
    c.field("prompt", &NightLevelPrompt::prompt)
        .field("playerTag", &NightLevelPrompt::playerTag)
        .field("onEnter", &NightLevelPrompt::onEnter)
        .field("onExit", &NightLevelPrompt::onExit);
}

bool NightLevelPrompt::counts(Collider& other) const {
    if (playerTag.empty()) return true;
    if (other.sceneObject().compareTag(playerTag)) return true;
    Rigidbody* body = other.attachedRigidbody();
    return body && body->sceneObject().compareTag(playerTag);
}

void NightLevelPrompt::onTriggerEnter(Collider& other) {
    if (!counts(other)) return;
    if (inside_++ > 0) return;
    if (prompt) prompt->setActive(true);
    onEnter.invoke();
}

void NightLevelPrompt::onTriggerExit(Collider& other) {
    if (!counts(other) || inside_ == 0) return;
    if (--inside_ > 0) return;
    if (prompt) prompt->setActive(false);
    onExit.invoke();
}

// A volume switched off (its route closed by the story) takes its prompt with it; the
// physics sends no exit for a disabled trigger.
void NightLevelPrompt::onDisable() {
    if (inside_ == 0) return;
    inside_ = 0;
    if (prompt) prompt->setActive(false);
}

/*
 * Supplies the shared start-up, default use action and prompt check for objects the interaction
 * manager can target.
 */
#include "game/interaction/Interactable.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

NL_REGISTER(holvane::Interactable) {
    using I = holvane::Interactable;
    c.field("player", &I::player)
        .field("interactable", &I::interactable)
        .field("interactText", &I::interactText)
        .field("onInteract", &I::onInteract)
        .op("Interact", &I::Interact)
        .op("Highlight", &I::Highlight);
}

namespace holvane {

void Interactable::onFirstFrame() {
    if (engine::SceneObject* p = world().findWithTag("Player")) player = &p->transform();
    // Clears a value saved in the scene; the manager sets it once the object is targeted.
    interactable = false;
}

// An override that does not call this, such as the door's or the loot box's, does not fire
// onInteract.
void Interactable::Interact() {
    engine::log::info("Interacted with " + sceneObject().name());
    onInteract.invoke(player.get());
}

bool Interactable::promptUsable() {
    // The flag limits the warning to one per object, however often it is targeted.
    if (!interactText.empty()) return true;
    if (!reportedNoText_) {
        reportedNoText_ = true;
        engine::log::warning(sceneObject().path() + ": holvane::Interactable.interactText is empty; the prompt shows no words");
    }
    return false;
}

}  // namespace holvane

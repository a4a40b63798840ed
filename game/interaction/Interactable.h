#pragma once
// The kit's base of everything the interaction manager can target: pick-ups, loot boxes,
// doors, the levels' buttons and terminals. Registered as "holvane::Interactable": the
// hand-cursor player has its own class called plain "Interactable".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace holvane {

// An editor-bound event carrying the player's transform.
using InteractionEvent = engine::EventT<engine::Transform*>;

class Interactable : public engine::Behaviour {
    NL_CLASS(Interactable, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    bool interactable = false;  // true while the manager targets this object
    std::string interactText;
    InteractionEvent onInteract;

    void onFirstFrame() override;

    virtual void Interact();
    // Refreshes the prompt text just before it is shown.
    virtual void Highlight() {}

    // The bad-input check the manager runs when this becomes its target; logs once.
    bool promptUsable();

private:
    bool reportedNoText_ = false;
};

}  // namespace holvane

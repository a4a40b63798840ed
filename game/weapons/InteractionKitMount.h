#pragma once
// Gives a player built without one an interaction manager with the range's settings, so
// the pick-ups are used by looking at them and holding the interact input. A player that
// carries its own keeps it untouched.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Template;
}

namespace holvane {

class InteractionKitMount : public engine::Behaviour {
    NL_CLASS(InteractionKitMount, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> player;  // the object with the weapon controller
    int mask = 0;
    bool canDrop = true;
    std::shared_ptr<engine::Template> weaponGenericPickeable, attachmentGenericPickeable;
    float detectInteractionDistance = 3;
    float droppingDistance = 1;
    float progressRequiredToInteract = 0.2f;
    bool canInspect = true;
    bool realtimeAttachmentCustomization = true;

    void onCreate() override;
};

}  // namespace holvane

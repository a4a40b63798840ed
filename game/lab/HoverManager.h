#pragma once
#include "engine/core/Behaviour.h"

class HoverObject;

// Tracks the hover object under the pointer (seen from the main camera) and clicks it on a
// press of the primary pointer or E (Use: it follows the player's rebinding).
class HoverManager : public engine::Behaviour {
    NL_CLASS(HoverManager, engine::Behaviour)
public:
    engine::Ref<HoverObject> currentlyHoveredObject;

    void onFrame() override;
};

#pragma once
// Carries the story weapons in front of the view: on its first frame the object moves
// under the main camera, keeping its local pose, so the knife and pistol models under it
// follow every look.
#include "engine/core/Behaviour.h"

class StoryWeaponMount : public engine::Behaviour {
    NL_CLASS(StoryWeaponMount, engine::Behaviour)
public:
    void onFirstFrame() override;
};

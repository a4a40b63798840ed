#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

// A volume in front of something the player can use (an exit button, an intercom, a lift
// panel): while a collider tagged `playerTag` stands in it, `prompt` is shown. Entering
// and leaving raise `onEnter` / `onExit`, so the scene data can bind an operation straight
// to walking in. Needs a trigger collider on its object.
class NightLevelPrompt : public engine::Behaviour {
    NL_CLASS(NightLevelPrompt, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> prompt;
    std::string playerTag = "Player";  // empty: any collider
    engine::Event onEnter, onExit;

    bool occupied() const { return inside_ > 0; }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onDisable() override;

private:
    bool counts(engine::Collider& other) const;
    int inside_ = 0;  // colliders of the player in the volume (a rig may carry several)
};

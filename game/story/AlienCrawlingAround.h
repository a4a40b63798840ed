#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The alien crawling around the lab: props change, the power fails, a door opens.
class AlienCrawlingAround : public engine::Behaviour {
    NL_CLASS(AlienCrawlingAround, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;
    std::vector<engine::Ref<engine::SceneObject>> objectsToActivate;
    engine::Ref<engine::SceneObject> LampOn;
    engine::Ref<engine::SceneObject> LampOff;
    engine::Ref<engine::SceneObject> RoofLampOn;
    engine::Ref<engine::SceneObject> RoofLampOff;
    engine::Ref<engine::SceneObject> Screen1;
    engine::Ref<engine::SceneObject> Screen2;
    engine::Ref<engine::SceneObject> Screen3;
    engine::Ref<engine::SceneObject> BlackLifeformScreen;
    engine::Ref<engine::Animator> Door5;

    void AlienActivate();
    // The room's powerless look, at once; running it again changes nothing.
    void PowerOff();
    engine::Routine TriggerAlien();
};

// A trigger volume that cuts the power when the player walks in.
class TriggerPowerOff : public engine::Behaviour {
    NL_CLASS(TriggerPowerOff, engine::Behaviour)
public:
    engine::Ref<AlienCrawlingAround> alienScript;

    void onTriggerEnter(engine::Collider& other) override;
};

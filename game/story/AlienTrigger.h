#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The alien breaking out of its tank, with or without the glass shattering. Every
// referenced object is a prop switched on or off at a fixed moment of the sequence.
class AlienTrigger : public engine::Behaviour {
    NL_CLASS(AlienTrigger, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> AlienObject;
    engine::Ref<engine::SceneObject> AlienOnCam;
    engine::Ref<engine::SceneObject> Glass;
    engine::Ref<engine::SceneObject> GlassFallen;
    engine::Ref<engine::SceneObject> Buttons;
    engine::Ref<engine::SceneObject> ButtonsOff;
    engine::Ref<engine::SceneObject> ButtonsCover;
    engine::Ref<engine::SceneObject> ButtonsCoverOff;
    engine::Ref<engine::SceneObject> VentCover;
    engine::Ref<engine::SceneObject> VentCoverFallen;
    engine::Ref<engine::SceneObject> MicroTrigger;
    engine::Ref<engine::SceneObject> MicroAlienTrigger;
    engine::Ref<engine::SceneObject> AlienWithGlassSound;
    engine::Ref<engine::SceneObject> AlienWithoutGlassSound;

    void AlienTriggerWithGlass();
    void AlienTriggerWithoutGlass();
    engine::Routine Alien();
    engine::Routine AlienNoGlass();

private:
    engine::Routine escape(bool withGlass);
};

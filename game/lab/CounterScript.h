#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

// Counts logged samples and fires a different reaction on the first, second and third.
class CounterScript : public engine::Behaviour {
    NL_CLASS(CounterScript, engine::Behaviour)
public:
    int count = 0;
    engine::Event onCountOne, onCounttwo, onCountThree;
    engine::Ref<engine::SceneObject> Sound;  // plays its sound when shown

    void IncrementCount();

private:
    engine::Routine ShowSoundLater();
};

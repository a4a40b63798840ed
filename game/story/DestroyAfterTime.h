#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Timed removal of scene objects.

// A trigger volume: any entry asks for `objectToDestroy` to go after `destroyTime`.
class destroyAfterTimeEnter : public engine::Behaviour {
    NL_CLASS(destroyAfterTimeEnter, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToDestroy;
    float destroyTime = 5;

    void onTriggerEnter(engine::Collider& other) override;
};

// Removes its own object `KillDelayTime` after it is created (spawned effects).
class KillTime : public engine::Behaviour {
    NL_CLASS(KillTime, engine::Behaviour)
public:
    float KillDelayTime = 1;

    void onCreate() override;
};

// Removes its own object `destroyTime` after its first frame.
class DestroyAfterTime : public engine::Behaviour {
    NL_CLASS(DestroyAfterTime, engine::Behaviour)
public:
    float destroyTime = 5;

    void onFirstFrame() override;
};

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// A specimen turned in 30° steps: D or right arrow one way, A or left arrow the other
// (A and D follow the player's rebinding of walking left and right).
// Where A and D also walk, `station` keeps the keys to the player standing at it: they
// turn the specimen only while the view rests on the station within `reach`.
class RotateObject : public engine::Behaviour {
    NL_CLASS(RotateObject, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> station;  // unset: the keys count anywhere
    float reach = 2.5f;                        // metres from the view

    void onFrame() override;
    void Rotate(float angle);  // degrees about its own up axis
};

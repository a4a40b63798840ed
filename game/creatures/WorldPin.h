#pragma once
// Keeps an interface element of a screen canvas over a point in the world: the health
// bars over a creature, a floating damage number. Hidden while the point is behind the
// camera, farther than `maxDistance` or, with `hideBehindWalls`, behind a wall, floor or
// prop; with a `lifetime`, it rises and then goes.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class RectTransform;
}

namespace holvane {

class WorldPin : public engine::Behaviour {
    NL_CLASS(WorldPin, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;         // empty: this object
    engine::Vector3 offset{0, 2, 0};               // m, world axes
    engine::Ref<engine::RectTransform> element;    // empty: the first child's
    float maxDistance = 0;                         // m; 0: any distance
    float rise = 0;                                // m/s
    float lifetime = 0;                            // s; 0: stays
    bool hideBehindWalls = false;

    void onFirstFrame() override;
    void onAfterFrame() override;

private:
    float age_ = 0;
};

}  // namespace holvane

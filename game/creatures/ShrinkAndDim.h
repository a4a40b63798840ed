#pragma once
// Shrinks a point light's object and fades the light out, then removes the object.
#include "engine/core/Behaviour.h"

namespace engine {
class Light;
}

namespace holvane {

class ShrinkAndDim : public engine::Behaviour {
    NL_CLASS(ShrinkAndDim, engine::Behaviour)
public:
    float timeToDestroy = 5;  // s
    engine::Ref<engine::Light> pointLight;

    void onFirstFrame() override;
    void ShrinkTheObject();
    void DestroyMeObj();

private:
    engine::Routine fade();
};

}  // namespace holvane

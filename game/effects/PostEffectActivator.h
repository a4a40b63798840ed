#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"

// Settings-menu switches for post-processing objects, kept in the preference store (1 on,
// anything else off). Two copies with their own keys and defaults.
class PostEffectActivat : public engine::Behaviour {
    NL_CLASS(PostEffectActivat, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToToggle;
    engine::Ref<engine::Toggle> toggle;

    static constexpr std::string_view key = "ObjectState1";
    static constexpr int defaultValue = 1;

    void onFirstFrame() override;
    void ToggleEffect();
};

class PostEffectActivator : public engine::Behaviour {
    NL_CLASS(PostEffectActivator, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToToggle;
    engine::Ref<engine::Toggle> toggle;

    static constexpr std::string_view key = "ObjectState";
    static constexpr int defaultValue = 0;

    void onFirstFrame() override;
    void ToggleEffect();
};

#pragma once
// Experience and levels (kept only for this scene), and the pick-ups that feed them.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

namespace engine {
class AudioClip;
}

namespace holvane {

class ExperienceManager : public engine::Behaviour {
    NL_CLASS(ExperienceManager, engine::Behaviour)
public:
    static inline engine::Ref<ExperienceManager> instance;
    bool useExperience = true;  // whether the HUD shows levels
    int playerLevel = 0;
    // Entry i: the total experience that takes level i to level i + 1; ascending.
    std::vector<float> experienceRequirements;
    float totalExperience = 0;

    void onEnable() override;

    void AddExperience(float amount);
    void RemoveExperience(float amount);
    void CheckForLevelUp();
    void CheckForLevelDown();
    int GetPlayerLevel() const;
    float GetCurrentExperience() const;
};

class Experience : public engine::Behaviour {
    NL_CLASS(Experience, engine::Behaviour)
public:
    float minXp = 10, maxXp = 20;
    std::shared_ptr<engine::AudioClip> pickUpSFX;
    engine::Event onCollect;
    engine::Ref<engine::Transform> graphics;
    bool rotates = true, translates = true;
    float rotationSpeed = 90;  // degrees per second
    float translationSpeed = 2;
    float timer = 0;

    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool collected_ = false;
};

}  // namespace holvane

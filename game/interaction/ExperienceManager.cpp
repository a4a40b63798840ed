/*
 * Keeps a running experience total and derives the level from it, and lets pick-ups in the scene
 * add to that total. The total is never reset at a level-up; the level is an index that moves
 * along the ascending thresholds until it fits. A pick-up reaches the manager through the static
 * instance, re-checks the level, then tells the HUD and removes itself.
 */
#include "game/interaction/ExperienceManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/interaction/HudLink.h"
#include "game/weapons/SoundManager.h"

namespace holvane {

NL_REGISTER(ExperienceManager) {
    using E = holvane::ExperienceManager;
    c.field("useExperience", &E::useExperience)
        .field("playerLevel", &E::playerLevel)
        .field("experienceRequirements", &E::experienceRequirements)
        .field("totalExperience", &E::totalExperience)
        .op("AddExperience", &E::AddExperience)
        .op("RemoveExperience", &E::RemoveExperience)
        .op("CheckForLevelUp", &E::CheckForLevelUp)
        .op("CheckForLevelDown", &E::CheckForLevelDown);
}

NL_REGISTER(Experience) {
    using E = holvane::Experience;
    c.field("minXp", &E::minXp)
        .field("maxXp", &E::maxXp)
        .field("pickUpSFX", &E::pickUpSFX)
        .field("onCollect", &E::onCollect)
        .field("graphics", &E::graphics)
        .field("rotates", &E::rotates)
        .field("translates", &E::translates)
        .field("rotationSpeed", &E::rotationSpeed)
        .field("translationSpeed", &E::translationSpeed)
        .field("timer", &E::timer);
}


void ExperienceManager::onEnable() {
    // The first manager enabled keeps the role; a later one does not replace it.
    if (!instance) instance = this;
}

void ExperienceManager::AddExperience(float amount) {
    totalExperience += amount;
    CheckForLevelUp();
}

void ExperienceManager::RemoveExperience(float amount) {
    // The total stops at 0, so taking 50 from 30 leaves 0.
    totalExperience = std::max(totalExperience - amount, 0.f);
    CheckForLevelDown();
}

// The last entry is never passed: the top level is the last index.
void ExperienceManager::CheckForLevelUp() {
    // Loops because one gain can cross several thresholds: with {100, 250, 500} and a total of
    // 260, level 0 goes to 1, then 2, and stops at the last index. The size is cast before
    // subtracting, so an empty list gives -1 and the loop never runs.
    while (playerLevel < static_cast<int>(experienceRequirements.size()) - 1 &&
           totalExperience >= experienceRequirements[playerLevel])
        ++playerLevel;
}

void ExperienceManager::CheckForLevelDown() {
    // Compares with the threshold that led into the current level: with {100, 250, 500}, falling
    // from level 2 to a total of 90 passes 250 and 100 and ends at level 0.
    while (playerLevel >= 1 && playerLevel - 1 < static_cast<int>(experienceRequirements.size()) &&
           totalExperience < experienceRequirements[playerLevel - 1])
        --playerLevel;
}

// Levels are stored from 0 and shown from 1.
int ExperienceManager::GetPlayerLevel() const { return playerLevel + 1; }

// Experience gained since the current level began: level 1 entered at 100 with a total of 180
// gives 80. At level 0, or past the list, the whole total is returned.
float ExperienceManager::GetCurrentExperience() const {
    if (playerLevel < 1 || playerLevel - 1 >= static_cast<int>(experienceRequirements.size())) return totalExperience;
    return totalExperience - experienceRequirements[playerLevel - 1];
}

void Experience::onFrame() {
    if (!graphics) return;
    float dt = engine::Time::deltaTime();
    if (rotates) graphics->rotate(engine::Vector3::up(), rotationSpeed * dt, engine::Space::World);
    if (translates) {
        timer += dt * translationSpeed;
        graphics->setLocalPosition(graphics->localPosition() + engine::Vector3{0, std::sin(timer) / 2000.f, 0});
    }
}

void Experience::onTriggerEnter(engine::Collider&) {
    ExperienceManager* m = ExperienceManager::instance.get();
    // Without a manager the pick-up stays uncollected, so a later touch can still count. The flag
    // stops a second trigger from paying out again.
    if (collected_ || !m) return;
    collected_ = true;
    onCollect.invoke();
    m->totalExperience += engine::random().range(minXp, maxXp);
    // The level is settled before the HUD calls below, so they find the new value.
    m->CheckForLevelUp();
    hud::addXP();
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(pickUpSFX, 0, 0, false, 0);
    hud::xpPanel();
    world().destroy(sceneObject());
}

}  // namespace holvane

/*
 * Records endings in the preference store and lets one ending run at a time. Ending behaviours
 * such as Caught and FiredEnding call begin() before they start and record() once their text is
 * up; a menu instance later reads the same keys and switches on the matching indicators. Reading,
 * writing and clearing all go through key(), while begin() relies on the file-wide running
 * reference.
 */
#include "game/story/EndingsContoller.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/player/PlayerStats.h"
#include "game/shell/SceneRefs.h"

using namespace engine;

NL_REGISTER(EndingsContoller) {
    c.field("ending1Indicator", &EndingsContoller::ending1Indicator)
        .field("ending2Indicator", &EndingsContoller::ending2Indicator)
        .field("ending3Indicator", &EndingsContoller::ending3Indicator)
        .field("ending4Indicator", &EndingsContoller::ending4Indicator)
        .field("ending5Indicator", &EndingsContoller::ending5Indicator)
        .field("ending6Indicator", &EndingsContoller::ending6Indicator)
        .op("ClearEndings", &EndingsContoller::ClearEndings);
}

const char* EndingsContoller::key(int ending) {
    static const char* const keys[] = {"Ending1Achieved", "Ending2Achieved", "Ending3Achieved",
                                       "Ending4Achieved", "Ending5Achieved", "Ending6Achieved"};
    // Endings count from 1, so 2 picks keys[1], "Ending2Achieved"; a number outside 1 to 6 gives
    // an empty string.
    return ending >= 1 && ending <= 6 ? keys[ending - 1] : "";
}

bool EndingsContoller::reached(int ending) { return prefs().getInt(key(ending), 0) == 1; }

void EndingsContoller::record(int ending) {
    prefs().setInt(key(ending), 1);
    prefs().save();
}

namespace {
// Shared by all endings; begin() takes an empty reference to mean that none is running.
Ref<Behaviour> running;

// Held every frame, so a resume from the pause menu does not hand the player back.
Routine holdControl(Ref<holvane::PlayerStats> stats) {
    // Ends by itself once the player's stats are gone.
    while (stats) {
        stats->LoseControl();
        co_await nextFrame();
    }
}
}  // namespace

bool EndingsContoller::begin(Behaviour& ending) {
    if (running && running.get() != &ending) {
        log::info(ending.classInfo().name + " on " + ending.sceneObject().path() + ": another ending is under way; this one stays closed.");
        return false;
    }
    // Only the current owner gets this far; returning here keeps a second holdControl from
    // starting.
    if (running) return true;
    running = &ending;
    // Without a tagged player or its PlayerStats the ending still runs; only the hold on control
    // is left out.
    SceneObject* player = ending.world().findWithTag("Player");
    if (auto* stats = player ? player->getComponent<holvane::PlayerStats>() : nullptr)
        ending.startRoutine(holdControl(stats));
    return true;
}

// Callers must pass 1 to 6, as both loops below do. The local array holds only pointers to
// members, so the returned reference outlives it.
Ref<SceneObject>& EndingsContoller::indicator(int ending) {
    Ref<SceneObject>* all[] = {&ending1Indicator, &ending2Indicator, &ending3Indicator,
                               &ending4Indicator, &ending5Indicator, &ending6Indicator};
    return *all[ending - 1];
}

// Builds the registered field name, so 3 gives "ending3Indicator".
static std::string indicatorField(int ending) { return "ending" + std::to_string(ending) + "Indicator"; }

void EndingsContoller::onFirstFrame() {
    // Indicators of endings not reached stay as the scene has them.
    for (int e = 1; e <= 6; ++e)
        if (reached(e)) shell::setActive(indicator(e), true, *this, indicatorField(e));
}

void EndingsContoller::ClearEndings() {
    // With its key gone, reached() falls back to the default 0 and returns false.
    for (int e = 1; e <= 6; ++e) prefs().deleteKey(key(e));
    for (int e = 1; e <= 6; ++e) shell::setActive(indicator(e), false, *this, indicatorField(e));
    log::info("All endings cleared from the preference store.");
}

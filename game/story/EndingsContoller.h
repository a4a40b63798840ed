#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The main menu's record of the six endings: an indicator per reached ending, and a
// button that forgets them all.
class EndingsContoller : public engine::Behaviour {
    NL_CLASS(EndingsContoller, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> ending1Indicator;
    engine::Ref<engine::SceneObject> ending2Indicator;
    engine::Ref<engine::SceneObject> ending3Indicator;
    engine::Ref<engine::SceneObject> ending4Indicator;
    engine::Ref<engine::SceneObject> ending5Indicator;
    engine::Ref<engine::SceneObject> ending6Indicator;

    void onFirstFrame() override;
    void ClearEndings();

    // "Ending1Achieved" ... "Ending6Achieved".
    static const char* key(int ending);
    // Only the value 1 counts as reached.
    static bool reached(int ending);
    // Every ending records itself the same way: 1 under its key, saved at once.
    static void record(int ending);
    // An ending's start: the first ending to start in a level owns it. The player's
    // control stops for good and every other ending stays closed; the same ending may
    // start again (its own further copies). False when another ending already runs.
    // The claim lives as long as the claiming behaviour, so it ends with the level.
    static bool begin(engine::Behaviour& ending);

private:
    engine::Ref<engine::SceneObject>& indicator(int ending);
};

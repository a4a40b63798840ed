/*
 * Shows or hides a scene object by a stored setting and keeps a toggle in step with it. On the
 * first frame restore() carries the preference to the object and the toggle; ToggleEffect later
 * goes the other way through store(), from the toggle to the object and the preference. Both
 * behaviours share these helpers and pass in their own key and default.
 */
#include "game/effects/PostEffectActivator.h"

#include "engine/prefs/PreferenceStore.h"

using namespace engine;

namespace {
void restore(std::string_view key, int defaultValue, const Ref<SceneObject>& object, const Ref<Toggle>& toggle) {
    bool on = prefs().getInt(key, defaultValue) == 1;
    if (object) object->setActive(on);
    // Without notifying: the stored state is being shown, not changed.
    if (toggle) toggle->setIsOnWithoutNotify(on);
}

void store(std::string_view key, const Ref<SceneObject>& object, const Ref<Toggle>& toggle) {
    // The toggle is the only source of the new state, so without one nothing is shown, hidden or
    // saved.
    if (!toggle) return;
    bool on = toggle->isOn;
    if (object) object->setActive(on);
    prefs().setInt(key, on ? 1 : 0);
    prefs().save();
}
}  // namespace

NL_REGISTER(PostEffectActivat) {
    c.field("objectToToggle", &PostEffectActivat::objectToToggle)
        .field("toggle", &PostEffectActivat::toggle)
        .op("ToggleEffect", &PostEffectActivat::ToggleEffect);
}

void PostEffectActivat::onFirstFrame() { restore(key, defaultValue, objectToToggle, toggle); }
void PostEffectActivat::ToggleEffect() { store(key, objectToToggle, toggle); }

NL_REGISTER(PostEffectActivator) {
    c.field("objectToToggle", &PostEffectActivator::objectToToggle)
        .field("toggle", &PostEffectActivator::toggle)
        .op("ToggleEffect", &PostEffectActivator::ToggleEffect);
}

void PostEffectActivator::onFirstFrame() { restore(key, defaultValue, objectToToggle, toggle); }
void PostEffectActivator::ToggleEffect() { store(key, objectToToggle, toggle); }

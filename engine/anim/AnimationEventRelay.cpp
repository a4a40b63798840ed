/*
 * Passes an event name on to the hooks that carry it and invokes their bound events, or writes a
 * line of text to the log under the object's path.
 */
#include "engine/anim/AnimationEventRelay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

NL_REGISTER(AnimationEventHook) { c.field("name", &AnimationEventHook::name).field("onEvent", &AnimationEventHook::onEvent); }

NL_REGISTER(AnimationEventRelay) {
    c.field("hooks", &AnimationEventRelay::hooks).op("Fire", &AnimationEventRelay::Fire).op("Log", &AnimationEventRelay::Log);
}

void AnimationEventRelay::Fire(std::string name) {
    bool any = false;
    // A hook may change the list (a template spawned, a relay reconfigured): copy first.
    auto copy = hooks;
    for (auto& h : copy)
        if (h.name == name) {
            any = true;
            h.onEvent.invoke();
        }
    // Names already reported are kept in warned_, so a looping clip that fires an unmatched name
    // logs it once per relay.
    if (!any && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        log::warning("AnimationEventRelay on " + sceneObject().path() + ": no hook named \"" + name + "\"");
    }
}

void AnimationEventRelay::Log(std::string text) { log::info(sceneObject().path() + ": " + text); }

}  // namespace engine

#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void EventBase::invokePersistent(const Arg& dynamicArg) const {
    // Copy: a call may rebind this very event.
    auto list = calls;
    for (const PersistentCall& pc : list) {
        Object* target = pc.target.get();
        if (!target) continue;  // its object was destroyed: the call is skipped, as with any empty reference
        Object* receiver = target;
        if (!pc.component.empty()) {
            auto* so = objectCast<SceneObject>(target);
            receiver = so ? so->getComponent(pc.component) : nullptr;
            if (!receiver) {
                log::error("event call " + pc.component + "." + pc.op + ": " + (so ? so->path() : std::string("?")) +
                           " has no " + pc.component);
                continue;
            }
        }
        reflection::callOp(*receiver, pc.op, pc.hasArg ? pc.arg : dynamicArg);
    }
}

}  // namespace engine

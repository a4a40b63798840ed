/*
 * Finds the HUD's controller in the current world and runs an operation on it by name, which
 * spares the pick-ups a compile-time dependency on the HUD class.
 */
#include "game/interaction/HudLink.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace holvane::hud {
namespace {

// Searches afresh on each call and keeps no pointer, so a scene change cannot leave a stale one.
// Inactive objects and disabled controllers are passed over.
engine::Behaviour* controller() {
    engine::World* w = engine::World::currentOrNull();
    if (!w) return nullptr;
    for (auto& o : w->objects()) {
        if (!o->activeInHierarchy()) continue;
        engine::Component* c = o->getComponent("UIController");
        if (auto* b = dynamic_cast<engine::Behaviour*>(c); b && b->enabled()) return b;
    }
    return nullptr;
}

void call(const char* op) {
    if (engine::Behaviour* b = controller()) engine::reflection::callOp(*b, op);
}

}  // namespace

void coinsPanel() { call("UpdateCoinsPanel"); }
void xpPanel() { call("UpdateXPPanel"); }
void addXP() { call("UpdateXP"); }

}  // namespace holvane::hud

/*
 * Turns a name held as data into a call, going from tag to object, to component, to the operation
 * registered under that name. Everything is looked up afresh on each call and nothing is cached.
 */
#include "game/lab/InventoryFinder.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/lab/InventoryManager.h"

using namespace engine;

NL_REGISTER(InventoryFinder) {
    c.field("functionName", &InventoryFinder::functionName).op("AddToInventory", &InventoryFinder::AddToInventory);
}

void InventoryFinder::AddToInventory() {
    // 1. the tagged object
    SceneObject* holder = world().findWithTag("Inventory");
    if (!holder) {
        log::error("No object found with the tag 'Inventory'.");
        return;
    }
    // 2. its manager
    auto* manager = holder->getComponent<InventoryManager>();
    if (!manager) {
        log::error("No InventoryManager component found on the object with the tag 'Inventory'.");
        return;
    }
    // 3. the operation by name; anything but an operation without arguments is ignored
    const OpInfo* op = manager->classInfo().findOp(functionName);
    // A misspelt name ends here without a log line, unlike the two failures above, so an operation
    // renamed in InventoryManager's registration must be renamed in `functionName` too.
    if (op && op->arg == ArgKind::None) op->call(*manager, Arg{});
}

/*
 * Two hints that work alike: each frame checks for its input, then switches NextObject on and
 * destroys its own object. One waits for a key, the other compares the pointer with its place in
 * the previous frame.
 */
#include "game/story/DestroyOnKeyPress.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
// Scene files name keys as the input layer does ("delete", "escape", "f"...).
std::vector<std::pair<std::string, int>> keyNames() {
    std::vector<std::pair<std::string, int>> v;
    // Starts at 1, so the key with value 0 is not offered; Count is only the upper bound.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        std::string_view n = keyName(static_cast<Key>(k));
        // Keys without a name are left out of the table.
        if (!n.empty()) v.emplace_back(std::string(n), k);
    }
    return v;
}
}  // namespace

NL_REGISTER(DestroyOnKeyPress) {
    registerEnum<Key>("Key", keyNames());
    c.field("destroyKey", &DestroyOnKeyPress::destroyKey).field("NextObject", &DestroyOnKeyPress::NextObject);
}

void DestroyOnKeyPress::onFrame() {
    if (!Input::getKeyDown(destroyKey)) return;
    if (NextObject) NextObject->setActive(true);
    world().destroy(sceneObject());
}

NL_REGISTER(DestroyOnMouseMove) {
    c.field("NextObject", &DestroyOnMouseMove::NextObject).field("lastMousePosition", &DestroyOnMouseMove::lastMousePosition);
}

// Sets the baseline, so where the pointer already is does not count as a move.
void DestroyOnMouseMove::onFirstFrame() { lastMousePosition = Input::mousePosition(); }

void DestroyOnMouseMove::onFrame() {
    Vector2 now = Input::mousePosition();
    // The limit is on the squared length: 1e-10 means a distance of 1e-5.
    if ((now - lastMousePosition).sqrMagnitude() >= 1e-10f) {
        if (NextObject) NextObject->setActive(true);
        world().destroy(sceneObject());
    }
    lastMousePosition = now;
}

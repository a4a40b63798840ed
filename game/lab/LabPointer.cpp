#include "game/lab/LabPointer.h"

#include "engine/input/Input.h"

using namespace engine;

namespace lab {

bool pointerPressed() {
    if (Input::getMouseButtonDown(0)) return true;
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::touch(i);
        if (!t.fromMouse && t.phase == Touch::Phase::Began) return true;
    }
    return false;
}

bool pointerReleased() {
    if (Input::getMouseButtonUp(0)) return true;
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::touch(i);
        if (!t.fromMouse && (t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled)) return true;
    }
    return false;
}

Vector2 pointerPosition() {
    auto* in = InputSystem::current();
    if (in && in->pointerCaptured()) return Input::screenSize() * 0.5f;
    for (int i = Input::touchCount() - 1; i >= 0; --i) {
        Touch t = Input::touch(i);
        if (!t.fromMouse) return t.position;
    }
    return Input::mousePosition();
}

}  // namespace lab

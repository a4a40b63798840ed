#pragma once
// Shared set-up for the lab device tests: a world with input helpers, objects found by
// name whether shown or not, and the hover cool-down back to a fresh run.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Application.h"
#include "game/lab/HoverObject.h"
#include "tests/support/TestWorld.h"

namespace labtest {

class LabWorld : public engine::test::TestWorld {
public:
    LabWorld() {
        HoverObject::globalCooldown = false;
        engine::VirtualInput::reset();
        engine::Screen::setResolution(1280, 720, false);
    }
    ~LabWorld() {
        HoverObject::globalCooldown = false;
        engine::VirtualInput::reset();
    }

    engine::InputSystem& input() { return engine::InputSystem::of(world()); }
    void key(engine::Key k, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = k;
        input().feed(e);
    }
    // Down in the next frame, up in the one after.
    void tap(engine::Key k) { input().tapKey(k); }
    void pointerAt(engine::Vector2 at) {
        engine::InputEvent move;
        move.type = engine::InputEvent::Type::MouseMove;
        move.position = at;
        input().feed(move);
    }

    void mouse(bool down, engine::Vector2 at = {640, 360}) {
        pointerAt(at);
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::MouseUp;
        e.position = at;
        input().feed(e);
    }
    // Any object by name, shown or hidden.
    engine::SceneObject* any(std::string_view name) {
        for (auto& o : world().objects())
            if (o->name() == name && !o->destroyRequested()) return o.get();
        return nullptr;
    }
    bool shown(std::string_view name) {
        auto* o = any(name);
        return o && o->activeSelf();
    }
    template <class T> T* comp(std::string_view name) {
        auto* o = any(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};

// {"name": N, "active": on} for a list of plain named objects, comma-joined.
inline std::string plain(std::initializer_list<std::pair<const char*, bool>> objects) {
    std::string s;
    for (auto& [n, on] : objects) {
        if (!s.empty()) s += ", ";
        s += std::string("{\"name\": \"") + n + "\", \"id\": \"" + n + "\", \"active\": " + (on ? "true" : "false") + "}";
    }
    return s;
}

}  // namespace labtest

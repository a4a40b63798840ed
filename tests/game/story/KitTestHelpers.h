#pragma once
// Small helpers shared by the story and effects tests.
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace kittest {

// Any object by name, shown or hidden (the world's own find sees active objects only).
inline engine::SceneObject* any(engine::test::TestWorld& tw, std::string_view name) {
    for (auto& o : tw.world().objects())
        if (o->name() == name && !o->destroyRequested()) return o.get();
    return nullptr;
}

inline bool shown(engine::test::TestWorld& tw, std::string_view name) {
    auto* o = any(tw, name);
    return o && o->activeSelf();
}

// Steps frames of `dt` until the clock reaches `time` (scaled seconds since start).
inline void until(engine::test::TestWorld& tw, double time, float dt = 0.01f) {
    while (tw.world().clock().time + 1e-9 < time) tw.step(dt);
}

}  // namespace kittest

namespace kittest {

// A visitor for trigger volumes: a small kinematic body far away, tagged as asked.
inline std::string visitor(std::string_view name, std::string_view tag, float x = 50) {
    return "{\"name\": \"" + std::string(name) + "\", \"tag\": \"" + std::string(tag) + "\", \"position\": [" +
           std::to_string(x) +
           ", 0, 0], \"components\": [{\"type\": \"SphereCollider\", \"radius\": 0.3},"
           " {\"type\": \"Rigidbody\", \"isKinematic\": true, \"useGravity\": false}]}";
}

// Puts an object at a place and lets the physics see it (three frames of one fixed step).
inline void moveTo(engine::test::TestWorld& tw, std::string_view name, const engine::Vector3& p) {
    any(tw, name)->transform().setPosition(p);
    tw.frames(3, 0.02f);
}

}  // namespace kittest

#pragma once
// A behaviour that writes down every physics notification it gets, for the physics tests.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/math/Vector.h"

namespace engine::test {

class PhysicsProbe : public Behaviour {
    NL_CLASS(PhysicsProbe, Behaviour)
public:
    // "trigger enter Ball", "contact stay Floor", ... with the other collider's object name.
    std::vector<std::string> events;
    std::vector<Vector3> enterNormals;       // first contact normal of each contact enter
    std::vector<Vector3> relativeVelocities;  // of each contact enter
    bool destroyed = false;
    int callsAfterDestroy = 0;

    void onTriggerEnter(Collider& other) override { note("trigger enter", other); }
    void onTriggerStay(Collider& other) override { note("trigger stay", other); }
    void onTriggerExit(Collider& other) override { note("trigger exit", other); }
    void onContactEnter(const Collision& c) override;
    void onContactStay(const Collision& c) override { note("contact stay", *c.collider); }
    void onContactExit(const Collision& c) override { note("contact exit", *c.collider); }
    void onDestroy() override { destroyed = true; }

    int count(const std::string& what) const;
    // The events with runs of "stay" folded into one, e.g. {"enter X", "stay X", "exit X"}.
    std::vector<std::string> folded() const;

private:
    void note(const char* what, Collider& other);
};

}  // namespace engine::test

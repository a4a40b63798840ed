#pragma once
// A diagnostic for scene authors and scripted runs: logs the trigger and contact
// notifications its object gets ("Zone trigger enter Crate 2 at 1.24 s"), so a headless
// run tells what the physics did. Stays are left out unless asked for: they come every step.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsEventLog : public Behaviour {
    NL_CLASS(PhysicsEventLog, Behaviour)
public:
    std::string label;      // replaces the object path in the lines when set
    bool triggers = true;
    bool contacts = true;
    bool stays = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onContactEnter(const Collision& c) override;
    void onContactStay(const Collision& c) override;
    void onContactExit(const Collision& c) override;

private:
    void line(const char* what, const Collider& other) const;
};

}  // namespace engine

#pragma once
// A diagnostic for interface scenes and scripted runs: widgets' events bound to it write one
// log line each ("Demo/Button: pressed", "Demo/Volume: 0.5"), so a headless run shows what
// the interface did.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class UiEventLog : public Behaviour {
    NL_CLASS(UiEventLog, Behaviour)
public:
    std::string label;  // replaces the object path in the lines when set

    void Log(std::string text);
    void Value(float v);
    void Flag(bool on);
    void Index(int i);

private:
    std::string who() const;
};

}  // namespace engine

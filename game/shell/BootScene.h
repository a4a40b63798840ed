#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// The boot scene's hand-over: its persistent services (region check, box manager,
// graphics settings) start on creation; on the first frame the menu follows.
class BootScene : public engine::Behaviour {
    NL_CLASS(BootScene, engine::Behaviour)
public:
    std::string nextScene = "MainMenu";

    void onFirstFrame() override;
};

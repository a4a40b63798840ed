#pragma once
#include "engine/core/Behaviour.h"

// The credits roll for 3.5 s, then the main menu comes back.
class Credits : public engine::Behaviour {
    NL_CLASS(Credits, engine::Behaviour)
public:
    void onFirstFrame() override;
    void LoadMainMenu();

private:
    engine::Routine BackToMenu();
};

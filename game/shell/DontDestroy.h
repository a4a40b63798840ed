#pragma once
#include "engine/core/Behaviour.h"

// Keeps its object alive across scene loads until the player is back in the main menu.
// A copy that comes with a reloaded scene destroys itself while the first one lives.
class DontDestroy : public engine::Behaviour {
    NL_CLASS(DontDestroy, engine::Behaviour)
public:
    // The one surviving copy; reads empty once its object was destroyed.
    static engine::Ref<DontDestroy> instance;

    void onCreate() override;
    void onDestroy() override;
};

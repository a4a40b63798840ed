#pragma once
// The story weapons' on-screen buttons (attack, reload, switch) show and hide with the
// player's own touch controls: on a phone always, on desktop while the touch screen is in
// use. Needs a CanvasGroup on its object.
#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace holvane {

class TouchControls;

class StoryWeaponButtons : public engine::Behaviour {
    NL_CLASS(StoryWeaponButtons, engine::Behaviour)
public:
    engine::Ref<TouchControls> controls;  // empty: the first in the scene

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace holvane

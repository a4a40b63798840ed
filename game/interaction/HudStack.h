#pragma once
// Lines up the HUD's spawned entries (dash charges, kill-feed lines, inventory slots)
// from its top-left corner, in child order, so new ones never land on old ones.
#include "engine/ui/UiSystem.h"

namespace holvane {

class HudStack : public engine::UiElement {
    NL_CLASS(HudStack, engine::UiElement)
public:
    bool vertical = false;
    float spacing = 4;  // canvas units between entries

    void uiRefresh() override;
};

}  // namespace holvane

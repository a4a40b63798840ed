#pragma once
// The range's interaction prompt until the HUD stands in it: the words of what the view
// rests on ("E  Red dot") and a bar that fills while the interact input is held.
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace holvane {

class RangePrompt : public engine::Behaviour {
    NL_CLASS(RangePrompt, engine::Behaviour)
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> progress;  // a filled image

    void onEnable() override;
    void onDisable() override;
};

}  // namespace holvane

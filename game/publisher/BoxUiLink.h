#pragma once
// Lets a scene's buttons reach the run's box manager, which lives in the start-up scene and
// so cannot be referenced from another scene's data; optionally shows its energy points.
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class BoxUiLink : public engine::Behaviour {
    NL_CLASS(BoxUiLink, engine::Behaviour)
public:
    engine::Ref<engine::Text> powerText;  // shows the energy points when set

    void onFrame() override;
    void ShowBox();
    void ShowPowerInfo();
};

#pragma once
// The range's small readout: the held weapon and its ammunition or heat (from the HUD
// event hub), and the name of the station under the crosshair (from its RangeSign).
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace holvane {

class Weapon_SO;

// Names a station of the range for the readout.
class RangeSign : public engine::Behaviour {
    NL_CLASS(RangeSign, engine::Behaviour)
public:
    std::string text;
};

class RangeReadout : public engine::Behaviour {
    NL_CLASS(RangeReadout, engine::Behaviour)
public:
    engine::Ref<engine::Text> weaponText;
    engine::Ref<engine::Text> stationText;
    float lookRange = 40;  // m

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    void show();
    std::string name_, counter_;
};

}  // namespace holvane

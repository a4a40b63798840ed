#pragma once
// A distance read-out: how far this object is from the player, in the chosen unit,
// refreshed every `updatePeriod` seconds.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class Text;
}

namespace holvane {

class CheckPoint : public engine::Behaviour {
    NL_CLASS(CheckPoint, engine::Behaviour)
public:
    enum class MeasureType { metres = 0, kilometres = 1, inches = 2, feet = 3, yards = 4, miles = 5 };

    engine::Ref<engine::Text> text;
    MeasureType measureType = MeasureType::metres;
    int decimals = 1;
    float updatePeriod = 0.2f;  // s
    engine::Ref<engine::Transform> Player;

    void onFirstFrame() override;

    // The distance in metres written in the chosen unit, "32.80feet".
    static std::string Format(float metres, MeasureType type, int decimals);

private:
    engine::Routine measure();
};

}  // namespace holvane

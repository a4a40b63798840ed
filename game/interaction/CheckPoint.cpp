/*
 * Writes the distance between this object and the player into a text at a steady interval. The
 * first frame looks up the player and starts one endless routine, which waits, measures and hands
 * the metres to Format for conversion and rounding.
 */
#include "game/interaction/CheckPoint.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

using namespace engine;
using MT = holvane::CheckPoint::MeasureType;

namespace holvane {

NL_REGISTER(CheckPoint) {
    engine::registerEnum<MT>("CheckPoint.MeasureType", {{"metres", 0}, {"kilometres", 1}, {"inches", 2},
                                                        {"feet", 3}, {"yards", 4}, {"miles", 5}});
    using C = holvane::CheckPoint;
    c.field("text", &C::text)
        .field("measureType", &C::measureType)
        .field("decimals", &C::decimals)
        .field("updatePeriod", &C::updatePeriod)
        .field("Player", &C::Player);
}


std::string CheckPoint::Format(float metres, MeasureType type, int decimals) {
    struct Unit {
        float factor;
        const char* suffix;
    };
    // The order must match MeasureType's values, which index this table: 1500 m as kilometres (1)
    // with one decimal gives 1.5km.
    static constexpr Unit units[] = {{1, "m"},        {1 / 1000.f, "km"}, {39.37f, "inch"},
                                     {3.28f, "feet"}, {1.09f, "yards"},   {0.0006213712f, "miles"}};
    int i = std::clamp(static_cast<int>(type), 0, 5);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s", std::clamp(decimals, 0, 9), metres * units[i].factor, units[i].suffix);
    return buf;
}

void CheckPoint::onFirstFrame() {
    // A tagged player replaces whatever was set in Player; without one, the set value stays.
    if (SceneObject* p = world().findWithTag("Player")) Player = &p->transform();
    startRoutine(measure());
}

Routine CheckPoint::measure() {
    // A period of 0 would measure every frame; that is what it asks for.
    while (true) {
        co_await seconds(updatePeriod);
        // Tested each round, so a player or text that is missing now can be set later.
        if (!Player || !text) continue;
        text->setText(Format(Vector3::distance(transform().position(), Player->position()), measureType, decimals));
    }
}

}  // namespace holvane

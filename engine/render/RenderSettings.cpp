/*
 * Exposes the environment's fields to scene data and makes an enabled component the environment
 * its world draws with. The last one enabled wins, and current() reaches it through the world's
 * RenderScene.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderScene.h"

namespace engine {

NL_REGISTER(RenderSettings) {
    registerEnum<FogMode>("FogMode", {{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}});
    // The fields live in RenderEnvironment, a base of the component.
    c.field<Color>("ambientColor", &RenderSettings::ambientColor)
        .field<float>("ambientIntensity", &RenderSettings::ambientIntensity)
        .field<bool>("fog", &RenderSettings::fog)
        .field<FogMode>("fogMode", &RenderSettings::fogMode)
        .field<Color>("fogColor", &RenderSettings::fogColor)
        .field<float>("fogDensity", &RenderSettings::fogDensity)
        .field<float>("fogStartDistance", &RenderSettings::fogStartDistance)
        .field<float>("fogEndDistance", &RenderSettings::fogEndDistance)
        .field<Color>("skyTopColor", &RenderSettings::skyTopColor)
        .field<Color>("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .field<Color>("skyGroundColor", &RenderSettings::skyGroundColor);
}

void RenderSettings::onEnable() { RenderScene::of(world()).setSettings(this); }
void RenderSettings::onDisable() {
    // Uses find, so disabling does not create a RenderScene. Clearing names this component: one
    // disabled after another took over leaves the newer in force.
    if (auto* rs = RenderScene::find(world())) rs->clearSettings(this);
}

RenderEnvironment& RenderSettings::current() {
    if (World* w = World::currentOrNull()) return RenderScene::of(*w).environment();
    // Without a world, writes land in this one shared object and later reads see them.
    static RenderEnvironment none;
    return none;
}

}  // namespace engine

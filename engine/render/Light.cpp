#include "engine/render/Light.h"

#include "engine/render/RenderScene.h"

namespace engine {

NL_REGISTER(Light) {
    registerEnum<Light::Type>("LightType", {{"Point", 0}, {"Spot", 1}, {"Directional", 2}});
    // "type" names the component class in scene data, so the field is "lightType" there.
    c.field("lightType", &Light::type)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("color", &Light::color)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

void Light::onEnable() { RenderScene::add(RenderScene::of(world()).lights, this); }
void Light::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->lights, this);
}

}  // namespace engine

/*
 * Resolves what a renderer draws with: its own material copy, then the shared material, then the
 * first of the list. Named colour and float overrides lie on top of that, kept as short lists
 * searched in order, and setting one leaves the material untouched.
 */
#include "engine/render/Renderable.h"

namespace engine {

NL_REGISTER(Renderable) {
    c.field("material", &Renderable::sharedMaterial)
        .field("materials", &Renderable::materials)
        .field("castShadows", &Renderable::castShadows)
        .field("receiveShadows", &Renderable::receiveShadows)
        .field("sortingOrder", &Renderable::sortingOrder)
        .field("colors", &Renderable::colors)
        .field("floats", &Renderable::floats);
}

// Slot 0 is "material" (the own copy once made), else materials[0]; further slots are
// the rest of `materials`.
Material& Renderable::material() {
    // The copy is made once, so later changes to the shared material no longer reach this
    // renderer. With nothing to copy it starts from a default material, and the result is never
    // null.
    if (!instance_) {
        const Material* src = sharedMaterial ? sharedMaterial.get() : (materials.empty() ? nullptr : materials.front().get());
        instance_ = src ? src->clone() : std::make_shared<Material>();
    }
    return *instance_;
}

const Material* Renderable::drawMaterial() const {
    if (instance_) return instance_.get();
    if (sharedMaterial) return sharedMaterial.get();
    return materials.empty() ? nullptr : materials.front().get();
}

std::vector<const Material*> Renderable::drawMaterials() const {
    std::vector<const Material*> out;
    if (const Material* first = drawMaterial()) out.push_back(first);
    // Starts at 1 because entry 0 is the fallback for the first slot: with a shared material S and
    // the list {A, B}, the result is S, B. Null entries are skipped, and the result may be empty.
    for (std::size_t i = 1; i < materials.size(); ++i)
        if (materials[i]) out.push_back(materials[i].get());
    return out;
}

void Renderable::setColor(std::string_view name, const Color& c) {
    for (auto& e : colors)
        if (e.name == name) {
            e.value = c;
            return;
        }
    colors.push_back({std::string(name), c});
}

void Renderable::setFloat(std::string_view name, float v) {
    for (auto& e : floats)
        if (e.name == name) {
            e.value = v;
            return;
        }
    floats.push_back({std::string(name), v});
}

namespace {
// What a renderer without a material draws with.
const Material& defaultMaterial() {
    static const Material m;
    return m;
}
}  // namespace

Color Renderable::getColor(std::string_view name) const {
    for (auto& e : colors)
        if (e.name == name) return e.value;
    const Material* m = drawMaterial();
    return (m ? *m : defaultMaterial()).getColor(name);
}

float Renderable::getFloat(std::string_view name) const {
    for (auto& e : floats)
        if (e.name == name) return e.value;
    const Material* m = drawMaterial();
    return (m ? *m : defaultMaterial()).getFloat(name);
}

// Colours and floats are separate lists, so one name may stand in both; either counts.
bool Renderable::hasOverride(std::string_view name) const {
    for (auto& e : colors)
        if (e.name == name) return true;
    for (auto& e : floats)
        if (e.name == name) return true;
    return false;
}

void Renderable::clearOverrides() {
    colors.clear();
    floats.clear();
}

}  // namespace engine

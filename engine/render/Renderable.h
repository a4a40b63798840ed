#pragma once
// What mesh, sprite, line and trail renderers share: a material, this renderer's own copy
// of it, and per-object property overrides that leave the material itself alone.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderable : public Behaviour {
    NL_CLASS(Renderable, Behaviour)
public:
    std::shared_ptr<Material> sharedMaterial;           // scene field "material"
    std::vector<std::shared_ptr<Material>> materials;   // extra materials: the mesh is drawn once per material
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;                                // transparent things: higher draws later
    // Per-object overrides from the scene data: [{"name": "_Color", "value": "#ff0000"}].
    std::vector<NamedColor> colors;
    std::vector<NamedFloat> floats;

    // This renderer's own material: a copy of the shared one made on first use (the
    // shared one is left alone). Later draws use the copy.
    Material& material();
    bool hasOwnMaterial() const { return static_cast<bool>(instance_); }
    // The material drawn: the own copy, else the shared one, else the first of `materials`
    // (null when there is none: the renderer draws a default grey).
    const Material* drawMaterial() const;
    // All materials drawn, in order.
    std::vector<const Material*> drawMaterials() const;

    // Per-object properties: replace one entry, keep the others; read back with the
    // material's value as fallback.
    void setColor(std::string_view name, const Color& c);
    void setFloat(std::string_view name, float v);
    Color getColor(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool hasOverride(std::string_view name) const;
    void clearOverrides();

    // World-space bounds of what is drawn.
    virtual Bounds bounds() const = 0;

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace engine

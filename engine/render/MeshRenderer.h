#pragma once
// Draws a mesh (an OBJ asset, or a primitive by name: "Cube", "Sphere", "Capsule",
// "Cylinder", "Plane", "Quad") with its material, lit by the scene's lights.
#include <memory>
#include <string>

#include "engine/render/Renderable.h"

namespace engine {

class MeshRenderer : public Renderable {
    NL_CLASS(MeshRenderer, Renderable)
public:
    std::shared_ptr<Mesh> mesh;   // wins over `primitive`
    std::string primitive;

    // What is drawn (null when neither field names a mesh).
    std::shared_ptr<const Mesh> sharedMesh() const;
    void setMesh(std::shared_ptr<const Mesh> m);
    Bounds bounds() const override;

    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<const Mesh> resolved_;
    std::string resolvedName_;
    bool reported_ = false;
};

}  // namespace engine

#pragma once
// A view into the world: drawn to the screen, or into a render texture when it has a
// target. Screen points are pixels with (0, 0) at the top-left and y down, like pointer
// positions; viewport points are the same divided by the size (0..1, y down).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"

namespace engine {

class Texture;

class Camera : public Behaviour {
    NL_CLASS(Camera, Behaviour)
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.f;       // vertical, degrees
    float nearClipPlane = 0.1f;     // metres
    float farClipPlane = 1000.f;
    ClearFlags clearFlags = ClearFlags::Skybox;  // Skybox: the scene's sky gradient
    Color backgroundColor{0.02f, 0.02f, 0.025f, 1.f};
    std::shared_ptr<Texture> targetTexture;  // a render target (Texture::renderTarget); null: the screen
    float depth = 0;                // lower depths draw first
    bool orthographic = false;
    float orthographicSize = 5.f;   // half the view height in metres
    int cullingMask = -1;           // layers drawn, one bit per layer

    // The enabled camera on an active object tagged "MainCamera" (null when none).
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then scene order).
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // From the near plane through the point.
    Ray screenPointToRay(Vector2 pixels) const;
    Ray viewportPointToRay(Vector2 viewport) const;
    // x, y as above; z = distance in front of the camera (negative behind it).
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    // z = distance in front of the camera.
    Vector3 screenToWorldPoint(Vector3 pixelsAndDepth) const;
    Vector3 viewportToWorldPoint(Vector3 viewportAndDepth) const;

    // World -> view (looking along +z; scale of the transform ignored) and view -> clip.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

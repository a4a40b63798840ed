#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/math/Vector.h"

// Renders the interface camera into a texture that a raw image shows, sized to the screen
// (or to `size`), made anew when that size changes.
class UIRenderTexture : public engine::Behaviour {
    NL_CLASS(UIRenderTexture, engine::Behaviour)
public:
    engine::Ref<engine::Camera> UICamera;
    engine::Ref<engine::RawImage> UIImage;
    bool useScreenSize = true;
    engine::Vector2 size{1920, 1080};
    std::shared_ptr<engine::Texture> newTexture;
    float width = 0;
    float height = 0;

    void onFrame() override;
};

#include "game/effects/UIRenderTexture.h"

#include "engine/platform/Application.h"

using namespace engine;

NL_REGISTER(UIRenderTexture) {
    c.field("UICamera", &UIRenderTexture::UICamera)
        .field("UIImage", &UIRenderTexture::UIImage)
        .field("useScreenSize", &UIRenderTexture::useScreenSize)
        .field("size", &UIRenderTexture::size)
        .field("newTexture", &UIRenderTexture::newTexture)
        .field("width", &UIRenderTexture::width)
        .field("height", &UIRenderTexture::height);
}

void UIRenderTexture::onFrame() {
    // 1.
    if (!UICamera || !UIImage) return;
    // 2. the size wanted this frame
    int w = useScreenSize ? Screen::width() : static_cast<int>(size.x);
    int h = useScreenSize ? Screen::height() : static_cast<int>(size.y);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    if (w < 1 || h < 1) return;  // nothing can be drawn into an empty texture
    // 3. a new one when the size changed (a rotated phone, a resized window)
    if (!newTexture || newTexture->width() != w || newTexture->height() != h) newTexture = Texture::renderTarget(w, h);
    // 4.
    UICamera->targetTexture = newTexture;
    UIImage->texture = newTexture;
    // 5. dropped, so the camera draws it from scratch next time
    UICamera->targetTexture->release();
}

#pragma once
// Something an interface object draws: images, raw images, text. Its colour is multiplied by
// the tint of a selectable driving it and by the alpha of the canvas groups above.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class Texture;

namespace ui {
// Where a graphic puts its quads while the canvases are drawn.
class Painter {
public:
    Color tint = Color::white();   // group alpha and selectable tint, multiplied in
    Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};
    float pixelScale = 1;          // pixels per canvas unit
    void quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color,
              const std::shared_ptr<Texture>& texture);
    std::size_t count = 0;
};
}  // namespace ui

class Graphic : public Behaviour {
    NL_CLASS(Graphic, Behaviour)
public:
    Color color = Color::white();
    // Takes part in hit testing (pointer events stop here).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Rect rect() const;  // screen pixels

    // Emits this graphic's quads for its rectangle in pixels.
    virtual void paint(ui::Painter& p, const Rect& px) = 0;

    // Set by a selectable each frame (highlighted, pressed...); multiplies `color`.
    Color transitionTint = Color::white();
};

}  // namespace engine

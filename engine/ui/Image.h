#pragma once
// A picture (or a plain colour without a sprite), drawn simple, nine-sliced, tiled or
// filled. Fills cut the picture by `fillAmount` (0..1): horizontally, vertically, or as a
// pie about a corner (Radial90), an edge's middle (Radial180) or the centre (Radial360).
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// The quads of a fill, in pixels (tests check the geometry). Each quad is min, max and
// the matching uv corners.
struct FillQuad {
    Vector2 min, max, uvMin, uvMax;
};

class Image : public Graphic {
    NL_CLASS(Image, Graphic)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
    // Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.
    // Radial fills sweep clockwise from the origin unless fillClockwise is off.

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;  // "imageType" in scene data ("type" names the class there)
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Sliced: the unstretched border of the sprite in its pixels (left, bottom, right, top).
    Vector4 border;

    void setSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void setFillAmount(float f);

    void paint(ui::Painter& p, const Rect& px) override;

private:
    // A radial fill costs trigonometry per slice: kept while its inputs stay the same.
    struct FillCache {
        bool valid = false;
        Rect px;
        Vector2 uv0, uv1;
        FillMethod method{};
        int origin = 0;
        float amount = 0;
        bool clockwise = true;
        std::vector<FillQuad> quads;
    } fillCache_;
};

// A texture shown whole or through a uv rectangle (x, y, width, height; uv (0, 0) is the
// texture's top left).
class RawImage : public Graphic {
    NL_CLASS(RawImage, Graphic)
public:
    std::shared_ptr<Texture> texture;
    Vector4 uvRect{0, 0, 1, 1};
    void paint(ui::Painter& p, const Rect& px) override;
};

std::vector<FillQuad> fillGeometry(const Rect& px, Vector2 uvMin, Vector2 uvMax, Image::FillMethod method,
                                   int origin, float amount, bool clockwise);

}  // namespace engine

/*
 * Turns a picture's rectangle and settings into textured quads for the painter. Painting first
 * settles the uv corners and the sprite's size, may shrink the rectangle to the sprite's
 * proportions, then branches on the image type. Fill geometry depends on its arguments alone, so
 * its quads are kept and reused until one of those changes. Radial fills are built from horizontal
 * strips, each cut where the edges of the angular range cross it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float kDeg = 3.14159265358979f / 180.f;

// Wraps the distance from lo into 0 to 360, so ranges across zero work: 10 with lo 350 and span 40
// gives -340, then 20, which is inside. The slack absorbs rounding at the far end.
bool angleIn(float a, float lo, float span) {
    float d = std::fmod(a - lo, 360.f);
    if (d < 0) d += 360.f;
    return d <= span + 1e-3f;
}

// Filled parts of the line v = vc (local, y up) over u in [0, w]: intervals of the angular
// range [lo, lo + span] about the centre.
void sectorRow(float w, float vc, Vector2 c, float lo, float span, std::vector<std::pair<float, float>>& out) {
    out.clear();
    float dy = vc - c.y;
    // A row level with the centre is nudged upwards, so the sign test and atan2 below have a
    // definite side.
    if (std::fabs(dy) < 1e-4f) dy = 1e-4f;
    float cuts[4] = {0, w, 0, 0};
    int n = 2;
    // Each edge of the range is a ray from the centre, so it meets the row only if its sine and dy
    // share a sign; level rays are skipped before the division. At 45 degrees with dy 10, the cut
    // lands 10 right of the centre.
    for (float phi : {lo, lo + span}) {
        float s = std::sin(phi * kDeg), co = std::cos(phi * kDeg);
        if (std::fabs(s) < 1e-6f || (s > 0) != (dy > 0)) continue;
        float u = c.x + dy * co / s;
        if (u > 0 && u < w) cuts[n++] = u;
    }
    std::sort(cuts, cuts + n);
    for (int i = 0; i + 1 < n; ++i) {
        float a = cuts[i], b = cuts[i + 1];
        if (b - a < 1e-5f) continue;
        // No edge crosses between neighbouring cuts, so the midpoint's angle decides for the whole
        // piece.
        float mid = (a + b) * 0.5f;
        float ang = std::atan2(dy, mid - c.x) / kDeg;
        if (!angleIn(ang, lo, span)) continue;
        // Touching pieces are joined, so a cut within the filled part adds no extra quad.
        if (!out.empty() && std::fabs(out.back().second - a) < 1e-5f) out.back().second = b;
        else out.push_back({a, b});
    }
}

}  // namespace

std::vector<FillQuad> fillGeometry(const Rect& px, Vector2 uvMin, Vector2 uvMax, Image::FillMethod method,
                                   int origin, float amount, bool clockwise) {
    std::vector<FillQuad> out;
    amount = std::clamp(amount, 0.f, 1.f);
    float W = px.width, H = px.height;
    if (amount <= 0 || W <= 0 || H <= 0) return out;
    // Local (u, v): u right from the left edge, v up from the bottom edge.
    auto emit = [&](float u0, float v0, float u1, float v1) {
        FillQuad q;
        // The flip from y up to y down: v1, the upper edge, gives the smaller screen y and the
        // smaller uv y, so picture and position stay matched.
        q.min = {px.x + u0, px.y + (H - v1)};
        q.max = {px.x + u1, px.y + (H - v0)};
        q.uvMin = {uvMin.x + (u0 / W) * (uvMax.x - uvMin.x), uvMax.y - (v1 / H) * (uvMax.y - uvMin.y)};
        q.uvMax = {uvMin.x + (u1 / W) * (uvMax.x - uvMin.x), uvMax.y - (v0 / H) * (uvMax.y - uvMin.y)};
        out.push_back(q);
    };
    if (method == Image::FillMethod::Horizontal) {
        if (origin == 1) emit(W * (1 - amount), 0, W, H);
        else emit(0, 0, W * amount, H);
        return out;
    }
    if (method == Image::FillMethod::Vertical) {
        if (origin == 1) emit(0, H * (1 - amount), W, H);
        else emit(0, 0, W, H * amount);
        return out;
    }
    // A full pie is the whole rectangle, so one quad replaces the strips.
    if (amount >= 1) {
        emit(0, 0, W, H);
        return out;
    }
    Vector2 c;
    float lo = 0, full = 0;  // the method's whole range [lo, lo + full]
    if (method == Image::FillMethod::Radial90) {
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Degrees run counter-clockwise from the right. Each base is where the box's interior
        // begins as seen from that corner: from the top right it spans 180 to 270.
        static const float base[4] = {0, -90, 180, 90};
        int o = std::clamp(origin, 0, 3);
        c = {corners[o].x * W, corners[o].y * H};
        lo = base[o];
        full = 90;
    } else if (method == Image::FillMethod::Radial180) {
        static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float base[4] = {0, -90, 180, 90};
        int o = std::clamp(origin, 0, 3);
        c = {centres[o].x * W, centres[o].y * H};
        lo = base[o];
        full = 180;
    } else {
        static const float start[4] = {270, 0, 90, 180};
        int o = std::clamp(origin, 0, 3);
        c = {W * 0.5f, H * 0.5f};
        // Clockwise from the start: the range ends at the start angle.
        lo = clockwise ? start[o] - 360 * amount : start[o];
        full = 360;
    }
    float span = full * amount;
    // A clockwise sweep begins at the range's upper end: Radial90 from the bottom left, one third
    // filled, has span 30 and covers 60 to 90, growing from the left edge.
    if (method != Image::FillMethod::Radial360) lo = clockwise ? lo + full - span : lo;
    // About one strip per pixel of height, capped at 512, so a height of 1000 gets strips nearly 2
    // pixels tall. Each is sampled at its middle.
    int strips = std::clamp(static_cast<int>(std::ceil(H)), 1, 512);
    std::vector<std::pair<float, float>> row;
    for (int j = 0; j < strips; ++j) {
        float v0 = H * j / strips, v1 = H * (j + 1) / strips;
        sectorRow(W, (v0 + v1) * 0.5f, c, lo, span, row);
        for (auto& [a, b] : row) emit(a, v0, b, v1);
    }
    return out;
}

void Image::setFillAmount(float f) { fillAmount = std::clamp(f, 0.f, 1.f); }

void Image::paint(ui::Painter& p, const Rect& pxIn) {
    Rect px = pxIn;
    std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0, 0);
    Vector2 uv1 = sprite ? sprite->uvMax() : Vector2(1, 1);
    Vector2 spriteSize;
    if (sprite) {
        spriteSize = {sprite->rect.z, sprite->rect.w};
        // A sprite without a usable rectangle size takes its texture's size.
        if ((spriteSize.x <= 0 || spriteSize.y <= 0) && tex)
            spriteSize = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    }
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && (type == Type::Simple || type == Type::Filled)) {
        // The longer side is cut and the rest centred: a 200 by 100 sprite in a 100 by 100 box
        // becomes 50 high, moved down by 25.
        float aspect = spriteSize.x / spriteSize.y;
        if (px.width / px.height > aspect) {
            float w = px.height * aspect;
            px.x += (px.width - w) * 0.5f;
            px.width = w;
        } else {
            float h = px.width / aspect;
            px.y += (px.height - h) * 0.5f;
            px.height = h;
        }
    }
    switch (type) {
        case Type::Simple: p.quad(px.min(), px.max(), uv0, uv1, color, tex); return;
        case Type::Filled: {
            FillCache& c = fillCache_;
            // Every argument of fillGeometry must be compared here, or stale quads get drawn.
            // Colour and texture are left out because they are passed anew with each quad.
            if (!c.valid || !(c.px == px) || c.uv0 != uv0 || c.uv1 != uv1 || c.method != fillMethod || c.origin != fillOrigin ||
                c.amount != fillAmount || c.clockwise != fillClockwise) {
                c.quads = fillGeometry(px, uv0, uv1, fillMethod, fillOrigin, fillAmount, fillClockwise);
                c.valid = true;
                c.px = px;
                c.uv0 = uv0;
                c.uv1 = uv1;
                c.method = fillMethod;
                c.origin = fillOrigin;
                c.amount = fillAmount;
                c.clockwise = fillClockwise;
            }
            for (auto& q : c.quads) p.quad(q.min, q.max, q.uvMin, q.uvMax, color, tex);
            return;
        }
        case Type::Tiled: {
            if (spriteSize.x <= 0 || spriteSize.y <= 0) {
                p.quad(px.min(), px.max(), uv0, uv1, color, tex);
                return;
            }
            Vector2 tile = spriteSize * p.pixelScale;
            // One quad repeats the picture by running uv past uv1: a 32-unit sprite at pixelScale
            // 2 makes 64-pixel tiles, so a 160-pixel width spans 2.5 of them.
            p.quad(px.min(), px.max(), uv0, uv0 + (uv1 - uv0) * Vector2(px.width / tile.x, px.height / tile.y), color, tex);
            return;
        }
        case Type::Sliced: {
            float l = border.x, b = border.y, r = border.z, t = border.w;
            if (spriteSize.x <= 0 || spriteSize.y <= 0 || (l <= 0 && b <= 0 && r <= 0 && t <= 0)) {
                p.quad(px.min(), px.max(), uv0, uv1, color, tex);
                return;
            }
            float s = p.pixelScale;
            float lx = l * s, rx = r * s, ty = t * s, by = b * s;
            // Borders wider than the rectangle shrink together.
            if (lx + rx > px.width) {
                // One factor keeps the two borders in proportion: 30 and 50 in a width of 40
                // become 15 and 25, leaving no middle. The uv cuts below keep the full border, so
                // it is squeezed, not cropped.
                float k = px.width / (lx + rx);
                lx *= k, rx *= k;
            }
            if (ty + by > px.height) {
                float k = px.height / (ty + by);
                ty *= k, by *= k;
            }
            float xs[4] = {px.x, px.x + lx, px.xMax() - rx, px.xMax()};
            // Rows go from the top down, so the top border comes first here and in vs.
            float ys[4] = {px.y, px.y + ty, px.yMax() - by, px.yMax()};
            Vector2 du = uv1 - uv0;
            float us[4] = {uv0.x, uv0.x + du.x * l / spriteSize.x, uv1.x - du.x * r / spriteSize.x, uv1.x};
            float vs[4] = {uv0.y, uv0.y + du.y * t / spriteSize.y, uv1.y - du.y * b / spriteSize.y, uv1.y};
            for (int yi = 0; yi < 3; ++yi)
                for (int xi = 0; xi < 3; ++xi)
                    p.quad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, color, tex);
            return;
        }
    }
}

void RawImage::paint(ui::Painter& p, const Rect& px) {
    // The uv rectangle's size is added to its corner: (0.5, 0, 0.5, 1) shows the right half.
    p.quad(px.min(), px.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color, texture);
}

NL_REGISTER(Image) {
    // The numbers follow the enumerators' order in the header, so reordering those means changing
    // these too.
    registerEnum<Image::Type>("Type", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    registerEnum<Image::FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    c.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the class in scene data
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("border", &Image::border);
}

NL_REGISTER(RawImage) { c.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect); }

}  // namespace engine

/*
 * Works out how large a canvas unit is on the current screen, keeps the interface system's list of
 * enabled canvases up to date, and fits an element to the part of the screen that is free to use.
 * The canvas size is derived from the scale, so both follow the screen on each call and nothing is
 * cached.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
std::uint64_t g_enableCounter = 0;
}

float Canvas::scale() const {
    // At least one pixel, so a window of zero size cannot put a zero into the logarithm.
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blending logarithms keeps a 2x wider and 2x lower screen at the same scale.
        float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        // For a 1280 x 720 reference on a 2560 x 360 screen, lw is 1 and lh is -1; with m at 0.5
        // they cancel and the scale is 1.
        float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
        return std::exp2(lw + (lh - lw) * m);
    }
    // A factor of zero or less counts as 1, which keeps the division in size() valid.
    return scaleFactor > 0 ? scaleFactor : 1.f;
}

Vector2 Canvas::size() const {
    float s = scale();
    return {static_cast<float>(std::max(1, Screen::width())) / s, static_cast<float>(std::max(1, Screen::height())) / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->sceneObject().getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onEnable() {
    // Grows on each enable, so a canvas switched off and on again moves behind the others in
    // enable order.
    enableOrder = ++g_enableCounter;
    UiSystem::of(world()).addCanvas(this);
}

void Canvas::onDisable() {
    if (auto* s = world().system<UiSystem>()) s->removeCanvas(this);
}

void SafeArea::uiRefresh() {
    auto* rt = getComponent<RectTransform>();
    auto* sys = UiSystem::current();
    if (!rt || !sys) return;
    // Relative to the canvas, which already keeps clear of the platform's insets.
    Rect root = ui::layout::toScreen(ui::layout::root(ui::layout::rootCanvas(sceneObject())));
    Rect sa = sys->safeArea().intersect(root);
    float w = std::max(1.f, root.width), h = std::max(1.f, root.height);
    // Screen y grows downward and anchors count from the bottom, hence the 1 minus. With a root
    // 2000 high at y 0 and a safe area from 100 to 2000, the anchors run from 0 to 0.95.
    rt->anchorMin = {(sa.x - root.x) / w, 1 - (sa.yMax() - root.y) / h};
    rt->anchorMax = {(sa.xMax() - root.x) / w, 1 - (sa.y - root.y) / h};
    // With no size or offset of its own, the rectangle is exactly what the anchors span.
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

NL_REGISTER(Canvas) {
    c.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("firstSelected", &Canvas::firstSelected);
}

NL_REGISTER(CanvasGroup) {
    c.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

NL_REGISTER(RectMask) {}

NL_REGISTER(SafeArea) {}

}  // namespace engine

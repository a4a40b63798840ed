#pragma once
// A screen-space canvas: the root of an interface tree. It scales its layout to the screen:
// with a reference resolution, one canvas unit is a pixel at that resolution, blended
// between matching the width (0) and the height (1) on a log scale; without one (0, 0),
// one unit is `scaleFactor` pixels. Canvases draw in `sortingOrder`, then in the order they
// were enabled; within a canvas, in hierarchy order (children over their parents).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Selectable;

class Canvas : public Behaviour {
    NL_CLASS(Canvas, Behaviour)
public:
    Vector2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    int sortingOrder = 0;
    // The widget keyboard and gamepad navigation starts from.
    Ref<Selectable> firstSelected;

    // Pixels per canvas unit for the current screen.
    float scale() const;
    // The canvas size in canvas units.
    Vector2 size() const;
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;

    std::uint64_t enableOrder = 0;
};

// Fades and locks a subtree: alpha multiplies every graphic under it; interactable off
// disables its selectables; blocksRaycasts off lets the pointer through.
class CanvasGroup : public Behaviour {
    NL_CLASS(CanvasGroup, Behaviour)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the drawing and the hit testing of its children to its rectangle.
class RectMask : public Behaviour {
    NL_CLASS(RectMask, Behaviour)
};

// Fits its rectangle to the screen's safe area (the part not covered by a phone's notch or
// rounded corners): UiSystem::safeArea.
class SafeArea : public UiElement {
    NL_CLASS(SafeArea, UiElement)
public:
    void uiRefresh() override;
};

}  // namespace engine

/*
 * Decides from the settings, the last input device and the pause state whether the on-screen
 * controls show, and sizes and spaces them. Input events and frames both end in onFrame, which
 * re-reads the preferences and passes size to the scaler and visibility to the canvas group. The
 * scaler records the scene's placement on its first apply and works out every later layout from
 * that record, so repeated size changes do not add up.
 */
#include "game/player/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualButton.h"
#include "game/player/PauseLink.h"

using namespace engine;

namespace holvane {

bool TouchControls::touchInUse = false;

NL_REGISTER(TouchControls) { c.field("alwaysShow", &TouchControls::alwaysShow).field("hud", &TouchControls::hud); }

void TouchControls::onEnable() {
    group_ = getComponent<CanvasGroup>();
    if (!group_) group_ = sceneObject().addComponent<CanvasGroup>();
    // Guards against adding the handler twice; onDisable clears the flag so that enabling again
    // hooks it again.
    if (!hooked_) {
        InputSystem::of(world()).fed.add([this](const InputEvent& e) { seen(e); }, this);
        hooked_ = true;
    }
    onFrame();
}

// The handler captures this object, so it has to be removed while the object still exists.
void TouchControls::onDisable() {
    if (hooked_)
        if (auto* in = world().system<InputSystem>()) in->fed.removeOwner(this);
    hooked_ = false;
}

void TouchControls::seen(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::TouchDown: touchInUse = true; break;
    case T::KeyDown:
        // The on-screen buttons hold keys too; those are touches.
        if (!e.fromTouchControls) touchInUse = false;
        break;
    case T::MouseDown:
    case T::MouseWheel:
    case T::GamepadDown: touchInUse = false; break;
    case T::MouseMove:
        // A move event without movement does not count as using the mouse.
        if (e.delta != Vector2{}) touchInUse = false;
        break;
    case T::GamepadAxisMoved:
        // Small stick values are ignored in both directions: 0.3 keeps the touch controls, -0.6
        // hides them unless another condition shows them.
        if (std::fabs(e.value) > 0.5f) touchInUse = false;
        break;
    default: return;
    }
    // At once: the touch that shows the controls already lands on them.
    onFrame();
}

// A missing setting reads as 1 (medium), and an out-of-range one is pulled in, so 7 becomes 2.
int TouchControls::storedSize() { return std::clamp(prefs().getInt(kSizeKey, 1), 0, 2); }

float TouchControls::clampOpacity(float v) {
    // NaN compares false with everything and would pass through std::clamp unchanged.
    if (!std::isfinite(v)) return 1;
    return std::clamp(v, kMinOpacity, 1.f);
}

float TouchControls::storedOpacity() { return clampOpacity(prefs().getFloat(kOpacityKey, 1)); }

float TouchControls::sizeScale(int size) {
    static const float scales[3] = {0.8f, 1.f, 1.15f};
    return scales[std::clamp(size, 0, 2)];
}

void TouchControls::onFrame() {
    bool wanted = Application::phoneProfile() || alwaysShow || prefs().getInt("ShowTouchControls", 0) == 1 || touchInUse;
    bool paused = pause_link::isPaused();
    // Read every frame: a change in the pause menu shows as soon as it closes.
    opacity_ = storedOpacity();
    // Cheap to call every frame, since the scaler returns at once while the size is unchanged.
    scaler_.apply(transform(), sizeScale(storedSize()));
    apply(wanted && !paused);
    if (hud) hud->alpha = paused ? 0.f : 1.f;
}

void TouchLayoutScaler::setObstacles(std::vector<Ref<RectTransform>> fixed) {
    fixed_ = std::move(fixed);
    // No factor from sizeScale is negative, so the equality test in apply cannot match this value.
    scale_ = -1;  // placed again at the next apply
}

void TouchLayoutScaler::apply(Transform& parent, float scale) {
    // Runs once, so the children must still be at their scene placement on the first call;
    // children added later are not scaled.
    if (!captured_) {
        captured_ = true;
        for (int i = 0; i < parent.childCount(); ++i) {
            Transform& c = *parent.child(i);
            if (auto* rt = c.sceneObject().getComponent<RectTransform>()) placed_.push_back({rt, rt->anchoredPosition, c.localScale()});
        }
    }
    // scale_ starts at 1, so a first apply at medium only records the placement and leaves the
    // scene's layout as it is.
    if (scale == scale_) return;
    scale_ = scale;
    // Each control grows about its own centre, so the layout keeps its place beside the
    // level's interface. Two that would then touch (the small pair in a corner) are moved
    // apart: the one further from their shared corner gives way, along the shallower overlap.
    struct Box {
        Vector2 pos, half, anchor;
        bool live = false;
    };
    // Shares its indices with placed_; a control that has since gone keeps live false and is
    // skipped below.
    std::vector<Box> boxes(placed_.size());
    std::vector<Box> fixed;
    for (auto& f : fixed_) {
        RectTransform* rt = f.get();
        if (!rt || !rt->sceneObject().activeInHierarchy()) continue;
        Vector3 ls = rt->transform().localScale();
        Vector2 size{rt->sizeDelta.x * ls.x, rt->sizeDelta.y * ls.y};
        // anchoredPosition locates the pivot, so the centre has to be derived: a pivot x of 1 on a
        // width of 100 puts the centre 50 to the left.
        fixed.push_back({rt->anchoredPosition + Vector2{(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y},
                         size * 0.5f, rt->anchorMin, true});
    }
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        RectTransform* rt = placed_[i].rect.get();
        if (!rt) continue;
        Vector2 size{rt->sizeDelta.x * placed_[i].scale.x * scale, rt->sizeDelta.y * placed_[i].scale.y * scale};
        // The centre comes from the unscaled size, while the half extents use the scaled one; this
        // is what makes a control grow about its centre.
        Vector2 centre = placed_[i].position + Vector2{(0.5f - rt->pivot.x) * rt->sizeDelta.x * placed_[i].scale.x,
                                                       (0.5f - rt->pivot.y) * rt->sizeDelta.y * placed_[i].scale.y};
        boxes[i] = {centre, size * 0.5f, rt->anchorMin, true};
    }
    constexpr float kGap = 4;  // canvas units between two controls
    // Moves `mover` off `other` (d points from other to mover) along the shallower overlap.
    auto part = [&](Box& mover, const Box& other) {
        Vector2 d = mover.pos - other.pos;
        // Overlap including the gap: centres 100 apart with half widths of 57.5 give 57.5 + 57.5 +
        // 4 - 100 = 19. Moving by 19 leaves them 119 apart, which is both halves plus the gap.
        float ox = mover.half.x + other.half.x + kGap - std::fabs(d.x);
        float oy = mover.half.y + other.half.y + kGap - std::fabs(d.y);
        // Boxes that are clear of each other on one axis do not touch, whatever the other axis
        // says.
        if (ox <= 0 || oy <= 0) return;
        // The sign keeps the mover on the side it is already on; level centres move in the
        // positive direction.
        if (ox < oy) mover.pos.x += d.x >= 0 ? ox : -ox;
        else mover.pos.y += d.y >= 0 ? oy : -oy;
    };
    // Parting one pair can push a control into another, so the checks repeat; the fixed count
    // guarantees an end even if a crowded layout never settles.
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].live) continue;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Positions are relative to the anchor, so they can only be compared between
                // controls that share one.
                if (!boxes[j].live || boxes[i].anchor != boxes[j].anchor) continue;
                // The distance is measured from the shared anchor; on a tie the later control
                // moves.
                bool jOuter = boxes[j].pos.sqrMagnitude() >= boxes[i].pos.sqrMagnitude();
                if (jOuter) part(boxes[j], boxes[i]);
                else part(boxes[i], boxes[j]);
            }
            // Obstacles never move, so here the control gives way even if it is the one nearer the
            // anchor.
            for (const Box& f : fixed)
                if (f.anchor == boxes[i].anchor) part(boxes[i], f);
        }
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        RectTransform* rt = placed_[i].rect.get();
        if (!rt) continue;
        // How far parting moved the centre; zero for a control that was left alone.
        Vector2 shift = boxes[i].pos - (placed_[i].position + Vector2{(0.5f - rt->pivot.x) * rt->sizeDelta.x * placed_[i].scale.x,
                                                                      (0.5f - rt->pivot.y) * rt->sizeDelta.y * placed_[i].scale.y});
        // Scaling is about the pivot: keep the centre where the boxes put it.
        Vector2 pivotFromCentre{(rt->pivot.x - 0.5f) * rt->sizeDelta.x * placed_[i].scale.x * scale,
                                (rt->pivot.y - 0.5f) * rt->sizeDelta.y * placed_[i].scale.y * scale};
        Vector2 centre0 = placed_[i].position + Vector2{(0.5f - rt->pivot.x) * rt->sizeDelta.x * placed_[i].scale.x,
                                                        (0.5f - rt->pivot.y) * rt->sizeDelta.y * placed_[i].scale.y};
        // Turns the centre back into a pivot position. With pivot x 1, position -20 and width 100
        // the centre is -70; at 1.15 the pivot lies 57.5 to its right, so the result is -12.5.
        rt->anchoredPosition = centre0 + shift + pivotFromCentre;
        // Multiplies the recorded scale, not the current one, so going from small to large gives
        // 1.15 and not 0.8 times 1.15.
        rt->transform().setLocalScale(placed_[i].scale * scale);
    }
}

void TouchControls::onFirstFrame() {
    // Every other on-screen button of the level is in by now.
    std::vector<Ref<RectTransform>> fixed;
    // Buttons under this object are left out because the scaler moves those itself.
    for (VirtualButton* b : world().findObjectsOfType<VirtualButton>())
        if (!b->transform().isChildOf(transform()))
            if (auto* rt = b->getComponent<RectTransform>()) fixed.emplace_back(rt);
    // Has to come before the apply below: it resets the stored scale, without which an unchanged
    // size would skip the layout.
    scaler_.setObstacles(std::move(fixed));
    scaler_.apply(transform(), sizeScale(storedSize()));
}

// Hides through the canvas group and leaves the object active, so onFrame and the input handler
// keep running and can show the controls again.
void TouchControls::apply(bool show) {
    shown_ = show;
    if (!group_) return;
    group_->alpha = show ? opacity_ : 0.f;
    group_->blocksRaycasts = show;
    group_->interactable = show;
}

}  // namespace holvane

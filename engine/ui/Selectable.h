#pragma once
// Base of the widgets a player operates: pointer states with colour tints, the interactable
// switch (also off under a non-interactable canvas group), and keyboard/gamepad focus.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Graphic;

class Selectable : public UiElement,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    NL_CLASS(Selectable, UiElement)
public:
    bool interactable = true;
    // The graphic tinted by state; the one on this object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Reachable by arrow keys and the gamepad.
    bool navigable = true;

    bool isInteractable() const;
    bool isHighlighted() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    bool isSelected() const;
    void select();

    // Enter, or the gamepad's south button, while focused.
    virtual void onSubmit() {}
    // Escape or the east button while focused; true when it used it.
    virtual bool onCancel() { return false; }
    // An arrow or stick move while focused; true when the widget used it (a slider's value).
    virtual bool onMove(Vector2 /*direction, y up*/) { return false; }

    void onPointerEnter(const PointerEventData&) override;
    void onPointerExit(const PointerEventData&) override;
    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void onDisable() override;
    void uiRefresh() override;

protected:
    Graphic* tinted() const;
    bool hovered_ = false, pressed_ = false;
};

}  // namespace engine

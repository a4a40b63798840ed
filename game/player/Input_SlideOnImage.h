#pragma once
// The touch slide pad: an interface image on which dragging turns the view. The mouse
// (while captured) and the right stick reach it as drags too.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEvents.h"

class Input_SlideOnImage : public engine::Behaviour,
                           public engine::IDragHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
    NL_CLASS(Input_SlideOnImage, engine::Behaviour)
public:
    engine::Vector2 m_delta;    // look delta for this frame, y up
    float m_scale = 1;          // pointer pixels to look units
    engine::Vector3 m_mousePos; // pointer position seen last frame

    void onDrag(const engine::PointerEventData& e) override;
    bool useDragThreshold() const override { return false; }  // every movement turns the view
    void onPointerDown(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;
    void onFrame() override;

private:
    engine::Vector3 pointerPos_;  // where the pointer was at its last event
};

// An empty marker behaviour.
class Ball : public engine::Behaviour {
    NL_CLASS(Ball, engine::Behaviour)
};

#include "game/player/Input_SlideOnImage.h"

using namespace engine;

NL_REGISTER(Input_SlideOnImage) {
    c.field("m_delta", &Input_SlideOnImage::m_delta)
        .field("m_scale", &Input_SlideOnImage::m_scale)
        .field("m_mousePos", &Input_SlideOnImage::m_mousePos);
}

NL_REGISTER(Ball) {}

// 1. Screen pixels grow downwards; the look delta is y up, like a stick. Drags the pad
// makes up from the captured mouse or the right stick are not fingers: the look reads those
// devices itself, by pixel and by second.
void Input_SlideOnImage::onDrag(const PointerEventData& e) {
    if (e.synthetic) return;
    m_delta = Vector2(e.delta.x, -e.delta.y) * m_scale;
    pointerPos_ = Vector3(e.position.x, e.position.y, 0);
}

void Input_SlideOnImage::onPointerDown(const PointerEventData& e) {
    if (e.synthetic) return;
    pointerPos_ = Vector3(e.position.x, e.position.y, 0);
}

// 2.
void Input_SlideOnImage::onPointerUp(const PointerEventData&) { m_delta = Vector2::zero(); }

// 3. A finger resting on the pad stops turning the view.
void Input_SlideOnImage::onFrame() {
    if ((pointerPos_ - m_mousePos).sqrMagnitude() < 1e-10f) m_delta = Vector2::zero();
    m_mousePos = pointerPos_;
}

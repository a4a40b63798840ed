#pragma once
// The open-box screen's tap button: the box reacts to both halves of a press (down fills,
// up starts the drain), which a click cannot tell apart, so this raises one editor-bound
// event per half.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

class BoxTapButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    NL_CLASS(BoxTapButton, engine::Behaviour)
public:
    engine::Event onDown;
    engine::Event onUp;

    void onPointerDown(const engine::PointerEventData&) override;
    void onPointerUp(const engine::PointerEventData&) override;
};

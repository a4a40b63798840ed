#pragma once
// A push button: raises onClick when clicked, tapped or submitted while focused.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    NL_CLASS(Button, Selectable)
public:
    Event onClick;
    void onPointerClick(const PointerEventData&) override;
    void onSubmit() override;
    // Presses the button as a player would (tests, scripts by name).
    void Press();
};

}  // namespace engine

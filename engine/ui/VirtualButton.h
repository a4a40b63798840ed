#pragma once
// An on-screen button of the touch controls: while a finger (or the mouse) holds it, the
// named virtual button is held (VirtualInput), and `key`, when set, is held as if typed, so
// input actions bound to that key see the on-screen button too.
#include <string>

#include "engine/ui/UiSystem.h"

namespace engine {

class VirtualButton : public UiElement, public IPointerDownHandler, public IPointerUpHandler {
    NL_CLASS(VirtualButton, UiElement)
public:
    std::string buttonName;
    std::string key;  // a key name ("space", "left ctrl"); empty: none

    bool held() const { return presses_ > 0; }
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDisable() override;

private:
    void set(bool on);
    int presses_ = 0;
};

}  // namespace engine

#pragma once
// An on/off switch: a click or submit flips isOn and raises onValueChanged; `graphic`
// (the check mark) shows while on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    NL_CLASS(Toggle, Selectable)
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    EventT<bool> onValueChanged;

    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    bool getIsOn() const { return isOn; }

    void onPointerClick(const PointerEventData&) override;
    void onSubmit() override;
    void uiRefresh() override;
};

}  // namespace engine

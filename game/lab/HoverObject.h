#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

// An object that lights up under the pointer and, when clicked, shows its pressed look and
// a text, then rests. One cool-down is shared by every hover object: while any of them
// rests, none reacts.
class HoverObject : public engine::Behaviour {
    NL_CLASS(HoverObject, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> hoverObject, NormalObject, ClickedObject, TextObject;
    engine::Event onClickEvent;
    float cooldownTime = 3;  // seconds
    static bool globalCooldown;

    void OnHoverEnter();
    void OnHoverExit();
    void OnClick();
    void ActivateTextObject();
    void ResetCooldown();

    void onDestroy() override;

private:
    bool resetPending_ = false;  // this object's click holds the shared cool-down
};

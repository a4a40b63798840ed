#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

// The first screen: the privacy consent until the player agrees (once per device), then a
// 3 s splash and on into the game. Refusing leaves the consent on screen: there is no way
// in without it.
class StartUiManage : public engine::Behaviour {
    NL_CLASS(StartUiManage, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> AgreeForm;
    engine::Ref<engine::SceneObject> SplashForm;
    engine::Ref<engine::Text> AgreeContent;

    void onEnable() override;
    void OnClickAgree();
    void OnClickRefuse();
    void EnterGame();
    // Switches the game's language between Chinese and English; the policy follows it.
    void OnClickLanguage();

private:
    void showPolicy();
};

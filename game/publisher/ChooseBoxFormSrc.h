#pragma once
// The box-choosing screen: each key opens one box for an energy point; a rewarded video
// gives the keys back.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

class ChooseBoxFormSrc : public engine::Behaviour {
    NL_CLASS(ChooseBoxFormSrc, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> Boxes;  // child 2 of each is hidden when opened
    engine::Ref<engine::SceneObject> KeyRoot;
    engine::Ref<engine::SceneObject> key1;
    engine::Ref<engine::SceneObject> key2;
    engine::Ref<engine::SceneObject> key3;
    engine::Ref<engine::SceneObject> btnClose;
    engine::Ref<engine::SceneObject> btnGetKey;
    int keyCount = 3;
    int index = 0;  // the last box clicked, 1-based

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void OnClickBox(int id);
    void VideoGetPower();
    void VideoGetKey();
    void OnClickGetKey();
    void ShowClose();

private:
    void resetScreen();
    void hideLid(int id);
};

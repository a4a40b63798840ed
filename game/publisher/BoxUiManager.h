#pragma once
// The run's box manager: opens the tap-to-open box screen when the region check and the
// date allow it, counts energy points and takes the host application's ad switches.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

class BoxUiManager : public engine::Behaviour {
    NL_CLASS(BoxUiManager, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> OpenboxForm;  // the open-box screen
    int powerVal = 10;                             // energy points; only counted
    bool canShowAddThings = true;                  // set by the host application

    static engine::Ref<BoxUiManager> instance;  // the first box manager created

    void onCreate() override;
    void onFirstFrame() override;

    void ShowBox();
    void RunAdd(int id);
    bool IsExpired(int year, int mouth, int date, int hour, int minute, int second) const;
    void ReceiveArea(std::string args);
    void ReceiveInfo(std::string args);
    void ShowPowerInfo();
};

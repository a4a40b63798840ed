#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Dropdown;
class Toggle;
}  // namespace engine

// The settings rows for the game's language (option 0 English, 1 Chinese) and for
// captions. Both are preferences ("Language", "Captions") that take effect at once and
// are committed as they change.
class LanguageSettings : public engine::Behaviour {
    NL_CLASS(LanguageSettings, engine::Behaviour)
public:
    engine::Ref<engine::Dropdown> languageDropdown;
    engine::Ref<engine::Toggle> captionsToggle;

    void onFirstFrame() override;
    void onDestroy() override;
    void SetLanguage(int option);
    void SetCaptions(bool on);

private:
    engine::Ref<engine::Dropdown> hookedDropdown_;
    engine::Ref<engine::Toggle> hookedToggle_;
    int dropdownHook_ = 0, toggleHook_ = 0;
};

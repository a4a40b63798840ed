/*
 * Connects the two settings widgets to the string table and the caption system. The first frame
 * copies the current state into the widgets and then listens to them, so showing the state is not
 * taken for a choice by the player.
 */
#include "game/shell/LanguageSettings.h"

#include "engine/core/Log.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Toggle.h"

using namespace engine;

NL_REGISTER(LanguageSettings) {
    c.field("languageDropdown", &LanguageSettings::languageDropdown)
        .field("captionsToggle", &LanguageSettings::captionsToggle)
        .op("SetLanguage", &LanguageSettings::SetLanguage)
        .op("SetCaptions", &LanguageSettings::SetCaptions);
}

namespace {
// The index is the dropdown option, so the order must agree with the 1 and 0 in onFirstFrame.
constexpr const char* kLanguages[] = {"en", "zh"};
}

void LanguageSettings::onFirstFrame() {
    if (Dropdown* d = languageDropdown.get()) {
        d->setValueWithoutNotify(strings::language() == "zh" ? 1 : 0);
        // Remembers the widget that got the listener, so onDestroy removes it from that one even
        // if languageDropdown has changed since.
        hookedDropdown_ = d;
        dropdownHook_ = d->onValueChanged.addListener([this](int v) { SetLanguage(v); });
    }
    if (Toggle* t = captionsToggle.get()) {
        t->setIsOnWithoutNotify(CaptionSystem::enabled());
        hookedToggle_ = t;
        toggleHook_ = t->onValueChanged.addListener([this](bool on) { SetCaptions(on); });
    }
}

void LanguageSettings::onDestroy() {
    if (hookedDropdown_) hookedDropdown_->onValueChanged.removeListener(dropdownHook_);
    if (hookedToggle_) hookedToggle_->onValueChanged.removeListener(toggleHook_);
}

void LanguageSettings::SetLanguage(int option) {
    // An option outside 0..1 is logged and the language stays as it was.
    if (option < 0 || option >= static_cast<int>(std::size(kLanguages))) {
        log::warning("LanguageSettings on " + sceneObject().path() + ": no language option " + std::to_string(option));
        return;
    }
    strings::setLanguage(kLanguages[option]);
}

void LanguageSettings::SetCaptions(bool on) { CaptionSystem::setEnabled(on); }

#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The main menu's buttons. Every button changes the title art at once and acts after a
// deliberate delay; buttons are never locked, so a second press runs a second routine.
class MenuController : public engine::Behaviour {
    NL_CLASS(MenuController, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Settings;
    engine::Ref<engine::SceneObject> Controls;
    engine::Ref<engine::SceneObject> Menu;
    engine::Ref<engine::SceneObject> TITLE;
    // The external links' addresses (http or https); empty: the one in assets/links.json
    // ("videos", "news", "store", "gallery"), which is where the shipped menu keeps them.
    std::string youtubeUrl;
    std::string twitterUrl;
    std::string steamUrl;
    std::string instagramUrl;

    void NewGameButton();
    void SettingsButton();
    void ControlsButton();
    void QuitGameButton();
    void BackButton();

    void OnClickYinsi();
    void OnClickKefu();
    void OnClickmore();
    void OnClickAdd();

    void Youtube();
    void Twitter();
    void Steam();
    void Instagram();

    // Wipes the store and puts every open settings widget and ending indicator back to
    // what a fresh start shows.
    void DeleteAllPreferenceData();
    // Commits the store at once (the endings' clear button: a clear must survive a crash).
    void SavePreferenceData();

private:
    engine::Routine NewGame(float delay);
    engine::Routine OpenSettings(float delay);
    engine::Routine OpenControls(float delay);
    engine::Routine Quit(float delay);
    engine::Routine Back(float delay);
    void openLink(const std::string& url, const char* link);
};

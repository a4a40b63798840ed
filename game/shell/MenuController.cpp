/*
 * Drives the main menu through short coroutines: each public button method starts one, which
 * switches the title art, waits, and then swaps panels, loads a scene or quits. The panel
 * references go through shell::setActive, whose false result ends a routine before its later
 * steps. Link buttons resolve an address and hand it to the platform. The preference operations
 * work on the shared store, and the wipe also makes live settings components reload from it.
 */
#include "game/shell/MenuController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "game/sdk/GameEntry.h"
#include "game/shell/Brightness.h"
#include "game/shell/ExternalLinks.h"
#include "game/shell/FOVscript.h"
#include "game/shell/GameSettingsManager.h"
#include "game/shell/MusicManager.h"
#include "game/shell/SliderController.h"
#include "game/shell/VolumeController.h"
#include "game/story/EndingsContoller.h"
#include "game/shell/SceneRefs.h"

using namespace engine;

NL_REGISTER(MenuController) {
    c.field("Settings", &MenuController::Settings)
        .field("Controls", &MenuController::Controls)
        .field("Menu", &MenuController::Menu)
        .field("TITLE", &MenuController::TITLE)
        .field("youtubeUrl", &MenuController::youtubeUrl)
        .field("twitterUrl", &MenuController::twitterUrl)
        .field("steamUrl", &MenuController::steamUrl)
        .field("instagramUrl", &MenuController::instagramUrl)
        .op("NewGameButton", &MenuController::NewGameButton)
        .op("SettingsButton", &MenuController::SettingsButton)
        .op("ControlsButton", &MenuController::ControlsButton)
        .op("QuitGameButton", &MenuController::QuitGameButton)
        .op("BackButton", &MenuController::BackButton)
        .op("OnClickYinsi", &MenuController::OnClickYinsi)
        .op("OnClickKefu", &MenuController::OnClickKefu)
        .op("OnClickmore", &MenuController::OnClickmore)
        .op("OnClickAdd", &MenuController::OnClickAdd)
        .op("Youtube", &MenuController::Youtube)
        .op("Twitter", &MenuController::Twitter)
        .op("Steam", &MenuController::Steam)
        .op("Instagram", &MenuController::Instagram)
        .op("DeleteAllPreferenceData", &MenuController::DeleteAllPreferenceData)
        .op("SavePreferenceData", &MenuController::SavePreferenceData);
}

// The argument is the wait in seconds before the action: 3 for leaving the title, 1 for coming
// back to it.
void MenuController::NewGameButton() { startRoutine(NewGame(3.f)); }
void MenuController::SettingsButton() { startRoutine(OpenSettings(3.f)); }
void MenuController::ControlsButton() { startRoutine(OpenControls(3.f)); }
void MenuController::QuitGameButton() { startRoutine(Quit(3.f)); }
void MenuController::BackButton() { startRoutine(Back(1.f)); }

Routine MenuController::NewGame(float delay) {
    if (!shell::setActive(TITLE, false, *this, "TITLE")) co_return;
    co_await seconds(delay);
    world().loadScene("Intro");
}

Routine MenuController::OpenSettings(float delay) {
    if (!shell::setActive(TITLE, false, *this, "TITLE")) co_return;
    co_await seconds(delay);
    // The new panel opens before Menu closes, so if Settings cannot be shown the player still has
    // the menu. OpenControls keeps the same order.
    if (!shell::setActive(Settings, true, *this, "Settings")) co_return;
    shell::setActive(Menu, false, *this, "Menu");
}

Routine MenuController::OpenControls(float delay) {
    if (!shell::setActive(TITLE, false, *this, "TITLE")) co_return;
    co_await seconds(delay);
    if (!shell::setActive(Controls, true, *this, "Controls")) co_return;
    shell::setActive(Menu, false, *this, "Menu");
}

Routine MenuController::Quit(float delay) {
    if (!shell::setActive(TITLE, false, *this, "TITLE")) co_return;
    co_await seconds(delay);
    Application::quit();
}

// One routine serves both panels: it hides Settings and Controls without asking which of them was
// open.
Routine MenuController::Back(float delay) {
    if (!shell::setActive(TITLE, true, *this, "TITLE")) co_return;
    co_await seconds(delay);
    if (!shell::setActive(Settings, false, *this, "Settings")) co_return;
    if (!shell::setActive(Menu, true, *this, "Menu")) co_return;
    shell::setActive(Controls, false, *this, "Controls");
}

void MenuController::OnClickYinsi() { GameEntry::Ad->PrivacyPolicy(); }
void MenuController::OnClickKefu() { GameEntry::Ad->ContactCustomerService(); }
void MenuController::OnClickmore() { GameEntry::Ad->MoreWonderful(); }
void MenuController::OnClickAdd() {}

void MenuController::openLink(const std::string& url, const char* link) {
    // The scene may name an address of its own; the shipped menu takes them from links.json.
    const std::string address = url.empty() ? ExternalLinks::url(link) : url;
    // Reached when neither the scene field nor ExternalLinks gives an address; the click then only
    // leaves a warning naming the link.
    if (address.empty()) {
        log::warning(std::string("MenuController: no address for the \"") + link + "\" link (assets/links.json)");
        return;
    }
    Application::openUrl(address);
}

void MenuController::Youtube() { openLink(youtubeUrl, "videos"); }
void MenuController::Twitter() { openLink(twitterUrl, "news"); }
void MenuController::Steam() { openLink(steamUrl, "store"); }
void MenuController::Instagram() { openLink(instagramUrl, "gallery"); }

void MenuController::DeleteAllPreferenceData() {
    // The wipe has to come first, because the reloads below read the store and would otherwise
    // bring the old values back.
    prefs().deleteAll();
    // The open panels show what a fresh start would, so the next save cannot write the
    // deleted values back.
    World& w = world();
    for (auto* m : w.findObjectsOfType<GameSettingsManager>(true)) m->LoadSettings();
    for (auto* v : w.findObjectsOfType<VolumeController>(true)) v->onFirstFrame();
    for (auto* m : w.findObjectsOfType<MusicManager>(true)) m->load();
    for (auto* b : w.findObjectsOfType<Brightness>(true)) b->restoreSceneValue();
    for (auto* f : w.findObjectsOfType<FOVscript>(true)) f->load();
    // This slider is set by hand to 7. The quiet setter skips the listeners, so the handler is
    // called directly, once, with the value the slider really holds.
    for (auto* s : w.findObjectsOfType<SliderController>(true)) {
        if (!s->sensitivitySlider) continue;
        s->sensitivitySlider->setValueWithoutNotify(7);
        s->OnSliderValueChanged(s->sensitivitySlider->value);
    }
    for (auto* e : w.findObjectsOfType<EndingsContoller>(true)) e->ClearEndings();
    // Saving comes last because reloading can write to the store: MusicManager::load, for one,
    // puts its slider's value back under its key. The file then holds the wiped store together
    // with those fresh values.
    prefs().save();
    log::info("All preference data deleted.");
}

void MenuController::SavePreferenceData() {
    // A failed save is only logged; the button gives the player no sign of it.
    if (!prefs().save()) log::warning("MenuController: the preference store could not be saved");
}

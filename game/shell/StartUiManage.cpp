/*
 * Picks between the consent form and the splash each time the object is enabled, going by the
 * stored "Agree" flag. A stored flag or a press on the agree button leads to the same end: splash
 * shown, then EnterGame 3 s later, which loads scene 2. The policy text is set from the current
 * language on enable and again after each language switch.
 */
#include "game/shell/StartUiManage.h"

#include "engine/core/World.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/sdk/GameEntry.h"
#include "game/shell/ConstantData.h"
#include "game/shell/SceneRefs.h"

using namespace engine;

NL_REGISTER(StartUiManage) {
    c.field("AgreeForm", &StartUiManage::AgreeForm)
        .field("SplashForm", &StartUiManage::SplashForm)
        .field("AgreeContent", &StartUiManage::AgreeContent)
        .op("OnClickAgree", &StartUiManage::OnClickAgree)
        .op("OnClickRefuse", &StartUiManage::OnClickRefuse)
        .op("EnterGame", &StartUiManage::EnterGame)
        .op("OnClickLanguage", &StartUiManage::OnClickLanguage);
}

void StartUiManage::onEnable() {
    // 1. the policy in the game's language: the publisher's Chinese text, or its translation
    if (AgreeContent) showPolicy();
    else shell::missingReference(*this, "AgreeContent");
    // 2. Agreed before on this device: splash only.
    if (GameEntry::Setting->GetBool("Agree", false)) {
        // The results are ignored on purpose of flow: an unset form is logged, and the game is
        // still entered.
        shell::setActive(AgreeForm, false, *this, "AgreeForm");
        shell::setActive(SplashForm, true, *this, "SplashForm");
        // Scheduled by name, so this string has to match the op registered above.
        invoke("EnterGame", 3);
        return;
    }
    // 3. Wait for the player's answer.
    shell::setActive(AgreeForm, true, *this, "AgreeForm");
    shell::setActive(SplashForm, false, *this, "SplashForm");
}

void StartUiManage::OnClickAgree() {
    // 4.
    shell::setActive(AgreeForm, false, *this, "AgreeForm");
    shell::setActive(SplashForm, true, *this, "SplashForm");
    // onEnable reads this flag back and then skips the form.
    GameEntry::Setting->SetBool("Agree", true);
    invoke("EnterGame", 3);
}

void StartUiManage::OnClickRefuse() {}

// 5.
void StartUiManage::EnterGame() { world().loadScene(2); }

// Callers check AgreeContent first; it is used here without a test.
void StartUiManage::showPolicy() {
    AgreeContent->setText(strings::language() == "zh" ? ConstantData::AgreeString : ConstantData::AgreeStringEnglish);
}

void StartUiManage::OnClickLanguage() {
    // Any language other than "zh" switches to "zh", and "zh" switches to "en".
    strings::setLanguage(strings::language() == "zh" ? "en" : "zh");
    if (AgreeContent) showPolicy();
}

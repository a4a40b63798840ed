#pragma once
// The kit's heads-up display: health and shield, the flash on damage and healing, the
// interaction prompt with its hold progress, dash charges, the weapon panel, kill feed,
// hit markers, coins and experience, and the attachment menu while a weapon is inspected.
// Everything reaches it through the UIEvents hub while it is enabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/math/Color.h"

namespace engine {
class Slider;
class Text;
class Image;
class CanvasGroup;
class Template;
}  // namespace engine

namespace holvane {

class InteractManager;
class Crosshair;
class WeaponController;
class Weapon_SO;
class Attachment;

class UIController : public engine::Behaviour {
    NL_CLASS(UIController, engine::Behaviour)
public:
    static inline engine::Ref<UIController> instance;
    static inline std::function<void()> addXP;

    // Links
    engine::Ref<InteractManager> intManager;
    engine::Ref<Crosshair> crosshair;
    // Health
    bool barHealthDisplay = true, numericHealthDisplay = false;
    engine::Delegate<float, float> healthDisplayMethod;
    engine::Ref<engine::Slider> healthSlider, shieldSlider;
    engine::Ref<engine::Text> healthTextDisplay, shieldTextDisplay;
    engine::Ref<engine::Image> healthStatesEffect;
    // Flash colours
    engine::Color damageColor{0.8f, 0.05f, 0.05f, 0.35f}, healColor{0.2f, 0.8f, 0.4f, 0.25f};
    engine::Color coinCollectColor{0.95f, 0.8f, 0.2f, 0.25f}, xpCollectColor{0.3f, 0.6f, 1.f, 0.25f};
    float fadeOutTime = 1.f;
    // Kill feed
    engine::Ref<engine::SceneObject> killfeedContainer;
    std::shared_ptr<engine::Template> killfeedObject;
    // Interaction
    engine::Ref<engine::SceneObject> interactUI;
    engine::Ref<engine::Image> interactUIProgressDisplay;
    engine::Ref<engine::SceneObject> forbiddenInteractionUI;
    engine::Ref<engine::Text> interactText;
    // Attachment menu
    engine::Ref<engine::CanvasGroup> inspectionUI;
    engine::Ref<engine::Text> weaponDisplayText_AttachmentsUI;
    std::shared_ptr<engine::Template> attachmentDisplay_UIElement;
    engine::Ref<engine::SceneObject> barrels_AttachmentsGroup, scopes_AttachmentsGroup, stocks_AttachmentsGroup,
        grips_AttachmentsGroup, magazines_AttachmentsGroup, flashlights_AttachmentsGroup, lasers_AttachmentsGroup;
    engine::Color usingAttachmentColor{1, 1, 1, 1}, notUsingAttachmentColor{0.5f, 0.5f, 0.5f, 1};
    // While the menu is open the HUD draws, and takes pointers, above this canvas order (the
    // touch controls' slide pad covers the half of the screen where the weapon is); 0 keeps
    // the canvas's own order.
    int inspectionSortingOrder = 0;
    // Dashes
    engine::Ref<engine::Transform> dashUIContainer;
    std::shared_ptr<engine::Template> dashUIElement;
    std::vector<engine::Ref<engine::SceneObject>> dashElements;
    // Weapon panel
    engine::Ref<engine::Text> bulletsUI, magazineUI, reloadUI, lowAmmoUI;
    engine::Ref<engine::Image> currentWeaponDisplay;
    engine::Ref<engine::Image> overheatUI;
    engine::Ref<engine::CanvasGroup> inventoryContainer;
    // Coins and experience
    engine::Ref<engine::Text> coinsText, currentLevel, nextLevel;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    void UpdateHealthUI(float health, float shield, bool damaged);
    void HealthSetUp(float health, float shield, float maxHealth, float maxShield);
    void BarHealthDisplayMethod(float health, float shield);
    void NumericHealthDisplayMethod(float health, float shield);
    void UpdateCoinsPanel();
    void UpdateXPPanel();
    void AllowedInteraction(const std::string& displayText);
    void ForbiddenInteraction();
    void DisableInteractionUI();
    void InteractioProgressUpdate(float value);
    void FinishInteraction();
    void AddKillfeed(const std::string& name);
    void Hitmarker();
    void GenerateInspectionUI(WeaponController* wcon);
    void CleanAttachmentGroup(engine::SceneObject* attachmentsGroup);
    void GenerateAttachmentGroup(bool displayCurrentAttachments, const std::vector<Attachment*>& attachments,
                                 engine::SceneObject* attachmentsGroup, Attachment* atc, Attachment* defaultAttachment);
    void DrawDashUI(int amountOfDashes);
    void RegainDash();
    void DashUsed(int currentDashes);
    void DetectReloadMethod(bool enable, bool useOverheat);
    void UpdateHeatRatio(float heatRatio);
    void UpdateBullets(int bullets, int mag, bool activeReloadUI, bool activeLowAmmoUI);
    void DisableWeaponUI();
    void SetWeaponDisplay(const Weapon_SO* weapon);
    void EnableDisplay();
    void UpdateXP();
    void UpdateCoins(int amount);
    void ChangeScene(int scene);

private:
    void reportMissing();
    void spawnDash();
    void menuOpened(bool open);
    bool reported_ = false;
    bool menuOpen_ = false;
    bool recapture_ = false;  // the mouse was looking when the menu opened
    int ownSortingOrder_ = 0;
};

}  // namespace holvane

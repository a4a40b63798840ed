#pragma once
// The crosshair, drawn each interface pass: four arms and a centre dot whose gap opens
// with movement and with each shot, and relaxes back.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Rigidbody;
}

namespace holvane {

class PlayerMovement;
class PlayerStats;
class WeaponController;
class InteractManager;

class CrosshairShape : public engine::Behaviour {
    NL_CLASS(CrosshairShape, engine::Behaviour)
public:
    struct Parts {
        NL_RECORD(Parts)
        bool topPart = true, downPart = true, leftPart = true, rightPart = true, center = false;
    };
    Parts parts;
    std::string presetName;
};

class Crosshair : public engine::Behaviour {
    NL_CLASS(Crosshair, engine::Behaviour)
public:
    engine::Ref<PlayerMovement> player;
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<InteractManager> interactManager;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<CrosshairShape> crosshairShape;
    bool hideCrosshairOnPaused = true, hideCrosshairOnInspecting = true;
    float size = 10, width = 2, originalWidth = 2, enemySpottedWidth = 3;
    float defaultSpread = 10, walkSpread = 20, runSpread = 30, crouchSpread = 6, jumpSpread = 40;
    engine::Color color{0.5f, 0.5f, 0.5f, 1}, defaultColor{1, 1, 1, 0.9f}, enemySpottedColor{0.9f, 0.15f, 0.1f, 1};
    float resizeSpeed = 3;
    float spread = 10;

    void onCreate() override;
    void onFrame() override;
    void onDraw() override;

    void ResetCrosshair();
    void Resize(float newSize);
    void SpotEnemy(bool condition);
    // Whether the drawing pass would draw it now (tests, the HUD's own checks).
    bool visible() const;
};

}  // namespace holvane

#pragma once
#include "engine/core/Behaviour.h"

// Once the game proper is on screen, the SDK's loading panel and on-screen log go away.
class GameScene : public engine::Behaviour {
    NL_CLASS(GameScene, engine::Behaviour)
public:
    void onFirstFrame() override;
};

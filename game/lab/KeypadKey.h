#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

// One key of a keypad: sends its text ("7", "Clear", "Enter") to the keypad above it.
class KeypadKey : public engine::Behaviour {
    NL_CLASS(KeypadKey, engine::Behaviour)
public:
    std::string key;
    // A click for the press; none by default.
    engine::Ref<engine::AudioSource> pressSound;

    void SendKey();
};

#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "game/lab/LabPointer.h"

// One key of a keypad: sends its text ("7", "Clear", "Enter") to the keypad above it.
class KeypadKey : public engine::Behaviour {
    NL_CLASS(KeypadKey, engine::Behaviour)
public:
    std::string key;
    // A click for the press; none by default.
    engine::Ref<engine::AudioSource> pressSound;

    void SendKey();
    // A press of the pointer on the key (PlayerAim's).
    void Pressed();
    // The kit prompt's use (E, USE, or the left button held on the key): the key, unless
    // the click that pressed it is still held.
    void Use();

private:
    lab::ClickLatch latch_;
};

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/lab/LabDisplay.h"

// Shows a keypad's verdict on its display: green for a right code, red for a wrong one,
// for `holdSeconds`, then the display's own colours again. Bound beside the sounds to the
// keypad's OnCorrectPassword and OnWrongPassword.
class KeypadSignal : public engine::Behaviour {
    NL_CLASS(KeypadSignal, engine::Behaviour)
public:
    engine::Ref<engine::Text> line;      // the display line's text
    engine::Ref<LabDisplay> screen;      // the screen it is painted on
    engine::Color rightText{0.7f, 1, 0.75f, 1}, rightBackground{0.05f, 0.42f, 0.12f, 1};
    engine::Color wrongText{1, 0.8f, 0.75f, 1}, wrongBackground{0.5f, 0.04f, 0.03f, 1};
    float holdSeconds = 1.5f;

    void onFirstFrame() override;
    void Right();
    void Wrong();
    // Which verdict shows now: 1 right, -1 wrong, 0 none.
    int showing() const { return showing_; }

private:
    void show(int verdict, engine::Color text, engine::Color background);
    engine::Routine Restore(int shown);
    engine::Color text_, background_;
    bool remembered_ = false;
    int showing_ = 0, shown_ = 0;
};

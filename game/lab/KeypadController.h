#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

// A code-entry keypad: keys type onto the display line, "Enter" submits it against the
// code now expected and copies it to up to five mirror screens. A solved step moves on to
// the next code through WaitAndClearTwo (bound in the scene to OnCorrectPassword).
class KeypadController : public engine::Behaviour {
    NL_CLASS(KeypadController, engine::Behaviour)
public:
    // Strings, not numbers: leading zeros count.
    std::vector<std::string> passwords{"4071", "2958", "0634", "7712", "1389", "5246",
                                       "8820", "3165", "6497", "0903", "9531", "2076"};
    int currentPasswordIndex = 0;
    int passwordLimit = 4;  // characters on the display line
    engine::Ref<engine::Text> passwordText;
    engine::Ref<engine::Text> PasteInText, PasteInTextHolderOne, PasteInTextHolderTwo, PasteInTextHolderThree,
        PasteInTextHolderFour;
    engine::Event OnCorrectPassword, OnWrongPassword;

    void onFirstFrame() override;

    void PasswordEntry(std::string number);
    void Clear();
    void Enter();
    void WaitAndClearTwo();
    void ClearTextTwo();
    void NextPassword();

    const std::string& displayLine() const { return line_; }

private:
    void setLine(std::string line);
    engine::Routine ClearAfterSubmit();
    engine::Routine ClearAndAdvance();
    std::string line_;
};

/*
 * Collects typed characters into one line, checks it against the entry of `passwords` at the
 * current index and fires one of two events. Changes to the line go through setLine, so the stored
 * text and its label stay equal. Enter never moves the index itself: that happens in NextPassword,
 * which WaitAndClearTwo reaches after its delay.
 */
#include "game/lab/KeypadController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"

using namespace engine;

NL_REGISTER(KeypadController) {
    c.field("passwords", &KeypadController::passwords)
        .field("currentPasswordIndex", &KeypadController::currentPasswordIndex)
        .field("passwordLimit", &KeypadController::passwordLimit)
        .field("passwordText", &KeypadController::passwordText)
        .field("PasteInText", &KeypadController::PasteInText)
        .field("PasteInTextHolderOne", &KeypadController::PasteInTextHolderOne)
        .field("PasteInTextHolderTwo", &KeypadController::PasteInTextHolderTwo)
        .field("PasteInTextHolderThree", &KeypadController::PasteInTextHolderThree)
        .field("PasteInTextHolderFour", &KeypadController::PasteInTextHolderFour)
        .field("OnCorrectPassword", &KeypadController::OnCorrectPassword)
        .field("OnWrongPassword", &KeypadController::OnWrongPassword)
        .op("PasswordEntry", &KeypadController::PasswordEntry)
        .op("Clear", &KeypadController::Clear)
        .op("Enter", &KeypadController::Enter)
        .op("WaitAndClearTwo", &KeypadController::WaitAndClearTwo)
        .op("ClearTextTwo", &KeypadController::ClearTextTwo)
        .op("NextPassword", &KeypadController::NextPassword);
}

namespace {
// Unset labels are skipped, so a keypad may have fewer than five mirrors or no display label.
void put(const Ref<Text>& label, const std::string& s) {
    if (label) label->setText(s);
}
}  // namespace

void KeypadController::setLine(std::string line) {
    line_ = std::move(line);
    put(passwordText, line_);
}

void KeypadController::onFirstFrame() { setLine(""); }

void KeypadController::PasswordEntry(std::string number) {
    if (number == "Clear") {
        Clear();
    } else if (number == "Enter") {
        Enter();
    } else if (static_cast<int>(decodeUtf8(line_).size()) < passwordLimit) {
        // The length is tested before the append and in characters, not bytes. With a limit of 4,
        // a line of three takes one more key and a line of four ignores it. The test expects a key
        // to add a single character.
        setLine(line_ + number);
    }
}

void KeypadController::Clear() { setLine(""); }

void KeypadController::Enter() {
    // 1. the mirrors show what was submitted
    for (auto* m : {&PasteInText, &PasteInTextHolderOne, &PasteInTextHolderTwo, &PasteInTextHolderThree,
                    &PasteInTextHolderFour})
        put(*m, line_);
    // 2. compare with the code now expected (a list without that code accepts nothing)
    bool inRange = currentPasswordIndex >= 0 && currentPasswordIndex < static_cast<int>(passwords.size());
    // An empty list has no valid index, so it logs this and goes on to the wrong-code event.
    if (!inRange)
        log::error("KeypadController on " + sceneObject().path() + ": no code at index " +
                   std::to_string(currentPasswordIndex) + " of " + std::to_string(passwords.size()) + ".");
    // The range test comes first so that the index is not used when it is invalid. The verdict is
    // kept in a local before the events run, so a listener that changes the line or the index
    // cannot alter it.
    bool right = inRange && line_ == passwords[currentPasswordIndex];
    // 3. the display line empties 0.75 s later; the mirrors keep the code
    startRoutine(ClearAfterSubmit());
    // 4. the scene reacts
    if (right) OnCorrectPassword.invoke();
    else OnWrongPassword.invoke();
}

Routine KeypadController::ClearAfterSubmit() {
    co_await seconds(0.75f);
    // Until this runs, a line already at the limit takes no further character.
    setLine("");
}

void KeypadController::WaitAndClearTwo() { startRoutine(ClearAndAdvance()); }

// The mirrors keep the solved code during the 3 s, and the index moves only after them, so the old
// code is still the expected one while its text can be read.
Routine KeypadController::ClearAndAdvance() {
    // 1. the display line empties at once
    setLine("");
    // 2. wait 3 s
    co_await seconds(3.f);
    // 3. everything empties, and the next code is expected
    ClearTextTwo();
    NextPassword();
}

// Clear empties the display line alone; this one also blanks the mirrors that Enter filled.
void KeypadController::ClearTextTwo() {
    setLine("");
    for (auto* m : {&PasteInText, &PasteInTextHolderOne, &PasteInTextHolderTwo, &PasteInTextHolderThree,
                    &PasteInTextHolderFour})
        put(*m, "");
}

void KeypadController::NextPassword() {
    if (passwords.empty()) return;
    // Wraps to the start after the last code: with the twelve default entries, index 11 becomes 12
    // % 12 = 0. The check above keeps the divisor from being 0.
    currentPasswordIndex = (currentPasswordIndex + 1) % static_cast<int>(passwords.size());
}

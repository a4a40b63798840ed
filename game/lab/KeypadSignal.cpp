/*
 * Recolours a keypad's text and screen for a verdict and puts the first colours back after a
 * delay. Right and Wrong share show, which numbers each verdict and starts a Restore carrying that
 * number; only the newest Restore takes effect.
 */
#include "game/lab/KeypadSignal.h"

using namespace engine;

NL_REGISTER(KeypadSignal) {
    c.field("line", &KeypadSignal::line)
        .field("screen", &KeypadSignal::screen)
        .field("rightText", &KeypadSignal::rightText)
        .field("rightBackground", &KeypadSignal::rightBackground)
        .field("wrongText", &KeypadSignal::wrongText)
        .field("wrongBackground", &KeypadSignal::wrongBackground)
        .field("holdSeconds", &KeypadSignal::holdSeconds)
        .op("Right", &KeypadSignal::Right)
        .op("Wrong", &KeypadSignal::Wrong);
}

void KeypadSignal::onFirstFrame() {
    // Remembers the colours once, so a verdict's colours are not later taken for the display's
    // own.
    if (remembered_) return;
    if (line) text_ = line->color;
    if (screen) background_ = screen->background;
    remembered_ = true;
}

void KeypadSignal::Right() { show(1, rightText, rightBackground); }
void KeypadSignal::Wrong() { show(-1, wrongText, wrongBackground); }

void KeypadSignal::show(int verdict, Color text, Color background) {
    onFirstFrame();
    showing_ = verdict;
    if (line) line->color = text;
    if (screen) {
        screen->background = background;
        // LabDisplay watches its label but not its background, so a changed background needs an
        // explicit repaint.
        screen->repaint();
    }
    // A later verdict outlasts the restore of an earlier one.
    startRoutine(Restore(++shown_));
}

Routine KeypadSignal::Restore(int shown) {
    co_await seconds(holdSeconds);
    // With a hold of 1.5 s, verdicts at 0 s and 1 s wake at 1.5 s and 2.5 s. The first finds 1
    // against 2 and leaves; the second restores.
    if (shown != shown_) co_return;
    showing_ = 0;
    if (line) line->color = text_;
    if (screen) {
        screen->background = background_;
        screen->repaint();
    }
}

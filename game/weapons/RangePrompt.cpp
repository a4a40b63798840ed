/*
 * Keeps a label and a progress bar in step with the interaction events. Handlers are added on
 * enable with this object as their owner and removed by that owner on disable; they hold a plain
 * pointer to it, so they must not outlive it.
 */
#include "game/weapons/RangePrompt.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/interaction/UIEvents.h"

using namespace engine;

namespace holvane {

NL_REGISTER(RangePrompt) { c.field("label", &RangePrompt::label).field("progress", &RangePrompt::progress); }

void RangePrompt::onEnable() {
    // The later handlers take a copy of this lambda, since the local one is gone when onEnable
    // returns.
    auto show = [this](bool on) {
        if (label) label->sceneObject().setActive(on);
    };
    show(false);
    UIEvents::allowedInteraction.add(
        [this, show](const std::string& text) {
            // The words are set before the label is shown, so the previous prompt is not seen.
            if (label) label->text = strings::format("hud.prompt", {{"key", "E"}, {"name", strings::display(text)}});
            show(true);
        },
        this);
    UIEvents::disableInteractionUI.add([show] { show(false); }, this);
    UIEvents::onInteractionProgressChanged.add(
        [this](float f) {
            if (progress) progress->setFillAmount(f);
        },
        this);
    UIEvents::onFinishInteractionProgress.add(
        [this] {
            // Emptied here so that the next held interaction does not start from a full bar.
            if (progress) progress->setFillAmount(0);
        },
        this);
}

void RangePrompt::onDisable() {
    UIEvents::allowedInteraction.removeOwner(this);
    UIEvents::disableInteractionUI.removeOwner(this);
    UIEvents::onInteractionProgressChanged.removeOwner(this);
    UIEvents::onFinishInteractionProgress.removeOwner(this);
}

}  // namespace holvane

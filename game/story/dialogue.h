#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

// Story text typed out character by character on a panel that removes itself after
// `Timer` seconds. Moving on is left to whatever the scene binds to NextLine().
class dialogue : public engine::Behaviour {
    NL_CLASS(dialogue, engine::Behaviour)
public:
    engine::Ref<engine::Text> textComponent;
    std::vector<std::string> lines;
    int index = 0;
    float textSpeed = 0;  // seconds after each character
    float Timer = 0;      // seconds the panel lives, from the first frame
    engine::Ref<engine::SceneObject> Panel;

    void onFirstFrame() override;
    void StartDialogue();
    void NextLine();
    engine::Routine TypeLine();
    engine::Routine ExitDialogue();

private:
    engine::RectTransform* panelBox() const;
};

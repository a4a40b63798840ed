/*
 * Changes the caller's two counts in place and prints them to the labels; it keeps no state of its
 * own.
 */
#include "game/weapons/StoryWeaponAmmo.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Text.h"

namespace holvane::story_ammo {

void reload(int& spare, int& loaded, int capacity) {
    // With 10 spare and 4 of 6 loaded, 2 move, leaving 8 and 6. The outer max stops an overfull
    // gun from giving rounds back.
    int moved = std::max(0, std::min(spare, capacity - loaded));
    spare -= moved;
    loaded += moved;
}

void show(engine::Text* loadedText, engine::Text* spareText, int loaded, int spare) {
    if (!loadedText || !spareText) return;
    char buf[24];
    std::snprintf(buf, sizeof buf, " %02d", loaded);
    loadedText->setText(buf);
    std::snprintf(buf, sizeof buf, " %02d", spare);
    spareText->setText(buf);
}

}  // namespace holvane::story_ammo

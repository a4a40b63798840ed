#pragma once
// The story guns' shared ammunition steps: a reload moves what fits from the spare
// magazine rounds into the gun, and the two labels show both counts.

namespace engine {
class Text;
}

namespace holvane::story_ammo {

// Moves as many spare rounds into the gun as it has room for.
void reload(int& spare, int& loaded, int capacity);
// " 07" style counts, as the gun labels show them; either label missing shows nothing.
void show(engine::Text* loadedText, engine::Text* spareText, int loaded, int spare);

}  // namespace holvane::story_ammo

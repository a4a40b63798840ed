// Temporary: lets the runner link before the input layer's key table exists.
#include "engine/input/InputEvent.h"

namespace engine {
__attribute__((weak)) Key keyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name == "escape") return Key::Escape;
    if (name == "space") return Key::Space;
    if (name == "return") return Key::Return;
    return Key::None;
}
__attribute__((weak)) std::string_view keyName(Key) { return "?"; }
}  // namespace engine

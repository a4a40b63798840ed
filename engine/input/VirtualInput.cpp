/*
 * Holds named buttons and axes in one shared state that the setters write and the getters search
 * by name. A button keeps its held flag and the frames of its latest press and release. setButton
 * stamps those frames through stampFrame, and the down and up queries compare them with
 * currentFrame, so no pass has to clear flags between frames.
 */
#include "engine/input/VirtualInput.h"

#include <map>
#include <string>

#include "engine/input/Input.h"

namespace engine {

namespace {
struct Button {
    bool held = false;
    // All bits set stands for "not yet", so a new entry does not read as just pressed or released.
    std::uint64_t downFrame = ~0ull, upFrame = ~0ull;
};
struct State {
    // The transparent comparator lets find take a string_view without building a std::string for
    // each query.
    std::map<std::string, Button, std::less<>> buttons;
    std::map<std::string, float, std::less<>> axes;
    bool uiCompatibility = true;
};
State& state() {
    static State s;
    return s;
}
std::uint64_t stampFrame() {
    auto* s = InputSystem::current();
    if (!s && World::currentOrNull()) s = &InputSystem::of(World::current());
    return s ? s->frameForNow() : 0;
}
std::uint64_t currentFrame() {
    auto* s = InputSystem::current();
    return s ? s->frame() : 0;
}
}  // namespace

void VirtualInput::setButton(std::string_view name, bool held) {
    auto it = state().buttons.find(name);
    if (it == state().buttons.end()) it = state().buttons.emplace(std::string(name), Button{}).first;
    Button& b = it->second;
    // A repeat of the same value keeps the old stamp, so holding a button over frames 10, 11 and
    // 12 reports one press, not three.
    if (b.held == held) return;
    b.held = held;
    (held ? b.downFrame : b.upFrame) = stampFrame();
}

bool VirtualInput::getButton(std::string_view name) {
    auto it = state().buttons.find(name);
    return it != state().buttons.end() && it->second.held;
}
bool VirtualInput::getButtonDown(std::string_view name) {
    auto it = state().buttons.find(name);
    return it != state().buttons.end() && it->second.downFrame == currentFrame();
}
bool VirtualInput::getButtonUp(std::string_view name) {
    auto it = state().buttons.find(name);
    return it != state().buttons.end() && it->second.upFrame == currentFrame();
}

void VirtualInput::setAxis(std::string_view name, float value) {
    auto it = state().axes.find(name);
    if (it == state().axes.end()) state().axes.emplace(std::string(name), value);
    else it->second = value;
}
float VirtualInput::getAxis(std::string_view name) {
    auto it = state().axes.find(name);
    return it == state().axes.end() ? 0.f : it->second;
}

void VirtualInput::setUICompatibility(bool on) { state().uiCompatibility = on; }
bool VirtualInput::uiCompatibility() { return state().uiCompatibility; }

void VirtualInput::reset() {
    state().buttons.clear();
    state().axes.clear();
    state().uiCompatibility = true;
}

}  // namespace engine

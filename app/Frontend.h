#pragma once
// What stands between the world and the machine: a window, sound and input devices, or
// nothing at all for headless runs.
#include <memory>
#include <string>

#include "Options.h"

namespace engine {
class World;
}

class Frontend {
public:
    virtual ~Frontend() = default;
    // False when the player closed the window.
    virtual bool beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual bool screenshot(const std::string& file, std::string& error) = 0;

    static std::unique_ptr<Frontend> create(engine::World& world, const Options& opt, std::string& error);
};

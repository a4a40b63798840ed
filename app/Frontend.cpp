#include "Frontend.h"

#include "engine/core/World.h"

namespace {
class Headless final : public Frontend {
public:
    bool beginFrame() override { return true; }
    void endFrame() override {}
    bool screenshot(const std::string&, std::string& error) override {
        error = "--screenshot needs a display; run without --headless (SDL_VIDEODRIVER=offscreen needs no X server)";
        return false;
    }
};
}  // namespace

std::unique_ptr<Frontend> Frontend::create(engine::World&, const Options& opt, std::string& error) {
    (void)opt;
    (void)error;
    return std::make_unique<Headless>();
}

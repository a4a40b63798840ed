#include "Frontend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Display.h"
#include "engine/platform/PhoneProfile.h"
#include "engine/render/Renderer.h"

using namespace engine;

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

class Windowed final : public Frontend {
public:
    Windowed(World& w, std::unique_ptr<Display> d) : world_(w), display_(std::move(d)) {
        // The display is already open here, so the renderer is set up while its GL context exists.
        Renderer::of(world_);
        auto size = display_->size();
        // Feeds the starting size in as a resize event, so input code learns it by the same route
        // as later changes.
        InputEvent resized;
        resized.type = InputEvent::Type::WindowResized;
        resized.width = size.width;
        resized.height = size.height;
        InputSystem::of(world_).feed(resized);
        Display* display = display_.get();
        // The handler holds a raw display pointer, and `this` is the owner key by which the
        // destructor removes it. Left registered, it would call a destroyed display.
        InputSystem::of(world_).pointerCaptureChanged.add([display](bool on) { display->setRelativeMouse(on); }, this);
    }
    bool beginFrame() override {
        InputSystem& input = InputSystem::of(world_);
        return display_->pumpEvents([&](const InputEvent& e) {
            // Quit marks the world as finished and is still passed on to the input system like
            // other events.
            if (e.type == InputEvent::Type::Quit) world_.quit();
            input.feed(e);
        });
    }
    ~Windowed() override {
        // The world must outlive this object, because teardown still reaches into it.
        if (auto* input = world_.system<InputSystem>()) input->pointerCaptureChanged.removeOwner(this);
        // The renderer's GL objects go before the context does.
        world_.removeSystem<Renderer>();
    }
    void endFrame() override { display_->present(); }
    bool screenshot(const std::string& file, std::string& error) override {
        return display_->saveScreenshot(file, error);
    }

private:
    World& world_;
    std::unique_ptr<Display> display_;
};
}  // namespace

std::unique_ptr<Frontend> Frontend::create(World& world, const Options& opt, std::string& error) {
    if (opt.phone) phone::enable(opt.width, opt.height);
    if (opt.headless) return std::make_unique<Headless>();
    DisplayOptions d = opt.phone ? phone::displayOptions(opt.width, opt.height) : DisplayOptions{};
    d.width = opt.width;
    d.height = opt.height;
    d.fullscreen = opt.fullscreen;
    d.keepSize = opt.sizeGiven;
    // A scripted or timed run with a fixed clock renders every frame it is given.
    if (opt.fixedDt) d.vsync = false;
    // A benchmark run measures what the machine can do: no vertical sync, no frame cap.
    if (opt.bench) {
        d.vsync = false;
        d.uncapped = true;
    }
    auto display = openDisplay(d, error);
    if (!display) return nullptr;
    AudioSystem::of(world);
    if (opt.phone) phone::configureInput(InputSystem::of(world));
    return std::make_unique<Windowed>(world, std::move(display));
}

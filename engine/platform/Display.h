#pragma once
// The window and its OpenGL context (SDL2): 3.3 core, or OpenGL ES 3.0 where that is all
// there is. Offscreen displays render through EGL with no window system (screenshots on
// machines without X). A frame loop reads:
//
//   auto display = openDisplay(opts, error);          // then Renderer::of(world)
//   while (display->pumpEvents(onEvent)) { world.step(dt); display->present(); }
//   display->saveScreenshot("out.png", error);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace engine {

struct InputEvent;
class Texture;

struct DisplayOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Ignore the game's frame-rate cap (benchmark runs).
    bool uncapped = false;
    std::string title = "Nightlab";
    // Draw without a window (SDL's offscreen driver over EGL).
    bool offscreen = false;
    // When no window can be opened (no X server), open an offscreen display instead.
    bool offscreenFallback = true;
    bool resizable = true;
    // A size asked for at start (the command line's --size) holds for the session: the
    // game's stored resolution does not resize the window.
    bool keepSize = false;
    // Ask for OpenGL ES 3.0 first (what phones have); desktop GL 3.3 is the fallback.
    bool gles = false;
    std::string icon = "textures/icon.png";  // under the assets folder; empty: none
    // A phone has no mouse: the left button and the pointer dragged with it arrive as
    // touch finger 0, every other mouse event is dropped (keys and pads still work).
    bool mouseAsTouch = false;
    // Screen edges the interface keeps clear of (a phone's camera cut-out), in pixels.
    SafeInsets safeInsets;
};

class Display {
public:
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The open display, if any (one at a time).
    static Display* current();

    // Hands every pending window-system event to `onEvent` as an engine event.
    // False once the player asked to close the window.
    // The app's lifecycle is acted on at once (Application::enterBackground and the like),
    // then reported as AppBackground, AppForeground and AppLowMemory events.
    bool pumpEvents(const std::function<void(const InputEvent&)>& onEvent);
    // Shows the frame; holds to Application::targetFrameRate() when vertical sync does not.
    void present();

    struct Size {
        int width = 0, height = 0;
    };
    Size size() const;  // drawable pixels
    // The last presented frame as a PNG (top row first).
    bool saveScreenshot(const std::string& path, std::string& error);
    // The last frame's pixels, RGBA8, top row first.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    void setTitle(const std::string& title);
    // Mouse look: the pointer is hidden and held in the window, motion still arrives as deltas.
    void setRelativeMouse(bool on);
    bool setIcon(const Texture& icon);

    bool offscreen() const;
    bool gles() const;             // an OpenGL ES context (shaders get "#version 300 es")
    bool keepsSize() const;        // the window ignores resolution changes (a size given at start)
    const std::string& glDescription() const;  // version and renderer, for the log
    bool hasContext() const;       // false after a lost context that nothing replaced

    // Tests: what a phone's resume does to a context lost in the background. The context is
    // destroyed, a new one (sharing nothing) is made current and SDL_RENDER_DEVICE_RESET is
    // posted; the display takes the new context when pumpEvents reads the event.
    bool replaceContextForTest(std::string& error);

    struct Impl;

private:
    friend std::unique_ptr<Display> openDisplay(const DisplayOptions&, std::string&);
    explicit Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Null with `error` set when no display (not even an offscreen one) can be opened.
std::unique_ptr<Display> openDisplay(const DisplayOptions& options, std::string& error);

namespace platform {
// The renderer hands over its finished frame (RGBA8, top row first) for screenshots, so they
// never depend on what a swap leaves in the window's buffers.
using FrameReader = std::function<bool(std::vector<std::uint8_t>& rgba, int& width, int& height)>;
void setFrameReader(FrameReader reader);
// True when the current GL context is OpenGL ES.
bool glIsEs();
// Goes up each time the GL context was lost and replaced: every GL name made before then
// means nothing (or something else) in the new one, so holders rebuild and delete nothing.
std::uint64_t glContextGeneration();
}  // namespace platform

}  // namespace engine

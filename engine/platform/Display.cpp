/*
 * Opens one SDL window, or an offscreen surface, with an OpenGL context and connects it to the
 * engine for as long as the Display lives. openDisplay lets tryOpen build the SDL objects inside
 * an Impl, wraps that in a Display, records it as the current one and installs hooks through which
 * resolution, vsync and mode requests reach the window. After that a frame loop alternates
 * pumpEvents, which turns SDL events into InputEvents, and present, which swaps and paces. Size
 * and fullscreen state live in the shared platform::screenState(), which openDisplay saves first
 * and the destructor puts back. A replaced GL context is noticed only while events are pumped, and
 * it raises a generation counter that holders of GL objects can compare.
 */
#include "engine/platform/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <cstring>
#endif

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker the GL driver stays loaded: it keeps allocations for the life of
// the process, and once SDL unloads it they read as leaks without a module to name.
void keepGlDriverLoaded() {
    // Walks the libraries loaded at this moment, so it finds the driver only after a context has
    // been created; tryOpen calls it right after making the context current.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD gets a handle only for a library that is already in memory, and
            // RTLD_NODELETE then marks that library as never to be unloaded. The handle is dropped
            // on purpose, since only the mark matters.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; any other value would end it at the first library.
            return 0;
        },
        nullptr);
}
#else
void keepGlDriverLoaded() {}
#endif

// Does not own the display: the caller of openDisplay holds the unique_ptr, and ~Display clears
// this pointer.
Display* g_current = nullptr;
// Belongs to no particular Display, so it stays set after one closes, until setFrameReader
// replaces it.
platform::FrameReader g_frameReader;
bool g_es = false;
std::uint64_t g_contextGeneration = 0;

// The range checks rely on both enums listing these keys in the same unbroken order:
// SDL_SCANCODE_C lies 2 past SDL_SCANCODE_A, so it becomes Key::A + 2. Inserting a value inside
// one of those runs of Key would shift the keys after it. SDL places 0 after 9, on the main row
// and on the keypad alike, so both zeros are handled in the switch. Unmapped scancodes give
// Key::None, which pumpEvents drops.
Key keyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_GRAVE: return Key::BackQuote;
        default: return Key::None;
    }
}

// Maps face buttons by position, so SDL's A is South whatever is printed on the pad. `out` is
// written only when the result is true; pumpEvents passes a field of its event directly and drops
// the event on false.
bool gamepadButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// Follows the same contract as gamepadButton: false leaves `out` untouched and the motion is
// ignored.
bool gamepadAxis(Uint8 a, GamepadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
        default: return false;
    }
}
}  // namespace

// Owns the SDL objects. It is declared in the public part of Display so that the file-local
// tryOpen can build one before any Display exists; a half-built Impl cleans up after itself when
// tryOpen gives up.
struct Display::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set from the video driver SDL really started, not from what was asked for.
    bool offscreen = false;
    bool uncapped = false;
    bool es = false;
    bool quit = false;
    bool mouseAsTouch = false;
    bool keepSize = false;
    // Whether the pretend finger 0 is down; used only with mouseAsTouch.
    bool mouseFingerDown = false;
    // The SDL subsystems that did start, so the destructor quits exactly those.
    Uint32 subsystems = 0;
    std::string description;
    platform::ScreenState before;  // what headless code saw, restored on close
    // Keyed by SDL's instance id; the value is the open controller and the pad number the engine
    // sees.
    std::unordered_map<SDL_JoystickID, std::pair<SDL_GameController*, int>> pads;
    // Only ever counts up, so a pad that is unplugged and plugged in again gets a new number:
    // first 0, then 1.
    int nextPad = 0;
    std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();

    // Runs from the inside out: controllers close while their subsystem is still up, and the
    // context goes before the window it was made for. The null checks let this run on an Impl
    // whose window or context was never made.
    ~Impl() {
        for (auto& [id, p] : pads) SDL_GameControllerClose(p.first);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (subsystems) SDL_QuitSubSystem(subsystems);
        SDL_Quit();
    }

    // Copies the window's real drawable size and fullscreen flag into the shared screen state.
    // Both sides are kept at 1 or more, so a drawable that reports 0 x 0 is stored as 1 x 1.
    void refreshSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        auto& s = platform::screenState();
        s.width = std::max(1, w);
        s.height = std::max(1, h);
        s.fullScreen = (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }

    // SDL has already made a new context current (a phone does this on resume when the old
    // one is gone); it becomes ours, so present and close use it.
    void adoptContext() {
        // The old handle is overwritten without being deleted, because SDL has already disposed of
        // that context. This may store null, after which hasContext() is false and readFrame
        // refuses to run.
        context = SDL_GL_GetCurrentContext();
        // Raised even when no context took over, since the old GL names are gone in that case too.
        ++g_contextGeneration;
        if (context)
            log::info("display: the GL context was lost and replaced; everything on the GPU is made again");
        else
            log::error("display: the GL context was lost and nothing replaced it; nothing can be drawn");
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    Vector2 toPixels(float x, float y) const {
        // With a window 800 wide and a drawable 1600 wide, x = 100 becomes 100 * 1600 / 800 = 200.
        // It is a pure scale with no offset, which is why pumpEvents can use it for movement
        // deltas as well as positions. The max() guards the division against a window size of
        // zero.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {x * dw / std::max(1, ww), y * dh / std::max(1, wh)};
    }
};

namespace {

// Installed as a screen hook by openDisplay. It acts on the window whose context is current on the
// calling thread, so on a thread without the context it returns and changes nothing. It writes the
// new size into the screen state itself, so callers see it without waiting for the resize event to
// be pumped.
void applyResolution(int w, int h, bool fs) {
    Display* d = Display::current();
    if (!d) return;
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    if (!win) return;
    // Leaves before the screen state is touched, so the reported size stays that of the window.
    // The static flag limits the message to once per process.
    if (d->keepsSize()) {
        static bool said = false;
        if (!said) log::info("display: the window keeps the size it was started with");
        said = true;
        return;
    }
    if (fs) {
        // The unknown format and zero refresh rate mean no preference. SDL looks for a mode at
        // least as large as the request: asking for 1280 x 720 on a screen offering 1920 x 1080
        // and 1024 x 768 gives 1920 x 1080. It finds none when the request is larger than every
        // mode.
        SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, got{};
        int idx = std::max(0, SDL_GetWindowDisplayIndex(win));
        if (SDL_GetClosestDisplayMode(idx, &want, &got) && SDL_SetWindowDisplayMode(win, &got) == 0 &&
            SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN) == 0) {
        } else {
            // Reached when any of the three steps above fails: the window then covers the desktop
            // at its current mode instead of switching the monitor's.
            SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        // Fullscreen is left first so that the size below applies to an ordinary window.
        SDL_SetWindowFullscreen(win, 0);
        SDL_Rect usable{};
        int idx = std::max(0, SDL_GetWindowDisplayIndex(win));
        // Each side is limited on its own to the area free of taskbars and docks: 2560 x 1440 on a
        // screen with 1920 x 1040 usable becomes 1920 x 1040, so the aspect ratio can change. If
        // the bounds cannot be read, the requested size is used as it is.
        if (SDL_GetDisplayUsableBounds(idx, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            w = std::min(w, usable.w);
            h = std::min(h, usable.h);
        }
        SDL_SetWindowSize(win, w, h);
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win, &dw, &dh);
    auto& s = platform::screenState();
    // Offscreen surfaces keep their size; the renderer draws at the requested one.
    s.width = d->offscreen() ? w : std::max(1, dw);
    s.height = d->offscreen() ? h : std::max(1, dh);
    s.fullScreen = fs;
}

// Any positive count means an interval of 1, so 2 does not halve the rate. Offscreen displays are
// skipped, as they are in tryOpen.
void applyVSync(int count) {
    if (Display::current() && !Display::current()->offscreen()) SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

// Lists the modes of the screen the window is on, or of the first screen when no window is
// current. A failed count is negative, so the loop does not run and the list comes back empty.
std::vector<Resolution> displayModes() {
    std::vector<Resolution> out;
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    int idx = win ? std::max(0, SDL_GetWindowDisplayIndex(win)) : 0;
    int n = SDL_GetNumDisplayModes(idx);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(idx, i, &m) != 0) continue;
        // SDL reports a refresh rate of 0 when it is unknown; 60 is assumed then.
        Resolution r{m.w, m.h, m.refresh_rate ? m.refresh_rate : 60};
        // SDL may list one size and rate several times with different pixel formats, which are
        // equal once reduced to a Resolution.
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

// Makes one complete attempt with one kind of video driver. Null means SDL has been shut down
// again, either here or by ~Impl, so openDisplay can call it a second time with the offscreen
// driver. `error` can hold the message of a failed context attempt even when a later one
// succeeded, so success must be judged by the pointer.
std::unique_ptr<Display::Impl> tryOpen(const DisplayOptions& o, bool offscreen, std::string& error) {
    if (offscreen) {
        // Override priority is needed to win over an SDL_VIDEODRIVER set in the environment. The
        // hint must be in place before the video system starts, because the driver is picked
        // there.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // An offscreen window never has the keyboard focus, and SDL drops pad input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Display::Impl>();
    impl->subsystems = SDL_INIT_VIDEO;
    // Controllers are optional: if this fails, the display still opens, just without pads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) impl->subsystems |= SDL_INIT_GAMECONTROLLER;
    const char* driver = SDL_GetCurrentVideoDriver();
    impl->offscreen = driver && std::string(driver) == "offscreen";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !impl->offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(1, o.width), h = std::max(1, o.height);
    // GL 3.3 core first; GLES 3.0 where that is all the driver offers (phones).
    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true};
    // Both profiles are tried whichever comes first; o.gles only decides the order.
    const Attempt attempts[] = {o.gles ? es : core, o.gles ? core : es};
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when it creates the window as well as the context, so they
        // are set before both, and the window is made anew for each attempt. The reset keeps the
        // previous attempt's values from leaking into this one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!impl->window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) {
            impl->es = a.es;
            break;
        }
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(impl->window);
        // Cleared so that ~Impl does not destroy the same window again if this was the last
        // attempt.
        impl->window = nullptr;
    }
    if (!impl->context) return nullptr;
    // glGetString below needs a current context, and the swap interval is applied to the current
    // context too.
    SDL_GL_MakeCurrent(impl->window, impl->context);
    keepGlDriverLoaded();
    if (!impl->offscreen) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    impl->uncapped = o.uncapped;
    impl->description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (impl->offscreen ? " (offscreen)" : "");
    return impl;
}

}  // namespace

// Sets things up in a fixed order: the Impl first, then the current pointer, a copy of the old
// screen state, the new state, and finally the hooks, which depend on Display::current(). A second
// call while a display is open fails and leaves the open one alone.
std::unique_ptr<Display> openDisplay(const DisplayOptions& options, std::string& error) {
    if (g_current) {
        error = "a display is already open";
        return nullptr;
    }
    std::unique_ptr<Display::Impl> impl;
    const char* envDriver = std::getenv("SDL_VIDEODRIVER");
    // Choosing the offscreen driver through the environment counts as asking for it, which also
    // rules out the fallback below, since that would only repeat the same attempt.
    bool wantOffscreen = options.offscreen || (envDriver && std::string(envDriver) == "offscreen");
    impl = tryOpen(options, wantOffscreen, error);
    if (!impl && !wantOffscreen && options.offscreenFallback) {
        // Keeps the reason the window failed, because the second attempt may overwrite `error`.
        std::string first = error;
        impl = tryOpen(options, true, error);
        if (impl) log::info("no window could be opened (" + first + "); drawing offscreen");
    }
    if (!impl) return nullptr;
    g_es = impl->es;
    auto d = std::unique_ptr<Display>(new Display(std::move(impl)));
    g_current = d.get();
    auto& s = platform::screenState();
    // Must be copied before the first write to the state below, or closing would restore values
    // that belong to this display.
    d->impl_->before = s;
    s.displayOpen = true;
    s.vSync = options.vsync ? 1 : 0;
    d->impl_->refreshSize();
    // Replaces what refreshSize just stored: offscreen, the size that counts is the requested one,
    // at which the renderer draws, not that of the surface.
    if (d->offscreen()) {
        s.width = std::max(1, options.width);
        s.height = std::max(1, options.height);
    }
    s.safeInsets = options.safeInsets;
    d->impl_->mouseAsTouch = options.mouseAsTouch;
    d->impl_->keepSize = options.keepSize;
    platform::screenHooks() = {&applyResolution, &applyVSync, &displayModes};
    std::string insets;
    if (s.safeInsets != SafeInsets{})
        insets = ", safe area inset " + std::to_string(s.safeInsets.left) + " " + std::to_string(s.safeInsets.top) + " " +
                 std::to_string(s.safeInsets.right) + " " + std::to_string(s.safeInsets.bottom) + " (left top right bottom)";
    log::info("display: " + std::string(d->gles() ? "OpenGL ES context, " : "OpenGL core context, ") + d->glDescription() +
              ", " + std::to_string(s.width) + " x " + std::to_string(s.height) + insets);
    // The icon is optional; a missing or unreadable file is passed over without an error.
    if (!options.icon.empty()) {
        auto file = assets::resolve(options.icon);
        std::string why;
        if (!file.empty() && files::exists(file))
            if (auto icon = Texture::loadPng(file.string(), why)) d->setIcon(*icon);
    }
    return d;
}

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The body runs before impl_ is destroyed, so the hooks are withdrawn while the window still
// exists. The screen state returns to what it was before opening, except for the frame-rate
// target, which keeps its latest value.
Display::~Display() {
    if (g_current == this) {
        g_current = nullptr;
        auto& s = platform::screenState();
        int fps = s.targetFrameRate;
        s = impl_->before;
        s.targetFrameRate = fps;
        s.displayOpen = false;
        platform::screenHooks() = {};
    }
}

Display* Display::current() { return g_current; }
bool Display::offscreen() const { return impl_->offscreen; }
bool Display::gles() const { return impl_->es; }
bool Display::keepsSize() const { return impl_->keepSize; }
const std::string& Display::glDescription() const { return impl_->description; }
bool Display::hasContext() const { return impl_->context != nullptr; }

// Until pumpEvents reads the posted event, impl_->context is null, so hasContext() and readFrame()
// return false even though a fresh context is already current. On failure it stays null.
bool Display::replaceContextForTest(std::string& error) {
    SDL_GL_MakeCurrent(impl_->window, nullptr);
    SDL_GL_DeleteContext(impl_->context);
    impl_->context = nullptr;  // never deleted twice, whether or not the event is read
    SDL_GLContext fresh = SDL_GL_CreateContext(impl_->window);
    if (!fresh || SDL_GL_MakeCurrent(impl_->window, fresh) != 0) {
        error = std::string("cannot make a new OpenGL context: ") + SDL_GetError();
        if (fresh) SDL_GL_DeleteContext(fresh);
        return false;
    }
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&e);
    return true;
}

// Reads the shared state rather than the window, so an offscreen display reports the size being
// drawn and not that of its surface.
Display::Size Display::size() const {
    auto& s = platform::screenState();
    return {s.width, s.height};
}

void Display::setRelativeMouse(bool on) {
    if (offscreen()) return;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void Display::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

// The surface only borrows the texture's pixels, at four bytes each with no gap between rows, so
// an icon 32 wide has a pitch of 128. SDL copies what it needs for the window, so freeing the
// surface straight away is fine and leaves the texture's pixels intact.
bool Display::setIcon(const Texture& icon) {
    if (icon.width() <= 0 || icon.height() <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels().data()), icon.width(),
                                                        icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_SetWindowIcon(impl_->window, s);
    SDL_FreeSurface(s);
    return true;
}

// Empties SDL's queue on each call, and events after a quit request are still delivered. The quit
// flag is never cleared, so once false is returned, later calls return false too. Inside the
// switch, a `break` before send() means the event is dropped. `onEvent` may be empty; state
// changes such as resizes and context loss are still handled.
bool Display::pumpEvents(const std::function<void(const InputEvent&)>& onEvent) {
    SDL_Event e;
    auto send = [&](InputEvent& ev) {
        if (onEvent) onEvent(ev);
    };
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                impl_->quit = true;
                ev.type = InputEvent::Type::Quit;
                send(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;  // held keys are state, not new presses
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.key = keyFromScancode(e.key.keysym.scancode);
                if (ev.key != Key::None) send(ev);
                break;
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::Text;
                ev.text = e.text.text;
                send(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touch arrives as touch
                if (impl_->mouseAsTouch) {
                    // With no button held there is no finger on the screen, so plain hovering
                    // produces nothing.
                    if (!impl_->mouseFingerDown) break;
                    ev.type = InputEvent::Type::TouchMove;
                    ev.finger = 0;
                    ev.position = impl_->toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    ev.delta = impl_->toPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                    send(ev);
                    break;
                }
                ev.type = InputEvent::Type::MouseMove;
                ev.position = impl_->toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                ev.delta = impl_->toPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                send(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (impl_->mouseAsTouch) {
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    // A press while already down, or a release while already up, is dropped, so
                    // TouchDown and TouchUp strictly alternate for finger 0.
                    if (e.button.button != SDL_BUTTON_LEFT || down == impl_->mouseFingerDown) break;
                    impl_->mouseFingerDown = down;
                    ev.type = down ? InputEvent::Type::TouchDown : InputEvent::Type::TouchUp;
                    ev.finger = 0;
                    ev.position = impl_->toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    send(ev);
                    break;
                }
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                if (e.button.button == SDL_BUTTON_LEFT) ev.mouseButton = MouseButton::Left;
                else if (e.button.button == SDL_BUTTON_RIGHT) ev.mouseButton = MouseButton::Right;
                else if (e.button.button == SDL_BUTTON_MIDDLE) ev.mouseButton = MouseButton::Middle;
                else break;
                ev.position = impl_->toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                send(ev);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID || impl_->mouseAsTouch) break;
                // With reversed scrolling SDL delivers negated values and marks them as flipped;
                // multiplying by -1 restores the usual sense, so a flipped 1.5 becomes -1.5.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                ev.type = InputEvent::Type::MouseWheel;
                ev.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
                send(ev);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto& s = platform::screenState();
                ev.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                          : e.type == SDL_FINGERUP   ? InputEvent::Type::TouchUp
                                                     : InputEvent::Type::TouchMove;
                ev.finger = static_cast<int>(e.tfinger.fingerId);
                // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1080
                // wide is pixel 540. Deltas are fractions as well.
                ev.position = {e.tfinger.x * s.width, e.tfinger.y * s.height};
                ev.delta = {e.tfinger.dx * s.width, e.tfinger.dy * s.height};
                send(ev);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // In this event `which` is a device index, while the later controller events carry
                // an instance id. The pad therefore has to be opened first to learn the id it is
                // stored under.
                SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
                if (!gc) break;
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
                if (impl_->pads.count(id)) {
                    // Opening a controller that is already open only adds a reference in SDL; this
                    // gives the extra one back and leaves the stored pad usable.
                    SDL_GameControllerClose(gc);
                    break;
                }
                impl_->pads[id] = {gc, impl_->nextPad++};
                ev.type = InputEvent::Type::GamepadAdded;
                ev.gamepad = impl_->pads[id].second;
                if (const char* name = SDL_GameControllerName(gc)) ev.text = name;
                send(ev);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl_->pads.find(e.cdevice.which);
                if (it == impl_->pads.end()) break;
                ev.type = InputEvent::Type::GamepadRemoved;
                // The pad number is copied out first, because erase() invalidates `it`.
                ev.gamepad = it->second.second;
                SDL_GameControllerClose(it->second.first);
                impl_->pads.erase(it);
                send(ev);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto it = impl_->pads.find(e.cbutton.which);
                if (it == impl_->pads.end() || !gamepadButton(e.cbutton.button, ev.gamepadButton)) break;
                ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadDown : InputEvent::Type::GamepadUp;
                ev.gamepad = it->second.second;
                send(ev);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto it = impl_->pads.find(e.caxis.which);
                if (it == impl_->pads.end() || !gamepadAxis(e.caxis.axis, ev.gamepadAxis)) break;
                ev.type = InputEvent::Type::GamepadAxisMoved;
                ev.gamepad = it->second.second;
                // The raw range is lopsided, from -32768 to 32767: full left gives about -1.00003,
                // which the clamp turns into -1.
                ev.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
                send(ev);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (!impl_->offscreen) {
                        impl_->refreshSize();
                    } else if (e.window.data1 > 0 && e.window.data2 > 0) {
                        // The offscreen surface keeps its size; the renderer draws at this one.
                        platform::screenState().width = e.window.data1;
                        platform::screenState().height = e.window.data2;
                    }
                    ev.type = InputEvent::Type::WindowResized;
                    ev.width = platform::screenState().width;
                    ev.height = platform::screenState().height;
                    send(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = InputEvent::Type::FocusLost;
                    send(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = InputEvent::Type::FocusGained;
                    send(ev);
                }
                break;
            // Acted on here, before anything else runs: a phone gives an app going to the
            // background only moments to put its data on disk.
            case SDL_APP_WILLENTERBACKGROUND:
                Application::enterBackground();
                ev.type = InputEvent::Type::AppBackground;
                send(ev);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Application::enterForeground();
                ev.type = InputEvent::Type::AppForeground;
                send(ev);
                break;
            case SDL_APP_LOWMEMORY:
                Application::lowMemory();
                ev.type = InputEvent::Type::AppLowMemory;
                send(ev);
                break;
            case SDL_RENDER_DEVICE_RESET: impl_->adoptContext(); break;
            // Sent for SDL's own 2D renderer, whose targets live outside our context; only a
            // context that changed with it means our GPU objects are gone.
            case SDL_RENDER_TARGETS_RESET:
                if (SDL_GL_GetCurrentContext() != impl_->context) impl_->adoptContext();
                break;
            default: break;
        }
    }
    return !impl_->quit;
}

// The clock is read after the swap, so time spent waiting for vertical sync counts towards the
// frame and the cap sleeps only for what is left of the slot.
void Display::present() {
    SDL_GL_SwapWindow(impl_->window);
    using clock = std::chrono::steady_clock;
    int fps = Application::targetFrameRate();
    auto now = clock::now();
    // The cap matters when vertical sync does not already hold the loop back; offscreen
    // runs (screenshots, tests) are never slowed down.
    if (fps > 0 && !impl_->offscreen && !impl_->uncapped) {
        auto slot = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto due = impl_->lastPresent + slot;
        if (now < due) {
            std::this_thread::sleep_until(due);
            // Uses the planned time rather than the real wake-up time, so oversleeping does not
            // add up. At 50 fps a slot is 20 ms: a last frame at 100 ms makes the next due at 120,
            // and the one after at 140 even if the thread woke at 121. A frame that finishes late,
            // say at 130, starts a new schedule from there instead of rushing to catch up.
            now = due;
        }
    }
    impl_->lastPresent = now;
}

// Asks the registered frame reader first and falls back to the window's framebuffer when there is
// none or it returns false. In the fallback, `width` and `height` are already set even if the read
// then fails, so use them only when the result is true.
bool Display::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!impl_->context) return false;
    if (g_frameReader && g_frameReader(rgba, width, height)) return true;
    // Nothing drawn by a renderer: what is in the window's back buffer.
    Size s = size();
    width = s.width;
    height = s.height;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Packs rows without padding, as the copy below expects. An alignment of 8 left by other code
    // would stretch a row 3 pixels wide from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Turns the image over: with a height of 3, output row 0 comes from raw row 2, row 1 from row
    // 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)  // GL rows run bottom-up
        std::copy_n(&raw[static_cast<std::size_t>(height - 1 - y) * row], row, &rgba[static_cast<std::size_t>(y) * row]);
    return true;
}

bool Display::saveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    Texture t;
    std::vector<std::uint8_t> px;
    // The size is checked separately because a frame reader can return true with an empty frame.
    if (!readFrame(px, w, h) || w <= 0 || h <= 0) {
        error = "the frame could not be read back";
        return false;
    }
    t.resize(w, h);
    t.pixels() = std::move(px);
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Blending can
    // leave other values there, which would show as transparency in the PNG.
    for (std::size_t i = 3; i < t.pixels().size(); i += 4) t.pixels()[i] = 255;  // a screenshot is opaque
    if (!t.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace platform {
// An empty function removes the reader, and readFrame goes back to the window's framebuffer.
// Whoever registers one must remove it before anything it captures is destroyed.
void setFrameReader(FrameReader reader) { g_frameReader = std::move(reader); }
// Set when a display opens and left as it was after closing; false before the first one.
bool glIsEs() { return g_es; }
// Meant for comparison with a remembered value: a difference says the context changed since then.
// It moves only when pumpEvents handles the loss.
std::uint64_t glContextGeneration() { return g_contextGeneration; }
}  // namespace platform

}  // namespace engine

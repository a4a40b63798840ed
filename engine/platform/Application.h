#pragma once
// Application control that game code calls: quit, open a web page, frame-rate cap, screen
// resolution, full screen, vertical sync and quality levels. Works headless too: values are
// recorded (so settings and tests read them back) and applied to the window when one is open.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    // Asks the current world to stop after this frame.
    static void quit();
    // Opens an http:// or https:// address in the desktop's browser (xdg-open, started
    // directly with the address as its one argument: no shell). Anything else is refused
    // with a warning. Headless runs log the address instead of opening it.
    // Returns whether the address was opened (headless: accepted); false when refused or
    // when the opener cannot be started.
    static bool openUrl(std::string_view url);
    static bool isValidWebUrl(std::string_view url);
    static const std::string& lastOpenedUrl();
    // Frames per second the frame loop aims at; -1 (default): as fast as vertical sync allows.
    static void setTargetFrameRate(int fps);
    static int targetFrameRate();
    // True while no display is open.
    static bool isHeadless();

    // The app's lifecycle (a phone sends these; desktop tests push them through SDL).
    // Going to the background pauses the game (every active object is sent
    // "OnApplicationPause" with true) and commits the preference stores, which hold the
    // settings and the level save; coming back sends "OnApplicationPause" with false, so the
    // game resumes under its pause menu. Low memory drops what can be loaded again.
    static void enterBackground();
    static void enterForeground();
    static void lowMemory();
    static bool inBackground();

    // The phone build's defaults are in force: always on a phone, with --phone on desktop
    // (see PhoneProfile.h). The touch interface is always shown under it.
    static void setPhoneProfile(bool on);
    static bool phoneProfile();
};

struct Resolution {
    int width = 0, height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution& o) const { return width == o.width && height == o.height && refreshRate == o.refreshRate; }
};

// Pixels at each edge of the screen that a phone's camera cut-out or rounded corners cover.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

class Screen {
public:
    // The drawing area in pixels (the window's, or the recorded size headless).
    static int width();
    static int height();
    static bool fullScreen();
    static void setFullScreen(bool on);
    // Windowed: the window takes this size (kept within the desktop). Full screen: the
    // closest display mode. Sizes under 1 are refused. Under the phone profile the surface
    // keeps its size (and is the one resolution listed).
    static void setResolution(int width, int height, bool fullScreen);
    static Resolution currentResolution();
    // The display's modes, largest first (a fixed list headless).
    static std::vector<Resolution> resolutions();
    // 0: off; 1 or more: on (wait for the display's refresh).
    static void setVSync(int count);
    static int vSync();
    // What the interface keeps clear of (none on a desktop window).
    static SafeInsets safeInsets();
};

// One quality level: what it changes in the renderer.
struct QualityLevel {
    std::string name;
    bool shadows = true;
    int shadowMapSize = 1024;
    bool softShadows = false;      // filtered edges
    float resolutionScale = 1.f;   // of the 3D image; the interface stays sharp
    int postQuality = 1;           // 0: exposure, colour look and vignette only; 1: every effect
    int maxLightsPerObject = 8;
    int pixelLightsPerObject = 4;  // the nearest are shaded per pixel, the others per vertex
    bool occlusionCulling = true;  // leave out what stands wholly behind big boxes
    bool lightPost = false;        // the post pass in fewer instructions: a plain vignette curve, no dither
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    // Clamped to the known levels.
    static void setQualityLevel(int level);
    static int qualityLevel();
    static const QualityLevel& current();
};

namespace platform {
// The display layer keeps these in step with the window (not for game code).
struct ScreenState {
    int width = 1280, height = 720;
    bool fullScreen = false;
    int vSync = 1;
    int targetFrameRate = -1;
    bool displayOpen = false;
    SafeInsets safeInsets;
};
ScreenState& screenState();
// Called by the display when game code changes the window (set by the open display).
struct ScreenHooks {
    void (*setResolution)(int w, int h, bool fullScreen) = nullptr;
    void (*setVSync)(int count) = nullptr;
    std::vector<Resolution> (*modes)() = nullptr;
};
ScreenHooks& screenHooks();
}  // namespace platform

}  // namespace engine

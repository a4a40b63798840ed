#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"

extern char** environ;

namespace engine {

namespace platform {
ScreenState& screenState() {
    static ScreenState s;
    return s;
}
ScreenHooks& screenHooks() {
    static ScreenHooks h;
    return h;
}
}  // namespace platform

namespace {
std::string g_lastUrl;
int g_quality = 2;
bool g_background = false;
#if defined(__ANDROID__)
bool g_phone = true;
#else
bool g_phone = false;
#endif

void tellEveryObject(bool paused) {
    World* w = World::currentOrNull();
    if (!w) return;
    // A copy: a handler may create or destroy objects.
    std::vector<Ref<SceneObject>> objects;
    for (auto& o : w->objects())
        if (o->activeInHierarchy()) objects.emplace_back(o.get());
    for (auto& o : objects)
        if (o && o->activeInHierarchy()) o->sendMessage("OnApplicationPause", Arg{paused});
}

}  // namespace

void Application::quit() {
    if (World* w = World::currentOrNull()) w->quit();
}

bool Application::isValidWebUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    std::size_t hostStart;
    if (starts("https://")) hostStart = 8;
    else if (starts("http://")) hostStart = 7;
    else return false;
    if (url.size() > 2048) return false;
    // A host must follow; no spaces, quotes or control characters anywhere.
    std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string_view host = url.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
    if (host.empty() || host.front() == '-' || host.front() == '.') return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f || ch == '"' || ch == '\'' || ch == '\\' || ch == '<' || ch == '>' || ch == '`')
            return false;
    return true;
}

bool Application::openUrl(std::string_view url) {
    std::string u(url);
    if (!isValidWebUrl(url)) {
        log::warning("Application.openUrl: refused \"" + u.substr(0, 200) + "\" (only http:// and https:// addresses open)");
        return false;
    }
    if (isHeadless()) {
        g_lastUrl = u;
        log::info("Application.openUrl: " + u + " (headless: not opened)");
        return true;
    }
    // posix_spawnp runs xdg-open itself with the address as a separate argument; it fails
    // (rather than leaving a child that cannot exec) when there is no opener to start.
    char arg0[] = "xdg-open";
    std::vector<char> arg1(u.begin(), u.end());
    arg1.push_back('\0');
    char* argv[] = {arg0, arg1.data(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::warning("Application.openUrl: cannot start xdg-open for " + u + ": " + std::strerror(rc));
        return false;
    }
    g_lastUrl = u;
    // Reap the opener (it exits once the browser is started) without touching any other child.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    log::info("Application.openUrl: " + u);
    return true;
}

const std::string& Application::lastOpenedUrl() { return g_lastUrl; }

void Application::setTargetFrameRate(int fps) { platform::screenState().targetFrameRate = fps <= 0 ? -1 : fps; }
int Application::targetFrameRate() { return platform::screenState().targetFrameRate; }
bool Application::isHeadless() { return !platform::screenState().displayOpen; }

void Application::enterBackground() {
    if (g_background) return;
    g_background = true;
    tellEveryObject(true);
    // A phone may end a backgrounded app without another word: everything must be on disk now.
    bool saved = prefs().save();
    saved = sdkSettings().save() && saved;
    if (saved) log::info("Application: in the background; settings and progress committed");
    else log::error("Application: in the background; the preference store could not be committed");
}

void Application::enterForeground() {
    if (!g_background) return;
    g_background = false;
    log::info("Application: back in the foreground");
    tellEveryObject(false);
}

void Application::lowMemory() {
    // Only what is loaded again on demand: assets in use stay alive through their holders.
    assets::clearCache();
    NavigationSystem::clearMemoryCache();
    log::info("Application: low memory; cached assets and navigation bakes dropped");
}

bool Application::inBackground() { return g_background; }
void Application::setPhoneProfile(bool on) { g_phone = on; }
bool Application::phoneProfile() { return g_phone; }

// ------------------------------------------------------------------ Screen

int Screen::width() { return platform::screenState().width; }
int Screen::height() { return platform::screenState().height; }
bool Screen::fullScreen() { return platform::screenState().fullScreen; }
SafeInsets Screen::safeInsets() { return platform::screenState().safeInsets; }

void Screen::setFullScreen(bool on) { setResolution(width(), height(), on); }

void Screen::setResolution(int w, int h, bool fs) {
    if (w < 1 || h < 1) {
        log::warning("Screen.setResolution: refused " + std::to_string(w) + " x " + std::to_string(h));
        return;
    }
    auto& s = platform::screenState();
    if (g_phone) {
        // A phone's surface is its whole screen, whatever the settings ask for.
        s.fullScreen = true;
        return;
    }
    if (platform::screenHooks().setResolution) {
        platform::screenHooks().setResolution(w, h, fs);  // the display writes back what it got
    } else {
        s.width = w;
        s.height = h;
        s.fullScreen = fs;
    }
}

Resolution Screen::currentResolution() { return {width(), height(), 60}; }

std::vector<Resolution> Screen::resolutions() {
    if (g_phone) return {currentResolution()};
    if (platform::screenHooks().modes) {
        auto m = platform::screenHooks().modes();
        if (!m.empty()) return m;
    }
    return {{1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}, {854, 480, 60}};
}

void Screen::setVSync(int count) {
    count = std::max(0, count);
    platform::screenState().vSync = count;
    if (platform::screenHooks().setVSync) platform::screenHooks().setVSync(count);
}

int Screen::vSync() { return platform::screenState().vSync; }

// ------------------------------------------------------------------ QualitySettings

const std::vector<QualityLevel>& QualitySettings::levels() {
    // Low keeps the mood (fog, vignette, exposure) but drops shadows and renders fewer pixels.
    // A software rasteriser is bound by pixels: Medium shades the nearest light per pixel and
    // the others per vertex, at 0.7 of the screen's resolution.
    // Shadow edges are filtered 2 x 2 by the hardware compare; Ultra takes four such taps.
    static const std::vector<QualityLevel> l = {
        {"Low", false, 512, false, 0.6f, 0, 8, 1, true, true},
        {"Medium", true, 1024, false, 0.7f, 1, 8, 1, true, true},
        {"High", true, 1024, false, 1.f, 1, 8, 3},
        {"Ultra", true, 2048, true, 1.f, 1, 8, 8},
    };
    return l;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (auto& l : levels()) n.push_back(l.name);
    return n;
}

void QualitySettings::setQualityLevel(int level) {
    g_quality = std::clamp(level, 0, static_cast<int>(levels().size()) - 1);
}

int QualitySettings::qualityLevel() { return g_quality; }
const QualityLevel& QualitySettings::current() { return levels()[static_cast<std::size_t>(g_quality)]; }

}  // namespace engine

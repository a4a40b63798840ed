/*
 * Paints a progress bar straight into the window's framebuffer and presents it at once. begin()
 * starts the clock, progress() draws when the initial delay and the frame gap allow, and end()
 * completes a bar that was shown. The state is global to the module, so one load is tracked at a
 * time and another begin() restarts it.
 */
#include "engine/platform/LoadingScreen.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "engine/platform/Display.h"

namespace engine::loading {

namespace {
using clock = std::chrono::steady_clock;
bool g_active = false;
clock::time_point g_start, g_lastDraw;
bool g_drawn = false;

// Scissored clears draw the bar without shaders, so this works before and between renderers.
void fill(int x, int y, int w, int h, float r, float g, float b) {
    // GL rejects a negative scissor size, so it is clamped to zero.
    glScissor(x, y, std::max(0, w), std::max(0, h));
    glClearColor(r, g, b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void draw(float fraction) {
    Display* d = Display::current();
    if (!d) return;
    auto s = d->size();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    // Clears obey the scissor, so it goes off for the whole frame.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.012f, 0.013f, 0.016f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // At 2400x1080 the bar is 960 by 9 pixels, placed at x 720, y 216.
    int barW = s.width * 2 / 5, barH = std::max(3, s.height / 120);
    int x = (s.width - barW) / 2, y = s.height / 5;  // GL y counts up: the lower part of the frame
    fill(x - 1, y - 1, barW + 2, barH + 2, 0.09f, 0.1f, 0.11f);
    fill(x, y, barW, barH, 0.03f, 0.035f, 0.04f);
    fill(x, y, static_cast<int>(barW * std::clamp(fraction, 0.f, 1.f)), barH, 0.55f, 0.6f, 0.58f);
    glDisable(GL_SCISSOR_TEST);
    d->present();
    g_drawn = true;
}
}  // namespace

void begin(std::string_view) {
    g_active = true;
    g_drawn = false;
    g_start = clock::now();
    g_lastDraw = g_start;
}

void progress(float fraction) {
    if (!g_active || !Display::current()) return;
    auto now = clock::now();
    if (now - g_start < std::chrono::milliseconds(200)) return;
    // The first frame has no predecessor to keep a gap from.
    if (g_drawn && now - g_lastDraw < std::chrono::milliseconds(33)) return;
    g_lastDraw = now;
    draw(fraction);
}

void end() {
    if (g_active && g_drawn) draw(1.f);  // the full bar for the last moment before the scene
    g_active = false;
}

bool active() { return g_active; }

float elapsed() {
    if (!g_active) return 0;
    return std::chrono::duration<float>(clock::now() - g_start).count();
}

}  // namespace engine::loading

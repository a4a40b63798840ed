// The interface's cost per frame at a busy HUD's size, text layout of the long consent
// text, and the input layer's per-event work.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// The single global object below is built during static initialisation, before main runs any
// benchmark, so the echo to stderr is already off when the first one starts.
struct Quiet {
    Quiet() { log::setEchoToStderr(false); }
} quiet;

// Forty identical paragraphs, each ended by a newline, so the layout meets forced line breaks as
// well as wrapping at the width limit.
std::string consentText() {
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "我们非常重视您的个人信息和隐私保护。为了向您提供更好的游戏体验，我们会按照本政策收集和使用您的部分信息。"
             "Latin words mixed in, so both faces are used.\n";
    return s;
}

// A canvas of `n` widgets: images (some filled radially) with a label each.
std::string hud(int n) {
    std::string children;
    for (int i = 0; i < n; ++i) {
        // Twenty columns at a pitch of 60, so 50-wide widgets leave gaps of 10. Widget 45 sits at
        // x = 300, y = 120. With 200 widgets the last one ends at 1190 by 590, still inside the
        // 1280 x 720 canvas. The y is negated when written out because the anchor is the top edge
        // and rows go down from it.
        int x = (i % 20) * 60, y = (i / 20) * 60;
        if (!children.empty()) children += ",";
        children += R"({"name": "W", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "sizeDelta": [50, 50], "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(-y) + R"(]},
          {"type": "Image", "imageType": ")" + std::string(i % 4 == 0 ? "Filled" : "Simple") + R"(", "fillAmount": 0.7},
          {"type": "Button"}],
          "children": [{"name": "L", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                    {"type": "Text", "text": "弹药 )" + std::to_string(i) + R"(", "fontSize": 14}]}]})";
    }
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [)" +
           children + "]}]}";
}

// Shared by the HUD benchmarks: the objects that buildSceneText returns still have to be handed to
// goLive, root by root, before the world is stepped.
void build(World& w, const std::string& json) {
    auto r = sceneio::buildSceneText(w, json, "bench");
    for (SceneObject* o : r.roots) w.goLive(*o);
}

}  // namespace

static void UiFrameHud(benchmark::State& state) {
    // Set before the world is built and equal to the canvas's referenceResolution, so the HUD is
    // laid out at its nominal size.
    platform::screenState().width = 1280;
    platform::screenState().height = 720;
    World w;
    build(w, hud(static_cast<int>(state.range(0))));
    // One untimed step keeps the work of the first frame out of the measurement.
    w.step(1.f / 60);
    for (auto _ : state) {
        w.step(1.f / 60);
        benchmark::DoNotOptimize(uiDrawList().quads.size());
    }
    // Read after the loop, so this is the count left by the last step, not a sum over the
    // iterations.
    state.counters["quads"] = static_cast<double>(uiDrawList().quads.size());
}
BENCHMARK(UiFrameHud)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same HUD with the mouse moving over it: hit tests and drawing share one layout.
static void UiFrameHudPointer(benchmark::State& state) {
    platform::screenState().width = 1280;
    platform::screenState().height = 720;
    World w;
    build(w, hud(static_cast<int>(state.range(0))));
    w.step(1.f / 60);
    int n = 0;
    for (auto _ : state) {
        InputEvent e;
        e.type = InputEvent::Type::MouseMove;
        // The pointer moves 7 units per frame and wraps at 1200: frame 171 puts it at 1197 and
        // frame 172 at 4. A new position every frame means no two neighbouring frames test the
        // same point.
        e.position = {static_cast<float>((n++ * 7) % 1200), 100};
        InputSystem::of(w).feed(e);
        w.step(1.f / 60);
        benchmark::DoNotOptimize(uiDrawList().quads.size());
    }
}
BENCHMARK(UiFrameHudPointer)->Arg(200)->Unit(benchmark::kMicrosecond);

// Font, text and settings are prepared once outside the loop, so only layoutText is timed. The
// chars counter is the number of decoded characters, not bytes, which matters because the Chinese
// ones take three bytes each in UTF-8.
static void UiLayoutConsentText(benchmark::State& state) {
    auto font = Font::defaultFont();
    std::string text = consentText();
    TextSettings s;
    s.fontSize = 20;
    s.width = 560;
    for (auto _ : state) benchmark::DoNotOptimize(layoutText(*font, text, s).lines.size());
    state.counters["chars"] = static_cast<double>(decodeUtf8(text).size());
}
BENCHMARK(UiLayoutConsentText)->Unit(benchmark::kMicrosecond);

static void UiRadialFillGeometry(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fillGeometry({0, 0, 128, 128}, {0, 0}, {1, 1}, Image::FillMethod::Radial360, 0, 0.63f, true).size());
}
BENCHMARK(UiRadialFillGeometry)->Unit(benchmark::kMicrosecond);

static void UiInputEventsWithActions(benchmark::State& state) {
    World w;
    InputSystem& in = InputSystem::of(w);
    std::string error;
    auto actions = InputActionAsset::loadNew("input/PlayerActions.inputactions.json", error);
    if (!actions) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The actions are enabled for the whole loop and disabled after it, while the world and its
    // input system still exist.
    actions->enable();
    int n = 0;
    for (auto _ : state) {
        // A frame with ten events: keys and mouse motion, as a player makes them.
        for (int i = 0; i < 10; ++i) {
            InputEvent e;
            if (i % 2) {
                e.type = InputEvent::Type::MouseMove;
                e.position = {static_cast<float>(n % 800), 300};
            } else {
                // Here n / 10 is the frame number, so the five key events of a frame are all of
                // one kind: frame 0 (n from 0 to 9) sends KeyDown, frame 1 sends KeyUp, and so on
                // in turn.
                e.type = (n / 10) % 2 ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
                e.key = Key::W;
            }
            in.feed(e);
            ++n;
        }
        w.step(1.f / 60);
    }
    actions->disable();
    // Ten events per iteration, so the reported item rate is events per second, with the world
    // step's cost included.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(UiInputEventsWithActions)->Unit(benchmark::kMicrosecond);

// Pictures: a small offscreen display, a few fixture scenes, colours read back by region.
// Skipped (with the reason) on a machine where no GL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/render/LineRenderer.h"
#include "engine/core/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Project.h"
#include "engine/ui/DrawList.h"
#include "tests/support/ScratchAssets.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

constexpr int W = 160, H = 120;

struct Picture {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Mean colour of a rectangle (pixels, top-left origin), 0..1.
    Color mean(int x0, int y0, int x1, int y1) const {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                r += p[0], g += p[1], b += p[2];
                ++n;
            }
        return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255), 1};
    }
    Color at(int x, int y) const { return mean(x - 1, y - 1, x + 2, y + 2); }
};

std::ostream& operator<<(std::ostream& os, const Picture&) { return os << "picture"; }

float distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class RenderOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DisplayOptions o;
        o.width = W;
        o.height = H;
        o.offscreen = true;
        o.icon.clear();
        display_ = openDisplay(o, why_).release();
        QualitySettings::setQualityLevel(2);
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no offscreen GL context on this machine: " << why_;
    }

    // Builds the scene, draws a few frames and reads the picture back.
    Picture render(TestWorld& tw, std::string_view json, int frames = 2) {
        Renderer::of(tw.world());
        EXPECT_TRUE(tw.build(json));
        tw.frames(frames);
        return read(tw);
    }
    Picture read(TestWorld& tw) {
        Picture p;
        EXPECT_TRUE(Renderer::of(tw.world()).readFrame(p.px, p.w, p.h));
        EXPECT_EQ(p.w, W);
        EXPECT_EQ(p.h, H);
        return p;
    }

    static Display* display_;
    static std::string why_;
};
Display* RenderOutput::display_ = nullptr;
std::string RenderOutput::why_;

// A camera at z = -3 looking along +z at the origin, clearing to a dark grey.
const char* kCamera = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [
    {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.1, 0.1], "fieldOfView": 60}]})";

// A green cube far off to the side, seen only by the microscope camera above it.
const char* kSpecimen = R"({"name": "Specimen", "position": [50, 0, 0], "components": [{"type": "MeshRenderer",
    "primitive": "Cube", "colors": [{"name": "_Color", "value": [0.1, 0.9, 0.2]}]}],
    "children": [{"name": "Scope", "position": [0, 0, -2], "components": [{"type": "Camera",
        "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "fieldOfView": 40}]}]})";
const char* kFullLight = R"({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [1, 1, 1]}]})";

std::string scene(std::initializer_list<std::string> objects) {
    std::string s = "{\"objects\": [";
    bool first = true;
    for (auto& o : objects) {
        s += (first ? "" : ",") + o;
        first = false;
    }
    return s + "]}";
}

}  // namespace

TEST_F(RenderOutput, LitCubeIsBrighterOnItsLitSide) {
    TestWorld tw;
    // Turned 45 degrees: its left face looks towards -x, where the light comes from.
    Picture p = render(tw, scene({kCamera,
        R"({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.05, 0.05, 0.05]}]})",
        R"({"name": "Cube", "rotation": [0, 45, 0], "components": [{"type": "MeshRenderer", "primitive": "Cube",
            "colors": [{"name": "_Color", "value": [0.9, 0.1, 0.1]}], "floats": [{"name": "_Smoothness", "value": 0}]}]})",
        R"({"name": "Sun", "rotation": [0, 90, 0], "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.2}]})"}));
    Color lit = p.at(W / 2 - 12, H / 2), dark = p.at(W / 2 + 12, H / 2), bg = p.at(5, 5);
    EXPECT_GT(lit.r, 0.5f) << "lit side " << lit;
    EXPECT_LT(dark.r, 0.35f) << "far side " << dark;
    EXPECT_GT(lit.r, dark.r + 0.3f);
    EXPECT_GT(lit.r, lit.g * 3) << "red stays red " << lit;
    EXPECT_NEAR(bg.r, 0.1f, 0.03f) << "background " << bg;
}

TEST_F(RenderOutput, FogTakesDistantThingsTowardsTheFogColour) {
    TestWorld tw;
    Color fog{0.1f, 0.2f, 0.5f, 1};
    Picture p = render(tw, scene({kCamera,
        R"({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [1, 1, 1],
            "fog": true, "fogMode": "Exponential", "fogDensity": 0.08, "fogColor": [0.1, 0.2, 0.5]}]})",
        // The same white cube near (left) and far (right, scaled to cover a similar area).
        R"({"name": "Near", "position": [-0.8, 0, 0], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})",
        R"({"name": "Far", "position": [8, 0, 30], "scale": [8, 8, 8], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})"}));
    Color nearC = p.at(W / 2 - 25, H / 2), farC = p.at(W / 2 + 28, H / 2);
    EXPECT_GT(nearC.r, 0.6f) << nearC;
    EXPECT_LT(distance(farC, fog), distance(nearC, fog) * 0.5f) << "near " << nearC << " far " << farC;
    EXPECT_GT(farC.b, farC.r) << farC;
}

TEST_F(RenderOutput, VignetteDarkensTheCornersOnly) {
    const char* wall = R"({"name": "Wall", "position": [0, 0, 2], "scale": [20, 20, 1], "components": [
        {"type": "MeshRenderer", "primitive": "Quad", "colors": [{"name": "_Color", "value": [0.7, 0.7, 0.7]}]}]})";
    const char* light = kFullLight;
    Color plainCorner, plainCentre;
    {
        TestWorld tw;
        Picture p = render(tw, scene({kCamera, wall, light}));
        plainCorner = p.mean(0, 0, 8, 8);
        plainCentre = p.mean(W / 2 - 4, H / 2 - 4, W / 2 + 4, H / 2 + 4);
        EXPECT_NEAR(plainCorner.r, plainCentre.r, 0.03f);
    }
    TestWorld tw;
    Picture p = render(tw, scene({R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [
        {"type": "Camera", "clearFlags": "SolidColor"},
        {"type": "PostEffects", "vignetteIntensity": 0.8, "vignetteColor": [0, 0, 0]}]})", wall, light}));
    Color corner = p.mean(0, 0, 8, 8), centre = p.mean(W / 2 - 4, H / 2 - 4, W / 2 + 4, H / 2 + 4);
    EXPECT_LT(corner.r, plainCorner.r * 0.6f) << corner;
    EXPECT_NEAR(centre.r, plainCentre.r, 0.03f) << centre;

    // Exposure (the brightness setting) works in the picture, not on the display.
    auto* fx = tw.find("Cam")->getComponent<PostEffects>();
    fx->exposureKeyValue = 0.3f;
    tw.frames(1);
    EXPECT_LT(read(tw).mean(W / 2 - 4, H / 2 - 4, W / 2 + 4, H / 2 + 4).r, centre.r * 0.75f);
}

TEST_F(RenderOutput, RenderTextureShowsItsCamerasView) {
    TestWorld tw;
    Renderer& r = Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(scene({kCamera, kSpecimen, kFullLight,
        R"({"name": "Screen", "position": [0, 0, 0], "scale": [2, 2, 1], "components": [{"type": "MeshRenderer", "primitive": "Quad"}]})"})));
    auto target = Texture::renderTarget(64, 64);
    tw.find("Specimen/Scope")->getComponent<Camera>()->targetTexture = target;
    Material& screen = tw.find("Screen")->getComponent<MeshRenderer>()->material();
    screen.shader = "Unlit";
    screen.texture = target;
    tw.frames(2);

    ASSERT_TRUE(r.readPixels(*target));
    Color inTexture = target->getPixel(32, 32), edge = target->getPixel(1, 1);
    EXPECT_GT(inTexture.g, 0.6f) << inTexture;
    EXPECT_LT(inTexture.r, 0.3f) << inTexture;
    EXPECT_LT(edge.g, 0.1f) << edge;
    // And the main picture shows the texture on the screen quad.
    Color shown = read(tw).at(W / 2, H / 2);
    EXPECT_GT(shown.g, 0.5f) << shown;
    EXPECT_LT(shown.r, 0.3f) << shown;
}

TEST_F(RenderOutput, ARenderTextureIsDrawnOnlyWhileSomethingShowsIt) {
    TestWorld tw;
    Renderer& r = Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(scene({kCamera, kSpecimen, kFullLight})));
    auto target = Texture::renderTarget(64, 64);
    tw.find("Specimen/Scope")->getComponent<Camera>()->targetTexture = target;
    tw.frames(1);
    EXPECT_EQ(r.stats().cameras, 1) << "nothing shows the scope's picture";

    // The interface shows it: drawn in the same frame, before the interface reads it.
    uiDrawList().quads.push_back({{0, 0}, {80, 60}, {0, 0}, {1, 1}, Color::white(), target});
    tw.step();
    EXPECT_EQ(r.stats().cameras, 2);
    Color shown = read(tw).at(40, 30);
    EXPECT_GT(shown.g, 0.5f) << shown;
    EXPECT_LT(shown.r, 0.3f) << shown;

    // Read back once, it is drawn every frame from then on.
    ASSERT_TRUE(r.readPixels(*target));
    tw.frames(1);
    EXPECT_EQ(r.stats().cameras, 2);
    ASSERT_TRUE(r.readPixels(*target));
    EXPECT_GT(target->getPixel(32, 32).g, 0.6f);
}

TEST_F(RenderOutput, InterfaceQuadsDrawInPixelsOverTheScene) {
    TestWorld tw;
    Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(kCamera));
    auto tex = std::make_shared<Texture>(2, 1);
    tex->setPixel(0, 0, Color::white());
    tex->setPixel(1, 0, Color{1, 1, 1, 0});
    tex->filter = Texture::Filter::Point;
    uiDrawList().quads.push_back({{10, 20}, {50, 40}, {0, 0}, {1, 1}, Color{0.1f, 0.3f, 0.9f, 1}});
    // Textured: left half of the texture opaque, right half clear; clipped to x < 110.
    UiQuad textured{{80, 60}, {120, 100}, {0, 0}, {1, 1}, Color{1, 0.5f, 0, 1}, tex};
    textured.clipMax = {110, 1e9f};
    uiDrawList().quads.push_back(textured);
    tw.step();
    EXPECT_TRUE(uiDrawList().quads.empty());  // drawn, then cleared for the next frame
    Picture p = read(tw);
    Color q = p.at(30, 30);
    EXPECT_NEAR(q.r, 0.1f, 0.03f);
    EXPECT_NEAR(q.b, 0.9f, 0.03f);
    EXPECT_NEAR(p.at(30, 45).b, 0.1f, 0.03f);  // just below the rectangle: the background
    EXPECT_NEAR(p.at(90, 80).g, 0.5f, 0.03f);  // the opaque texel, tinted
    EXPECT_NEAR(p.at(105, 80).r, 0.1f, 0.03f);  // the clear texel shows the scene
    EXPECT_NEAR(p.at(115, 80).r, 0.1f, 0.03f);  // clipped away

    // Screenshots write the same picture.
    auto file = std::filesystem::temp_directory_path() / "nightlab-render-shot.png";
    std::string error;
    ASSERT_TRUE(display_->saveScreenshot(file.string(), error)) << error;
    auto shot = Texture::loadPng(file.string(), error);
    std::filesystem::remove(file);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width(), W);
    EXPECT_NEAR(shot->getPixel(30, 30).b, 0.9f, 0.03f);
}

TEST_F(RenderOutput, SpotLightShadowFallsBehindAnOccluder) {
    TestWorld tw;
    // Looking down at a floor lit by a spot straight above; a box between them.
    Picture p = render(tw, scene({
        R"({"name": "Cam", "tag": "MainCamera", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "fieldOfView": 60}]})",
        R"({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.02, 0.02, 0.02]}]})",
        R"({"name": "Floor", "components": [{"type": "MeshRenderer", "primitive": "Plane"}]})",
        R"({"name": "Box", "position": [-1.2, 1.5, 0], "scale": [0.8, 0.2, 0.8], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})",
        R"({"name": "Lamp", "position": [-1.2, 4, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Light", "lightType": "Spot", "spotAngle": 120, "range": 12, "intensity": 2, "shadows": true}]})"}));
    // Seen from above (+z up the picture, +x right): floor just beside the box, under its
    // shadow, against floor a little further from the lamp's axis, outside the shadow.
    Color shadowed = p.at(W / 2 - 13, H / 2), litFloor = p.at(W / 2 - 21, H / 2 - 17);
    EXPECT_LT(shadowed.r, litFloor.r * 0.5f) << "shadow " << shadowed << " lit " << litFloor;

    // Low quality turns shadows off.
    QualitySettings::setQualityLevel(0);
    tw.frames(1);
    Picture low = read(tw);
    QualitySettings::setQualityLevel(2);
    EXPECT_FALSE(Renderer::of(tw.world()).stats().shadowPass);
    EXPECT_GT(low.at(W / 2 - 13, H / 2).r, shadowed.r + 0.1f);
}

TEST_F(RenderOutput, ShadowMapIsRedrawnOnlyWhenACasterMoves) {
    TestWorld tw;
    Picture p = render(tw, scene({
        R"({"name": "Cam", "tag": "MainCamera", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "fieldOfView": 60}]})",
        R"({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.02, 0.02, 0.02]}]})",
        R"({"name": "Floor", "components": [{"type": "MeshRenderer", "primitive": "Plane"}]})",
        R"({"name": "Box", "position": [-1.2, 1.5, 0], "scale": [0.8, 0.2, 0.8], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})",
        R"({"name": "Lamp", "position": [-1.2, 4, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Light", "lightType": "Spot", "spotAngle": 120, "range": 12, "intensity": 2, "shadows": true}]})"}));
    auto& stats = Renderer::of(tw.world()).stats();
    EXPECT_TRUE(stats.shadowPass);
    EXPECT_EQ(stats.shadowRedraws, 0) << "nothing moved since the last frame";
    Color before = p.at(W / 2 - 13, H / 2);

    // The box moves away: the map is drawn again and the floor where its shadow was is lit.
    tw.find("Box")->transform().setPosition({2.5f, 1.5f, 0});
    tw.frames(1);
    EXPECT_EQ(stats.shadowRedraws, 1);
    Picture moved = read(tw);
    EXPECT_GT(moved.at(W / 2 - 13, H / 2).r, before.r * 2.f + 0.05f);
    tw.frames(1);
    EXPECT_EQ(stats.shadowRedraws, 0);
}

TEST_F(RenderOutput, WhatStandsWhollyBehindAWallIsNotDrawn) {
    TestWorld tw;
    // A grey wall fills the middle; a red box hides behind it, a green one peeks past its edge.
    Picture p = render(tw, scene({kCamera,
        kFullLight,
        R"({"name": "Wall", "position": [0, 0, 2], "scale": [2, 2, 0.1], "components": [{"type": "MeshRenderer", "primitive": "Cube",
            "colors": [{"name": "_Color", "value": [0.5, 0.5, 0.5]}]}]})",
        R"({"name": "Hidden", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "primitive": "Cube",
            "colors": [{"name": "_Color", "value": [1, 0, 0]}]}]})",
        R"({"name": "Peeking", "position": [1.6, 0, 4], "components": [{"type": "MeshRenderer", "primitive": "Cube",
            "colors": [{"name": "_Color", "value": [0, 1, 0]}]}]})"}));
    auto& stats = Renderer::of(tw.world()).stats();
    EXPECT_EQ(stats.occluded, 1);
    EXPECT_EQ(stats.objects, 2);
    Color wall = p.at(W / 2, H / 2);
    EXPECT_NEAR(wall.r, wall.g, 0.05f) << wall;
    // Seen past the wall's edge, the box that is only partly hidden is drawn.
    Color peek = p.mean(W / 2 + 30, H / 2 - 5, W / 2 + 45, H / 2 + 5);
    EXPECT_GT(peek.g, peek.r + 0.2f) << peek;
    // In the wireframe view, everything is drawn.
    tw.find("Cam")->addComponent<PostEffects>()->wireframe = true;
    tw.frames(1);
    EXPECT_EQ(stats.occluded, 0);
}

TEST_F(RenderOutput, ParticlesAndWireframeShow) {
    TestWorld tw;
    Picture p = render(tw, scene({kCamera,
        R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "shape": "Box", "shapeBox": [1, 1, 0],
            "startSpeed": 0, "startSize": 0.6, "startLifetime": 10, "emissionRate": 0, "bursts": [{"time": 0, "count": 40}],
            "startColor": [1, 0.6, 0.2, 1], "blend": "Additive"}]})"}), 3);
    EXPECT_EQ(Renderer::of(tw.world()).stats().particles, 40);
    Color c = p.mean(W / 2 - 10, H / 2 - 10, W / 2 + 10, H / 2 + 10);
    EXPECT_GT(c.r, 0.3f) << c;
    EXPECT_GT(c.r, c.b + 0.1f) << c;

    // The wireframe view leaves the inside of a big face as background.
    TestWorld tw2;
    Picture wire = render(tw2, scene({R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [
        {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}, {"type": "PostEffects", "wireframe": true,
         "vignetteIntensity": 0}]})",
        kFullLight,
        R"({"name": "Cube", "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})"}));
    EXPECT_LT(wire.at(W / 2 + 20, H / 2 - 10).r, 0.05f);
}

TEST_F(RenderOutput, AFarTextureShowsTheMeanOfItsTexels) {
    // Two unlit quads far off: one with a fine black-and-white check (odd sides, so every
    // level down to 1 x 1 is rounded), one with the flat grey that is its mean light.
    // A missing or wrong level would show black, white or a darker grey.
    auto check = std::make_shared<Texture>(75, 45);
    for (int y = 0; y < check->height(); ++y)
        for (int x = 0; x < check->width(); ++x) check->setPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    auto flat = std::make_shared<Texture>(1, 1);
    flat->pixels() = {188, 188, 188, 255};  // half the light of white, as stored in sRGB
    TestWorld tw;
    Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(scene({kCamera,
        R"({"name": "Checked", "position": [-3, 0, 37], "scale": [5, 3, 1], "components": [{"type": "MeshRenderer", "primitive": "Quad"}]})",
        R"({"name": "Flat", "position": [3, 0, 37], "scale": [5, 3, 1], "components": [{"type": "MeshRenderer", "primitive": "Quad"}]})"})));
    for (auto [name, tex] : {std::pair{"Checked", check}, std::pair{"Flat", flat}}) {
        Material& m = tw.find(name)->getComponent<MeshRenderer>()->material();
        m.shader = "Unlit";
        m.texture = tex;
    }
    tw.frames(2);
    Picture p = read(tw);
    int dx = static_cast<int>(3.f / 40.f / std::tan(30.f * 3.14159f / 180.f) * H / 2);
    Color checked = p.at(W / 2 - dx, H / 2), grey = p.at(W / 2 + dx, H / 2);
    EXPECT_GT(grey.r, 0.3f) << grey;
    EXPECT_NEAR(checked.r, grey.r, 0.04f) << "checked " << checked << " flat " << grey;
    EXPECT_NEAR(checked.g, grey.g, 0.04f);
}

TEST_F(RenderOutput, ALoadBuildsTheShadersOfWhatIsNotYetInView) {
    // Out of view at load: an unlit box behind the camera, a spark system that
    // bursts later, a line with no points yet. The first frames, turning round and the
    // burst must not compile shaders (a software rasteriser builds its code at the same time).
    test::ScratchAssets assets("render-warm",
                               R"({"buildList": ["Warm"], "layers": {"0": "Default"}, "tags": ["Untagged", "MainCamera"]})");
    assets.write("materials/unlit.json", R"({"shader": "Unlit", "color": [0.2, 0.8, 0.2, 1]})");
    assets.scene("Warm", scene({kCamera,
        R"({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.2, 0.2, 0.2]}]})",
        R"({"name": "Lamp", "position": [0, 2, 0], "components": [{"type": "Light", "lightType": "Point", "range": 8}]})",
        R"({"name": "Front", "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})",
        R"({"name": "Behind", "position": [0, 0, -8], "components": [{"type": "MeshRenderer", "primitive": "Cube",
            "material": "materials/unlit.json"}]})",
        R"({"name": "Sparks", "position": [0, 0, -8], "components": [{"type": "ParticleSystem", "startSpeed": 0,
            "startLifetime": 5, "emissionRate": 0, "bursts": [{"time": 0.2, "count": 5}], "blend": "Additive"}]})",
        R"({"name": "Beam", "components": [{"type": "LineRenderer"}]})"}));
    TestWorld tw;
    Renderer& r = Renderer::of(tw.world());
    ASSERT_TRUE(tw.loadScene("Warm"));
    int built = 0;
    auto frame = [&] {
        tw.frames(1);
        built += r.stats().programsBuilt;
    };
    frame();
    tw.find("Cam")->transform().setRotation(Quaternion::euler(0, 180, 0));
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(r.stats().particles, 5);
    tw.find("Beam")->getComponent<LineRenderer>()->setPositions({{-1, 0, -6}, {1, 0, -6}});
    frame();
    EXPECT_EQ(built, 0);
}

// The same shaders on an OpenGL ES 3.0 context, as phones run them.
TEST(RenderOutputGles, ShadersCompileAndDrawOnOpenGlEs) {
    DisplayOptions o;
    o.width = W;
    o.height = H;
    o.offscreen = true;
    o.gles = true;
    o.icon.clear();
    std::string why;
    std::unique_ptr<Display> d = openDisplay(o, why);
    if (!d) GTEST_SKIP() << "no offscreen GL context on this machine: " << why;
    if (!d->gles()) GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context (" << d->glDescription() << ")";
    TestWorld tw;
    Renderer& r = Renderer::of(tw.world());
    ASSERT_TRUE(r.ready()) << "see the log for the shader that failed";
    ASSERT_TRUE(tw.build(scene({kCamera,
        R"({"name": "Cube", "rotation": [0, 45, 0], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]})",
        R"({"name": "Lamp", "position": [-2, 0, -1], "components": [{"type": "Light", "range": 6, "intensity": 2, "shadows": true}]})",
        R"({"name": "Key", "position": [0, 3, -1], "rotation": [80, 0, 0], "components": [{"type": "Light", "lightType": "Spot", "shadows": true}]})",
        R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "startSize": 0.2}]})"})));
    tw.frames(3);
    EXPECT_FALSE(tw.log().contains("does not compile"));
    EXPECT_FALSE(tw.log().contains("does not link"));
    Picture p;
    ASSERT_TRUE(r.readFrame(p.px, p.w, p.h));
    EXPECT_GT(p.at(W / 2 - 12, H / 2).r, p.at(5, 5).r + 0.1f);
}

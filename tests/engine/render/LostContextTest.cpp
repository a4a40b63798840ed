// A GL context lost and replaced (a phone resuming): the old context is really destroyed and a
// new one, sharing nothing, is made current, as SDL does on resume. The next frame must look
// the same as before, with no GL error on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

// The sampled positions and areas below are worked out for this size. A frame read back holds 160
// * 120 * 4 = 76800 bytes.
constexpr int W = 160, H = 120;
constexpr unsigned kNoError = 0;

// Looked up through SDL: the tests do not link the GL loader.
unsigned glError() {
    using Fn = unsigned (*)();
    auto fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress("glGetError"));
    // A failed lookup reads as no error, which also ends drainGlErrors at its first turn.
    return fn ? fn() : kNoError;
}
// GL answers true only for a name that has been bound at least once in the current context; a name
// merely handed out by glGenTextures does not count yet.
bool glIsTextureName(std::uint32_t name) {
    using Fn = unsigned char (*)(unsigned);
    auto fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress("glIsTexture"));
    return fn && fn(name) != 0;
}
// A texture made in the current context, outside the renderer.
std::uint32_t makeOwnTexture() {
    using Gen = void (*)(int, unsigned*);
    using Bind = void (*)(unsigned, unsigned);
    auto gen = reinterpret_cast<Gen>(SDL_GL_GetProcAddress("glGenTextures"));
    auto bind = reinterpret_cast<Bind>(SDL_GL_GetProcAddress("glBindTexture"));
    unsigned name = 0;
    if (gen && bind) {
        gen(1, &name);
        // Generating only reserves the number. The first bind creates the texture object, and
        // without it glIsTextureName would be false for this name.
        bind(0x0DE1 /* GL_TEXTURE_2D */, name);
    }
    return name;
}
// GL may hold several error flags at once and each call takes one, so reading goes on until none
// is left. The first is returned, as the later ones may follow from it. The limit of 16 ends the
// loop where glGetError keeps failing, as it can without a usable context.
unsigned drainGlErrors() {
    unsigned first = kNoError;
    for (int i = 0; i < 16; ++i) {
        unsigned e = glError();
        if (e == kNoError) break;
        if (first == kNoError) first = e;
    }
    return first;
}

// Both kinds of context: the phone's is OpenGL ES.
struct LostContext : ::testing::TestWithParam<bool> {
    // Owned by the fixture, so it outlives the TestWorld inside each test body: the renderer is
    // gone before the display that holds its context.
    std::unique_ptr<Display> display;
    std::string why;

    void SetUp() override {
        DisplayOptions o;
        o.width = W;
        o.height = H;
        o.offscreen = true;
        o.icon.clear();
        o.gles = GetParam();
        display = openDisplay(o, why);
        // Skipping in SetUp also keeps the test body from running, so the tests may use display
        // without checking it for null.
        if (!display) GTEST_SKIP() << "no offscreen GL context on this machine: " << why;
        // A driver may open a context of the other kind than the one asked for. Running on it
        // would test the same kind twice under two names.
        if (display->gles() != GetParam()) GTEST_SKIP() << "this driver offers no such context (" << display->glDescription() << ")";
        QualitySettings::setQualityLevel(2);
        display->pumpEvents(nullptr);  // whatever SDL queued while opening
    }

    // Returns four bytes a pixel, row by row from the top. The checks are EXPECT because ASSERT
    // can only be used in functions returning void.
    std::vector<std::uint8_t> read(TestWorld& tw) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::of(tw.world()).readFrame(px, w, h));
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return px;
    }
};

// Looking down at a checkered floor under a shadow-casting spot, a box between them; a
// scope camera's picture on a screen and a line of text in the interface.
const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.1, 0.1], "fieldOfView": 60}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.1, 0.1, 0.1]}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "primitive": "Plane"}]},
    {"name": "Box", "position": [-1.2, 1.5, 0], "scale": [0.8, 0.2, 0.8], "components": [{"type": "MeshRenderer", "primitive": "Cube"}]},
    {"name": "Lamp", "position": [-1.2, 4, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Light", "lightType": "Spot", "spotAngle": 120, "range": 12, "intensity": 2, "shadows": true}]},
    {"name": "Specimen", "position": [50, 0, 0], "components": [{"type": "MeshRenderer", "primitive": "Cube",
        "colors": [{"name": "_Color", "value": [0.1, 0.9, 0.2]}]}],
        "children": [{"name": "Scope", "position": [0, 0, -2], "components": [{"type": "Camera",
            "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "fieldOfView": 40}]}]},
    {"name": "Screen", "position": [1.5, 1, -1], "rotation": [90, 0, 0], "scale": [1.2, 1.2, 1], "components": [
        {"type": "MeshRenderer", "primitive": "Quad"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [150, 30]},
            {"type": "Text", "text": "NIGHTLAB", "fontSize": 22}]}]}]})";

}  // namespace

TEST_P(LostContext, TheNextFrameLooksAsBeforeWithNoGlError) {
    TestWorld tw;
    Renderer& r = Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(kScene));
    auto checker = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker->setPixel(x, y, (x + y) % 2 ? Color{0.9f, 0.8f, 0.3f, 1} : Color{0.2f, 0.3f, 0.8f, 1});
    checker->filter = Texture::Filter::Point;
    checker->apply();
    tw.get<MeshRenderer>("Floor")->material().texture = checker;
    auto target = Texture::renderTarget(48, 48);
    tw.find("Specimen/Scope")->getComponent<Camera>()->targetTexture = target;
    Material& screen = tw.get<MeshRenderer>("Screen")->material();
    screen.shader = "Unlit";
    screen.texture = target;
    tw.get<MeshRenderer>("Specimen")->material().shader = "Unlit";  // no light reaches it
    tw.frames(2);
    EXPECT_EQ(drainGlErrors(), kNoError);
    EXPECT_TRUE(r.stats().shadowPass);
    // The main camera and the scope camera, which draws into its target texture.
    EXPECT_EQ(r.stats().cameras, 2);
    std::vector<std::uint8_t> before = read(tw);
    // Kept by value, because the upload into the new context gives the texture a handle of its
    // own.
    std::uint32_t oldName = checker->gpuHandle;
    ASSERT_NE(oldName, 0u);

    ASSERT_TRUE(display->replaceContextForTest(why)) << why;
    // This has to come before the next frame. The new context may hand out the same number again
    // once the renderer uploads, and the old name would then look alive.
    EXPECT_FALSE(glIsTextureName(oldName)) << "the new context shares nothing with the old one";
    // Emptied so that the count below covers only what pumpEvents reports about this loss.
    tw.log().clear();
    display->pumpEvents(nullptr);
    EXPECT_TRUE(display->hasContext());
    EXPECT_EQ(tw.log().count("the GL context was lost and replaced"), 1);
    tw.frames(2);
    EXPECT_EQ(drainGlErrors(), kNoError);
    EXPECT_TRUE(glIsTextureName(checker->gpuHandle)) << "uploaded again into the new context";
    EXPECT_TRUE(r.stats().shadowPass);
    std::vector<std::uint8_t> after = read(tw);

    ASSERT_EQ(before.size(), after.size());
    int worst = 0;
    std::size_t off = 0, lit = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The bytes are promoted to int before the subtraction, so 10 - 12 gives -2 and not 254.
        int d = std::abs(before[i] - after[i]);
        worst = std::max(worst, d);
        off += d > 2;
        // Index i runs over channels, so i % 4 == 0 picks the red byte and lit counts pixels,
        // while off counts single channel values.
        lit += i % 4 == 0 && before[i] > 60;
    }
    EXPECT_LE(worst, 2) << off << " channel values differ";
    // One eighth of the picture: 160 * 120 / 8 = 2400 pixels.
    EXPECT_GT(lit, static_cast<std::size_t>(W * H / 8)) << "the picture compared holds the scene, not a cleared frame";
    // The scope's picture on the screen is green, the text's glyphs are bright.
    auto px = [&](int x, int y, int c) { return after[(static_cast<std::size_t>(y) * W + x) * 4 + c]; };
    // The middle of the screen quad. It lies 5 m below the camera, where 60 degrees show 5 *
    // tan(30) = 2.89 m to each side of the centre in height, or 60 pixels. So x = 80 + 1.5 / 2.89
    // * 60 = 111 and, with z = -1 pointing down the picture, y = 60 + 1 / 2.89 * 60 = 81.
    EXPECT_GT(px(111, 81, 1), 120);
    EXPECT_LT(px(111, 81, 0), 80);
    int textBright = 0;
    // The label's own rectangle, 150 by 30 from the top left corner. Asking for all three channels
    // tells the glyphs from the yellow squares of the floor, whose blue is only 0.3.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 150; ++x) textBright += px(x, y, 0) > 200 && px(x, y, 1) > 200 && px(x, y, 2) > 200;
    EXPECT_GT(textBright, 20) << "the text is drawn after the loss";

    // Closing afterwards deletes only the new context's names: no error either.
    tw.world().removeSystem<Renderer>();
    EXPECT_EQ(drainGlErrors(), kNoError);
}

TEST_P(LostContext, ATargetsResetWithTheSameContextLosesNothing) {
    TestWorld tw;
    Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(kScene));
    tw.frames(1);
    // Taken after a drawn frame, so it is the generation the renderer's objects were made under.
    std::uint64_t generation = platform::glContextGeneration();
    SDL_Event e{};
    // Only the event is sent and the context stays as it is. The event alone must not be taken for
    // a loss, or everything would be uploaded again for nothing.
    e.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&e);
    display->pumpEvents(nullptr);
    EXPECT_EQ(platform::glContextGeneration(), generation);
    EXPECT_FALSE(tw.log().contains("GL context was lost"));
    tw.frames(1);
    EXPECT_EQ(drainGlErrors(), kNoError);
}

TEST_P(LostContext, ClosingAfterTheLossDeletesNothingOfTheNewContext) {
    TestWorld tw;
    Renderer::of(tw.world());
    ASSERT_TRUE(tw.build(kScene));
    tw.frames(1);
    ASSERT_TRUE(display->replaceContextForTest(why)) << why;
    display->pumpEvents(nullptr);
    // The new context hands out the same small numbers the renderer's dead names had.
    std::uint32_t own = makeOwnTexture();
    // Also stops the test when the GL functions were not found: the name is then 0, which is never
    // a texture.
    ASSERT_TRUE(glIsTextureName(own));
    // No frame was drawn since the loss, so the renderer goes away still holding names from the
    // old context. Deleting them by number here would hit textures such as the one just made.
    tw.world().removeSystem<Renderer>();
    EXPECT_TRUE(glIsTextureName(own)) << "texture " << own << " was deleted by a renderer of the old context";
    EXPECT_EQ(drainGlErrors(), kNoError);
}

// The parameter is what SetUp asks for as gles: false for desktop GL, true for OpenGL ES.
INSTANTIATE_TEST_SUITE_P(Contexts, LostContext, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenGlEs" : "OpenGlCore"; });

// Rendering data without pixels: cameras, materials, particles, meshes, textures, trails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

// Fine enough for directions and positions in metres. Comparisons in pixels pass a wider 0.01,
// since projecting multiplies the rounding error by the screen size.
constexpr float kTol = 1e-3f;

// Compares each component on its own and prints both whole vectors, so that one failing axis still
// shows the full picture.
void expectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

// Headless screens are a recorded size; each test sets its own and puts the old one back.
struct ScreenSize {
    // These initialisers run before the constructor's body, so they record the old size before
    // setResolution replaces it. Moving them into the body after that call would restore the wrong
    // size.
    int w = Screen::width(), h = Screen::height();
    bool fs = Screen::fullScreen();
    ScreenSize(int nw, int nh) { Screen::setResolution(nw, nh, false); }
    // Runs on an early return from a failed ASSERT too, so the next test does not inherit this
    // size.
    ~ScreenSize() { Screen::setResolution(w, h, fs); }
};

}  // namespace

// ------------------------------------------------------------------ cameras

TEST(RenderCamera, RaysAndScreenPointsMatchTheProjection) {
    // Declared before the world, so it is destroyed after it: the old size returns only when no
    // camera of this test is left.
    ScreenSize screen(200, 100);
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 90}]})"));
    Camera* cam = tw.get<Camera>("Cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);

    // Through the centre: straight ahead from the near plane.
    Ray r = cam->screenPointToRay({100, 50});
    // The ray starts on the near plane and not at the eye. The scene gives no near distance, so
    // 0.1 is the camera's default.
    expectNear(r.origin, {0, 0, 0.1f});
    expectNear(r.direction, {0, 0, 1});
    // The right edge at 90 degrees vertical and aspect 2: x/z = 2. The top edge (y = 0): y/z = 1.
    expectNear(cam->screenPointToRay({200, 50}).direction, Vector3{2, 0, 1}.normalized());
    expectNear(cam->screenPointToRay({100, 0}).direction, Vector3{0, 1, 1}.normalized());
    // Viewport y runs down as screen y does: {0.5, 1} is the same point as pixel {100, 100}, the
    // middle of the bottom edge.
    expectNear(cam->viewportPointToRay({0.5f, 1.f}).direction, Vector3{0, -1, 1}.normalized());

    // Screen z is the depth along the view in metres. For {-1, -0.5, 1}, half the width at depth 1
    // is 2 m and half the height 1 m, so x = 100 - 1 / 2 * 100 = 50 and y = 50 + 0.5 * 50 = 75.
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 5}, {100, 50, 5}},
        {{2, 0, 1}, {200, 50, 1}},
        {{0, 1, 1}, {100, 0, 1}},
        {{-1, -0.5f, 1}, {50, 75, 1}},
        {{0, 0, -4}, {100, 50, -4}},  // behind: negative depth
    };
    // Both directions are tried with the same numbers, except for the point behind the camera,
    // which is only projected.
    for (auto& c : cases) {
        expectNear(cam->worldToScreenPoint(c.world), c.screen, 0.01f);
        // And back again from the screen point with its depth.
        if (c.screen.z > 0) expectNear(cam->screenToWorldPoint(c.screen), c.world, 0.01f);
    }

    // Turned to look along +x (yaw 90) and moved: the same rules in its own frame.
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setEulerAngles({0, 90, 0});
    // The point is 5 m from the camera along +x, which is now straight ahead: the centre of the
    // screen at depth 5.
    expectNear(cam->worldToScreenPoint({6, 2, 3}), {100, 50, 5}, 0.01f);
    expectNear(cam->screenPointToRay({100, 50}).direction, {1, 0, 0});
    // With yaw 90 the camera's right is -z, so the edge ray runs along (1, 0, -2). Ten metres on,
    // z is 3 - 10 * 0.894, about -5.9.
    Vector3 hit = cam->screenPointToRay({200, 50}).getPoint(10);  // right edge points towards -z
    EXPECT_LT(hit.z, 3.f);
}

TEST(RenderCamera, OrthographicAndTargetTextureSizes) {
    ScreenSize screen(200, 100);
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Cam", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]})"));
    Camera* cam = tw.get<Camera>("Cam");
    // Half height 5 m, half width 10 m.
    expectNear(cam->worldToScreenPoint({2, 0, 10}), {120, 50, 10}, 0.01f);
    // Without perspective the pixel moves the ray's origin and leaves its direction alone. Pixel
    // (0, 0) is the top left corner, 10 m to the left and 5 m up, on the near plane.
    Ray r = cam->screenPointToRay({0, 0});
    expectNear(r.origin, {-10, 5, 0.1f}, 0.01f);
    expectNear(r.direction, {0, 0, 1});

    // From here on the texture's size counts instead of the screen's. Rays and points would be off
    // if the two were mixed.
    cam->targetTexture = Texture::renderTarget(64, 32);
    EXPECT_EQ(cam->pixelWidth(), 64);
    EXPECT_EQ(cam->pixelHeight(), 32);
    expectNear(cam->worldToViewportPoint({0, 0, 3}), {0.5f, 0.5f, 3});
}

TEST(RenderCamera, MainIsTheEnabledTaggedCameraOnAnActiveObject) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Other", "components": [{"type": "Camera"}]},
        {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"));
    EXPECT_EQ(Camera::main(), tw.get<Camera>("Main"));
    tw.get<Camera>("Main")->setEnabled(false);
    // There is no falling back to the untagged camera, so callers have to be ready for null.
    EXPECT_EQ(Camera::main(), nullptr);
    tw.get<Camera>("Main")->setEnabled(true);
    // The component itself is enabled again here, so this checks the object's active state
    // separately from the component's.
    tw.find("Main")->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Only "Other" is left, so the list leaves out cameras on inactive objects as well.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

// ------------------------------------------------------------------ materials

TEST(RenderMaterial, OwnCopyLeavesTheSharedMaterialAlone) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "primitive": "Cube"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "primitive": "Cube"}]}]})"));
    auto shared = std::make_shared<Material>();
    shared->color = Color::red();
    shared->setFloat("_Grime", 0.5f);
    auto* a = tw.get<MeshRenderer>("A");
    auto* b = tw.get<MeshRenderer>("B");
    // Both renderers point at one material, which neither has copied so far.
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // The first call to material() makes the copy, taking over the colour and the named floats as
    // they are at that moment. Code that only reads should use drawMaterial() or the getters,
    // which need no copy.
    Material& own = a->material();
    EXPECT_EQ(own.color, Color::red());
    EXPECT_FLOAT_EQ(own.getFloat("_Grime"), 0.5f);
    own.setColor("_Color", Color::blue());
    EXPECT_EQ(&a->material(), &own);  // the same copy every time
    EXPECT_EQ(shared->color, Color::red());
    // Drawing prefers the renderer's own copy. B never asked for one and still draws with the
    // shared material itself.
    EXPECT_EQ(a->drawMaterial(), &own);
    EXPECT_EQ(b->drawMaterial(), shared.get());
    // Changing the shared material reaches every renderer without a copy.
    shared->setFloat("_Grime", 1.f);
    EXPECT_FLOAT_EQ(b->getFloat("_Grime"), 1.f);
    // The copy was taken when the value was 0.5, and later changes to the shared material no
    // longer reach it.
    EXPECT_FLOAT_EQ(a->getFloat("_Grime"), 0.5f);
}

TEST(RenderMaterial, PerObjectOverridesReplaceOneEntryAndKeepTheOthers) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Plug", "components": [{"type": "MeshRenderer", "primitive": "Cylinder",
        "colors": [{"name": "_Color", "value": "#ff0000"}, {"name": "_EmissionColor", "value": [0, 1, 0]}],
        "floats": [{"name": "_Smoothness", "value": 0.8}]}]})"));
    auto* r = tw.get<MeshRenderer>("Plug");
    // The scene already gives an entry for this name, so the call must replace it. Adding a second
    // one would make the size checked below 3 and leave two values for one name.
    r->setColor("_Color", Color::blue());
    EXPECT_EQ(r->getColor("_Color"), Color::blue());
    EXPECT_EQ(r->getColor("_EmissionColor"), (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(r->getFloat("_Smoothness"), 0.8f);
    EXPECT_EQ(r->colors.size(), 2u);
    EXPECT_FALSE(r->hasOwnMaterial());  // overrides never copy the material
    // Without an override the material's value shows through.
    EXPECT_FALSE(r->hasOverride("_Emission"));
    // No override has this name, so the value comes from the material the renderer draws with,
    // here the default of 1.
    EXPECT_FLOAT_EQ(r->getFloat("_Emission"), 1.f);
    r->clearOverrides();
    // Clearing drops the overrides read from the scene as well, not only those set by code. The
    // red from the scene is gone and the material's white shows.
    EXPECT_EQ(r->getColor("_Color"), Color::white());
}

TEST(RenderMaterial, ParsesMapsAndListsAndNamesBadFields) {
    std::string error;
    auto m = Material::parse(R"({"shader": "Unlit", "color": "#336699", "emissionColor": [0.2, 0.9, 0.7],
        "emission": 3, "blend": "Additive", "floats": {"_VignetteIntensity": 1.5},
        "colors": [{"name": "_VignetteColor", "value": "#200000"}]})", "materials/test.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, "Unlit");
    // Hex digits become a fraction of 255: 0x66 is 102, and 102 / 255 = 0.4.
    EXPECT_NEAR(m->color.g, 0.4f, 1e-3f);
    EXPECT_EQ(m->blend, Material::Blend::Additive);
    EXPECT_FLOAT_EQ(m->getFloat("_VignetteIntensity"), 1.5f);
    // The field "emission" is reached by the property name "_Emission" too, so code that goes by
    // names sees what the file set through fields.
    EXPECT_FLOAT_EQ(m->getFloat("_Emission"), 3.f);
    EXPECT_TRUE(m->hasProperty("_VignetteColor"));
    EXPECT_TRUE(m->hasProperty("_Color"));
    // The getters answer with a fallback for an unknown name, so only hasProperty can tell a
    // missing property from one that happens to equal the fallback.
    EXPECT_FALSE(m->hasProperty("_Nothing"));
    EXPECT_EQ(m->getColor("_Nothing", Color::gray()), Color::gray());
    // A copy is independent.
    auto c = m->clone();
    c->setFloat("_VignetteIntensity", 0);
    EXPECT_FLOAT_EQ(m->getFloat("_VignetteIntensity"), 1.5f);

    // One mistake per case. The message must hold the path down to the field, such as
    // "Material.floats._X" for an entry inside a map. A misspelt field name and a missing texture
    // file fail the whole parse instead of being skipped.
    struct Bad {
        const char* json;
        const char* mentions;
    } bad[] = {
        {R"({"color": "purple"})", "materials/bad.json: Material.color"},
        {R"({"blend": "Multiply"})", "Material.blend"},
        {R"({"floats": {"_X": "high"}})", "Material.floats._X"},
        {R"({"texture": "textures/none.png"})", "Material.texture"},
        {R"({"colour": [1, 0, 0]})", "Material.colour: no such field"},
        {R"({"shader": )", "materials/bad.json"},
    };
    for (auto& b : bad) {
        std::string why;
        EXPECT_FALSE(Material::parse(b.json, "materials/bad.json", why)) << b.json;
        EXPECT_NE(why.find(b.mentions), std::string::npos) << why;
    }
}

TEST(RenderMaterial, BadPrimitiveNameIsReportedOnceWithTheObject) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Crate", "components": [{"type": "MeshRenderer", "primitive": "Cub"}]})"));
    // Several frames, because a fault in the scene would otherwise be logged again each time the
    // renderer is drawn.
    tw.frames(3);
    EXPECT_EQ(tw.log().count("Crate: MeshRenderer.primitive: \"Cub\""), 1);
    // The bad name leaves the renderer without a mesh and the scene still builds, so code using
    // sharedMesh() must expect null.
    EXPECT_EQ(tw.get<MeshRenderer>("Crate")->sharedMesh(), nullptr);
}

// ------------------------------------------------------------------ particles

TEST(RenderParticles, EmissionOverTimeBurstsAndCap) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Rate", "components": [{"type": "ParticleSystem", "emissionRate": 10, "startLifetime": 5}]},
        {"name": "Burst", "components": [{"type": "ParticleSystem", "emissionRate": 0, "startLifetime": 5,
            "duration": 2, "bursts": [{"time": 0, "count": 30}, {"time": 1, "count": 5}]}]},
        {"name": "Short", "components": [{"type": "ParticleSystem", "emissionRate": 20, "startLifetime": 0.5}]},
        {"name": "Capped", "components": [{"type": "ParticleSystem", "emissionRate": 1000, "maxParticles": 50}]},
        {"name": "Idle", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})"));
    // The count is rate times time: 10 per second over 0.1 s is one particle. The burst at time 0
    // fires within this first step. With a lifetime of 5 s nothing from "Rate" or "Burst" dies
    // during the test, so their counts only grow.
    tw.step(0.1f);
    EXPECT_EQ(tw.get<ParticleSystem>("Rate")->particleCount(), 1);
    EXPECT_EQ(tw.get<ParticleSystem>("Burst")->particleCount(), 30);
    tw.frames(4, 0.1f);  // 0.5 s
    EXPECT_EQ(tw.get<ParticleSystem>("Rate")->particleCount(), 5);
    EXPECT_EQ(tw.get<ParticleSystem>("Burst")->particleCount(), 30);
    tw.frames(10, 0.1f);  // 1.5 s: the second burst came
    EXPECT_EQ(tw.get<ParticleSystem>("Rate")->particleCount(), 15);
    EXPECT_EQ(tw.get<ParticleSystem>("Burst")->particleCount(), 35);
    tw.frames(10, 0.1f);  // 2.5 s: the next cycle fired its first burst again
    // 35 from the first cycle and 30 from the burst at 2.0 s make 65. The second burst of this
    // cycle would be due at 3 s.
    EXPECT_EQ(tw.get<ParticleSystem>("Burst")->particleCount(), 65);
    // Born and dying at 20/s with half a second to live: about 10 alive.
    EXPECT_NEAR(tw.get<ParticleSystem>("Short")->particleCount(), 10, 1);
    // The first step alone asks for 1000 * 0.1 = 100 particles, twice what maxParticles allows.
    // Emission has to stop at the cap, not trim the list afterwards in view of the caller.
    EXPECT_EQ(tw.get<ParticleSystem>("Capped")->particleCount(), 50);
    EXPECT_EQ(tw.get<ParticleSystem>("Idle")->particleCount(), 0);
    EXPECT_FALSE(tw.get<ParticleSystem>("Idle")->isPlaying());
}

TEST(RenderParticles, PlayStopAndOneShotLifetime) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Lines", "components": [{"type": "ParticleSystem", "emissionRate": 10, "startLifetime": 1, "playOnAwake": false}]},
        {"name": "Shot", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.5, "emissionRate": 20, "startLifetime": 0.3}]}]})"));
    auto* lines = tw.get<ParticleSystem>("Lines");
    auto* shot = tw.get<ParticleSystem>("Shot");
    lines->play();
    tw.advance(0.5f, 0.05f);
    // Playing again every frame (as the speed lines do) keeps it going instead of restarting.
    for (int i = 0; i < 10; ++i) {
        // play() must leave the clock of a running system alone. Were it to restart each time,
        // time() would stay near zero and not reach 1 s.
        lines->play();
        tw.step(0.05f);
    }
    // One second in all, 0.5 s before the loop and 10 * 0.05 s within it, at 10 particles a
    // second.
    EXPECT_EQ(lines->particleCount(), 10);
    EXPECT_NEAR(lines->time(), 1.f, 0.01f);
    lines->stop();
    // After stop() the system counts as not playing at once, although its particles are still
    // alive and moving. Ending by itself is different, as the one-shot system below shows.
    EXPECT_FALSE(lines->isPlaying());
    int before = lines->particleCount();
    tw.frames(10, 0.05f);
    EXPECT_LT(lines->particleCount(), before);  // no new ones, the old ones die
    // Together with the ten frames before, 22 * 0.05 = 1.1 s have passed since the stop, longer
    // than the lifetime of 1 s.
    tw.frames(12, 0.05f);
    EXPECT_EQ(lines->particleCount(), 0);

    shot->play();
    EXPECT_TRUE(shot->isPlaying());
    tw.advance(0.5f, 0.05f);
    // The duration of 0.5 s is over and looping is off, so emission ends. The particles born last
    // still have up to 0.3 s to live, which the 0.4 s below cover.
    EXPECT_FALSE(shot->isEmitting());
    EXPECT_TRUE(shot->isPlaying());  // until the last particle died
    tw.advance(0.4f, 0.05f);
    EXPECT_EQ(shot->particleCount(), 0);
    EXPECT_FALSE(shot->isPlaying());
}

TEST(RenderParticles, SpaceGravityAndHiddenObjects) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "World", "components": [{"type": "ParticleSystem", "simulationSpace": "World", "emissionRate": 0, "shape": "Point",
            "bursts": [{"time": 0, "count": 1}], "startSpeed": 0, "gravityModifier": 1, "startLifetime": 10}]},
        {"name": "Local", "components": [{"type": "ParticleSystem", "emissionRate": 0, "shape": "Box", "shapeBox": [0, 0, 0],
            "bursts": [{"time": 0, "count": 1}], "startSpeed": 0, "startLifetime": 10}]}]})"));
    // Both particles must be born while their objects stand at the origin. Moving the objects
    // first would give both systems the same answer and show no difference between the spaces.
    tw.step(0.02f);
    auto* w = tw.get<ParticleSystem>("World");
    auto* l = tw.get<ParticleSystem>("Local");
    tw.find("World")->transform().setPosition({5, 0, 0});
    tw.find("Local")->transform().setPosition({5, 0, 0});
    tw.advance(1.f, 0.02f);
    ASSERT_EQ(w->particleCount(), 1);
    // Stored positions are in the system's own simulation space, so they have to go through
    // worldPosition before two systems can be compared.
    Vector3 wp = w->worldPosition(w->particles()[0]);
    EXPECT_NEAR(wp.x, 0.f, 1e-4f);          // stayed where it was born
    // With no start speed only gravity acts: half of 9.81 over one second is 4.9 m. The tolerance
    // of 0.3 leaves room for the extra first step and for moving in steps of 0.02 s.
    EXPECT_NEAR(wp.y, -0.5f * 9.81f, 0.3f);  // fell for a second
    expectNear(l->worldPosition(l->particles()[0]), {5, 0, 0});  // moved with its object

    SceneObject& local = l->sceneObject();
    local.setActive(false);
    // Hiding the object empties the system at once, without waiting for a frame.
    EXPECT_EQ(l->particleCount(), 0);
    local.setActive(true);
    // Activating alone emits nothing that is checked here; the burst at time 0 needs a step to
    // fire.
    tw.step(0.02f);
    EXPECT_EQ(l->particleCount(), 1);  // shown again: starts afresh, bursts included
}

TEST(RenderParticles, SizeAndColourOverLifetime) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "P", "components": [{"type": "ParticleSystem", "emissionRate": 0,
        "bursts": [{"time": 0, "count": 1}], "startLifetime": 2, "startSize": 2, "startColor": [1, 1, 1, 1],
        "sizeOverLifetime": [[0, 1], [1, 0]], "colorOverLifetime": [[1, 0, 0, 1], [0, 0, 1, 0]]}]})"));
    // A thousand steps of 1 ms make one second, half of the lifetime. Steps this short keep the
    // age near 1 whether or not the step of birth is counted in full.
    tw.frames(1000, 0.001f);
    auto* p = tw.get<ParticleSystem>("P");
    ASSERT_EQ(p->particleCount(), 1);
    const auto& part = p->particles()[0];
    EXPECT_NEAR(part.age, 1.f, 0.01f);
    // Over a lifetime the curve is a factor on the start size: 2 * 0.5 = 1. The colour lies
    // halfway between opaque red and transparent blue, so red, blue and alpha are each 0.5.
    EXPECT_NEAR(p->sizeOf(part), 1.f, 0.05f);
    Color c = p->colorOf(part);
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
}

// ------------------------------------------------------------------ lines, trails, settings, poses

TEST(RenderLines, TrailPointsExpireAndLinesFollowTheirSpace) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Tracer", "components": [{"type": "TrailRenderer", "time": 0.2, "minVertexDistance": 0.01}]},
        {"name": "Beam", "position": [0, 1, 0], "components": [{"type": "LineRenderer", "useWorldSpace": false,
            "positions": [[0, 0, 0], [0, 0, 2]]}]}]})"));
    auto* trail = tw.get<TrailRenderer>("Tracer");
    for (int i = 0; i < 10; ++i) {
        // Each move of 1 m is far above minVertexDistance, so each step leaves a point. An object
        // that moves less than that distance adds none.
        tw.find("Tracer")->transform().setPosition({static_cast<float>(i), 0, 0});
        tw.step(0.05f);
    }
    // 0.2 s of points at 20 frames per second, newest last.
    EXPECT_GE(trail->points().size(), 4u);
    // 0.2 s at 0.05 s a step is four points. A fifth is allowed because a point exactly at the age
    // limit may or may not have expired, depending on rounding.
    EXPECT_LE(trail->points().size(), 5u);
    expectNear(trail->points().back().position, {9, 0, 0});
    tw.advance(0.5f, 0.05f);  // standing still: the tail catches up
    EXPECT_LE(trail->points().size(), 2u);

    auto* beam = tw.get<LineRenderer>("Beam");
    auto pts = beam->worldPositions();
    ASSERT_EQ(pts.size(), 2u);
    // With useWorldSpace off the points are relative to the object: (0, 0, 2) on an object at (0,
    // 1, 0) is (0, 1, 2).
    expectNear(pts[1], {0, 1, 2});
    // The count has to grow first, since setPosition does not extend the line. Index 2 becomes
    // valid only through this call.
    beam->setPositionCount(3);
    beam->setPosition(2, {1, 0, 0});
    beam->setPosition(7, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(beam->positionCount(), 3);
    expectNear(beam->getPosition(2), {1, 0, 0});
}

TEST(RenderSettingsApi, StaticCallsReachTheScenesSettings) {
    TestWorld tw;
    RenderSettings::setAmbientLight(Color{0.1f, 0.2f, 0.3f, 1});  // no component: the world's defaults
    // The static calls work before the scene has a settings component, so code may use them at any
    // point of loading.
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.1f, 0.2f, 0.3f, 1}));
    ASSERT_TRUE(tw.build(R"({"name": "Settings", "components": [{"type": "RenderSettings",
        "ambientColor": "#102030", "fog": true, "fogMode": "Linear", "fogEndDistance": 40}]})"));
    auto* rs = tw.get<RenderSettings>("Settings");
    // The component takes over from the world's defaults as soon as it exists: green is now 0x20,
    // 32 / 255 = 0.125, and not the 0.2 set before.
    EXPECT_NEAR(RenderSettings::ambientLight().g, 0x20 / 255.f, 1e-4f);
    RenderSettings::setAmbientLight(Color::red());
    // The static setter writes into the component itself, so both ways of reading agree.
    EXPECT_EQ(rs->ambientColor, Color::red());
    EXPECT_TRUE(RenderSettings::fogEnabled());
    EXPECT_EQ(rs->fogMode, FogMode::Linear);
}

TEST(RenderPoses, InterpolatedPosesMoveTheBodyAndItsChildren) {
    TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Body", "position": [1, 0, 0], "children": [{"name": "Lamp", "position": [0, 2, 0]}]})"));
    RenderScene& rs = RenderScene::of(tw.world());
    Transform& body = tw.find("Body")->transform();
    Transform& lamp = tw.find("Body/Lamp")->transform();
    // With no draw pose set, the matrix follows the plain transforms: (1, 0, 0) plus the child's
    // (0, 2, 0).
    expectNear(rs.drawMatrix(lamp).getPosition(), {1, 2, 0});
    // Only the body gets a pose, and the lamp follows through its parent. The roll turns its
    // offset (0, 2, 0) into (-2, 0, 0), so its x becomes 0.5 - 2 = -1.5.
    rs.setDrawPose(body, {0.5f, 0, 0}, Quaternion::euler(0, 0, 90));
    expectNear(rs.drawMatrix(body).getPosition(), {0.5f, 0, 0});
    // Rolled 90 degrees: the child's up offset turns to -x.
    expectNear(rs.drawMatrix(lamp).getPosition(), {-1.5f, 0, 0});
    expectNear(lamp.position(), {1, 2, 0});  // the game's transforms are untouched
    tw.step();
    // Draw poses do not outlast a frame. Whoever wants one has to set it again each time, or the
    // object is drawn at its transform.
    EXPECT_FALSE(rs.hasDrawPoses());
}

// ------------------------------------------------------------------ meshes and textures

TEST(RenderMesh, PrimitivesHaveTheirSizeAndOutwardClockwiseFaces) {
    struct Case {
        Mesh::Primitive p;
        const char* name;
        Vector3 extents;
        // The cube has 6 * 4 = 24 because its faces share no corners, each needing its own normal.
        // The plane is a grid of 11 * 11 = 121 points.
        std::size_t vertices;  // 0: not checked
    } cases[] = {
        {Mesh::Primitive::Cube, "Cube", {0.5f, 0.5f, 0.5f}, 24},
        {Mesh::Primitive::Sphere, "sphere", {0.5f, 0.5f, 0.5f}, 0},
        {Mesh::Primitive::Capsule, "Capsule", {0.5f, 1.f, 0.5f}, 0},
        {Mesh::Primitive::Cylinder, "Cylinder", {0.5f, 1.f, 0.5f}, 0},
        {Mesh::Primitive::Plane, "Plane", {5.f, 0.f, 5.f}, 121},
        {Mesh::Primitive::Quad, "QUAD", {0.5f, 0.5f, 0.f}, 4},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh::Primitive byName;
        // The spelling in the table is mixed on purpose: "sphere" and "QUAD" must be found as
        // well, so the lookup ignores case.
        ASSERT_TRUE(Mesh::primitiveFromName(c.name, byName));
        EXPECT_EQ(byName, c.p);
        auto m = Mesh::primitive(c.p);
        Bounds b = m->bounds();
        expectNear(b.center, {0, 0, 0});
        expectNear(b.extents, c.extents, 1e-3f);
        if (c.vertices) EXPECT_EQ(m->positions.size(), c.vertices);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        // Every triangle, wound clockwise seen from outside, faces the way its normals point.
        int wrong = 0;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            auto a = m->indices[i], bb = m->indices[i + 1], cc = m->indices[i + 2];
            Vector3 n = Vector3::cross(m->positions[bb] - m->positions[a], m->positions[cc] - m->positions[a]);
            // A triangle with no area, as can occur where a round shape closes at its pole, has no
            // direction to compare and is left out.
            if (n.sqrMagnitude() < 1e-12f) continue;
            // The three normals are added up because on round shapes they differ from corner to
            // corner; only their common direction says which side is outside.
            if (Vector3::dot(n, m->normals[a] + m->normals[bb] + m->normals[cc]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    auto quad = Mesh::primitive(Mesh::Primitive::Quad);
    expectNear(quad->normals[0], {0, 0, -1});
    // Compares the pointers: asking twice gives the same mesh object, so a change made to it would
    // show on all its users.
    EXPECT_EQ(Mesh::sharedPrimitive(Mesh::Primitive::Cube), Mesh::sharedPrimitive(Mesh::Primitive::Cube));
    Mesh::Primitive p;
    EXPECT_FALSE(Mesh::primitiveFromName("Teapot", p));
}

TEST(RenderMesh, ObjParsesCornersPolygonsAndMirrorsIntoOurFrame) {
    // A unit square facing the viewer in OBJ's right-handed frame (+z towards the viewer),
    // written as one quad, with a second triangle using negative indices and no normals.
    const char* obj = R"(# test
o Square
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 4/4/1
v 0 0 1
v 1 0 1
v 0 1 1
f -3 -2 -1
)";
    std::string error;
    auto m = Mesh::parseObj(obj, "props/square.obj", error);
    ASSERT_TRUE(m) << error;
    // A face of n corners becomes n - 2 triangles: (2 + 1) * 3 = 9 indices.
    EXPECT_EQ(m->indices.size(), 9u);  // the quad fanned into two, plus one
    // The normal towards the OBJ viewer (+z) becomes -z: towards a camera looking along +z.
    expectNear(m->normals[0], {0, 0, -1});
    // v runs down the image here.
    EXPECT_FLOAT_EQ(m->uvs[0].y, 1.f);
    EXPECT_FLOAT_EQ(m->uvs[2].y, 0.f);
    Bounds b = m->bounds();
    // The second triangle stands at z = 1 in the file and at -1 here, which shows that positions
    // are mirrored along with the normals.
    expectNear(b.min(), {0, 0, -1});
    // The mirrored faces are clockwise seen from the side their normals point to.
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        auto a = m->indices[i], bb = m->indices[i + 1], c = m->indices[i + 2];
        // Mirroring z leaves the square's x and y alone, so in file order (1, 0, 0) x (1, 1, 0)
        // would point to +z, against its normal of -z. The parser therefore has to reverse the
        // corner order too. The triangle written without normals must have been given one for this
        // check to hold.
        Vector3 n = Vector3::cross(m->positions[bb] - m->positions[a], m->positions[c] - m->positions[a]);
        EXPECT_GT(Vector3::dot(n, m->normals[a]), 0.f) << "triangle " << i / 3;
    }

    // Messages about a single line carry the path and a line number counted from 1, as in
    // "props/bad.obj:3". A face is checked against the vertices read so far, and a file without
    // any face is an error, not an empty mesh.
    struct Bad {
        const char* text;
        const char* mentions;
    } bad[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "props/bad.obj:3: face corner \"3\" names no vertex"},
        {"v 0 zero 0\n", "props/bad.obj:1: expected \"v x y z\""},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "at least three corners"},
        {"v 0 0 0\n", "no faces"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/5 2 3\n", "names no texture coordinate"},
    };
    for (auto& c : bad) {
        std::string why;
        EXPECT_FALSE(Mesh::parseObj(c.text, "props/bad.obj", why)) << c.text;
        EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
    }
}

TEST(RenderTexture, PixelsAndPngRoundTrip) {
    Texture t(3, 2);
    t.setPixel(0, 0, Color::red());
    t.setPixel(2, 1, Color{0, 0, 1, 0.5f});
    // Writing and reading treat the outside differently: a write there is dropped, while a read
    // takes the nearest pixel, so (-4, -4) gives (0, 0).
    t.setPixel(5, 5, Color::green());  // outside: dropped
    EXPECT_EQ(t.getPixel(0, 0), Color::red());
    EXPECT_EQ(t.getPixel(-4, -4), Color::red());  // reads clamp to the edge
    auto file = std::filesystem::temp_directory_path() / ("nightlab-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    ASSERT_TRUE(t.savePng(file.string()));
    std::string error;
    auto back = Texture::loadPng(file.string(), error);
    // Deleted before the result is checked, so that a failed ASSERT leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t.pixels());

    auto junk = std::filesystem::temp_directory_path() / "nightlab-not-a.png";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // loadPng opens the file.
    std::ofstream(junk) << "not an image";
    EXPECT_FALSE(Texture::loadPng(junk.string(), error));
    EXPECT_NE(error.find(junk.string()), std::string::npos);
    std::filesystem::remove(junk);
    // A missing file is reported as a null result as well, so callers need one check for both
    // kinds of failure.
    EXPECT_FALSE(Texture::loadPng("/nonexistent/x.png", error));
}

// The shared pointer ray answers each reader as a ray of its own would, casting once a frame
// for each set of layers and trigger rule.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRay.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(PointerRay, ReachLayersAndTriggersFilterTheOneCast) {
    test::TestWorld tw;
    Screen::setResolution(1280, 720, false);
    // Along the camera's view: a trigger at 3 m, a wall on "Wall" at 6 m, a crate at 9 m
    // (the ray starts on the near plane, 0.1 m out: the crate's face is 8.4 m along it).
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Zone", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Wall", "layer": "Wall", "position": [0, 0, 6], "components": [{"type": "BoxCollider"}]},
      {"name": "Crate", "position": [0, 0, 9], "components": [{"type": "BoxCollider"}]}]})"));
    tw.step();
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    const Vector2 centre(640, 360);
    const int noWall = physics::AllLayers & ~(1 << tw.world().layerFromName("Wall"));
    struct Case {
        float reach;
        int mask;
        QueryTriggers triggers;
        const char* want;  // null: no hit
    } cases[] = {
        {mathf::Infinity, physics::AllLayers, QueryTriggers::Collide, "Zone"},
        {mathf::Infinity, physics::AllLayers, QueryTriggers::Ignore, "Wall"},
        {mathf::Infinity, noWall, QueryTriggers::Ignore, "Crate"},
        {4.f, physics::AllLayers, QueryTriggers::Ignore, nullptr},
        {8.3f, noWall, QueryTriggers::Ignore, nullptr},
    };
    tw.step();
    for (auto& c : cases) {
        RaycastHit shared, own;
        bool a = ui::pointerRaycast(*cam, centre, shared, c.reach, c.mask, c.triggers);
        bool b = physics::raycast(cam->screenPointToRay(centre), own, c.reach, c.mask, c.triggers);
        ASSERT_EQ(a, b) << c.reach;
        ASSERT_EQ(a, c.want != nullptr);
        if (!a) continue;
        EXPECT_EQ(shared.collider->sceneObject().name(), c.want);
        EXPECT_EQ(shared.collider, own.collider);
        EXPECT_NEAR(shared.distance, own.distance, 1e-4f);
    }
    EXPECT_EQ(ui::pointerRayCasts(), 3) << "one cast for each layer mask and trigger rule";
    RaycastHit again;
    for (int i = 0; i < 5; ++i) ui::pointerRaycast(*cam, centre, again, 2.f + static_cast<float>(i), noWall, QueryTriggers::Ignore);
    EXPECT_EQ(ui::pointerRayCasts(), 3) << "readers with the same layers share it, whatever their reach";

    // The next frame casts again, and sees what moved.
    tw.find("Wall")->transform().setPosition({0, 0, 20});
    tw.step();
    RaycastHit hit;
    ASSERT_TRUE(ui::pointerRaycast(*cam, centre, hit, mathf::Infinity, physics::AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Crate");
    EXPECT_EQ(ui::pointerRayCasts(), 1);
}

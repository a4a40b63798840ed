/*
 * Checks the position, rotation and parenting arithmetic of Transform with poses simple enough to
 * work out by hand. Each test creates objects in a fresh world, moves them through one set of
 * calls and compares the result in world or local space. The angles are multiples of 90 degrees,
 * so the expected values are whole or half numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Compares with a small tolerance because rotations made from angles leave rounding errors, such
// as a tiny number in place of 0. The text tells which check failed.
void expectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

TEST(Transform, WorldAndLocalConversionsThroughAParent) {
    test::TestWorld tw;
    SceneObject& parent = tw.world().createObject("P");
    SceneObject& child = tw.world().createObject("C", &parent.transform());
    Transform& p = parent.transform();
    Transform& c = child.transform();
    p.setLocalPosition({1, 0, 0});
    p.setLocalRotation(Quaternion::euler(0, 90, 0));  // yaw right: forward becomes +x
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({0, 0, 1});

    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by
    // the parent's (1, 0, 0), giving (3, 0, 0). Scale, rotation, translation is the order that
    // matters here.
    expectNear(c.position(), {3, 0, 0}, "child position");
    expectNear(c.forward(), {1, 0, 0}, "child forward");
    expectNear(p.transformPoint({0, 1, 0}), {1, 2, 0}, "point with scale");
    expectNear(p.inverseTransformPoint({3, 0, 0}), {0, 0, 1}, "inverse point");
    expectNear(p.transformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    expectNear(p.transformVector({0, 0, 1}), {2, 0, 0}, "vector keeps scale");
    expectNear(c.lossyScale(), {2, 2, 2}, "inherited scale");

    c.setPosition({1, 5, 0});
    // The same steps backwards: (1, 5, 0) less the parent's position is (0, 5, 0), the yaw leaves
    // it alone, and halving for the scale gives 2.5.
    expectNear(c.localPosition(), {0, 2.5f, 0}, "world position set through the parent");
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    test::TestWorld tw;
    Transform& a = tw.world().createObject("A").transform();
    Transform& b = tw.world().createObject("B").transform();
    a.setPosition({0, 0, 10});
    a.setRotation(Quaternion::euler(0, 180, 0));
    b.setPosition({1, 2, 3});
    b.setParent(&a);
    expectNear(b.position(), {1, 2, 3}, "kept");
    // From a, the point lies at (1, 2, -7), and the half turn flips x and z, giving (-1, 2, 7).
    expectNear(b.localPosition(), {-1, 2, 7}, "expressed in the parent's frame");
    // Detaching keeps the world pose, so the local position is (1, 2, 3) again before the second
    // attach, which keeps those numbers and lets the world position change.
    b.setParent(nullptr);
    b.setParent(&a, false);
    expectNear(b.localPosition(), {1, 2, 3}, "local kept instead");
    EXPECT_EQ(a.childCount(), 1);
    a.setParent(&b);  // would make a cycle: refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, RotateTranslateAndLookAt) {
    test::TestWorld tw;
    Transform& t = tw.world().createObject("T").transform();
    t.rotate(Vector3(0, 90, 0));
    t.translate({0, 0, 2});  // along its own forward, now +x
    expectNear(t.position(), {2, 0, 0}, "self translate");
    t.translate({0, 0, 2}, Space::World);
    expectNear(t.position(), {2, 0, 2}, "world translate");
    t.lookAt(Vector3(2, 0, 10));
    expectNear(t.forward(), {0, 0, 1}, "looks at the target");
    // A quarter turn to the right takes +z to +x and +x to -z, so (2, 0, 2) becomes (2, 0, -2).
    t.rotateAround({0, 0, 0}, Vector3::up(), 90);
    expectNear(t.position(), {2, 0, -2}, "orbit");
}

TEST(Transform, LastSiblingGoesAfterEveryOtherChildOfTheParent) {
    test::TestWorld tw;
    SceneObject& parent = tw.world().createObject("P");
    SceneObject& a = tw.world().createObject("A", &parent.transform());
    tw.world().createObject("B", &parent.transform());
    tw.world().createObject("C", &parent.transform());
    a.transform().setAsLastSibling();  // A has no children of its own: the index must come from P
    // Indexes start at 0, so with B and C moved up to 0 and 1, A is at 2.
    EXPECT_EQ(a.transform().siblingIndex(), 2);
    EXPECT_EQ(parent.transform().children().back(), &a.transform());
}

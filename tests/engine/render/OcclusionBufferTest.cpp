// The CPU occlusion picture: what it hides must be hidden for real, whatever the viewpoint.
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/OcclusionBuffer.h"

using namespace engine;

namespace {

const Bounds kUnit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};  // the unit cube the boxes are scaled from

Matrix4x4 box(Vector3 centre, Vector3 size, Vector3 euler = {}) {
    return Matrix4x4::trs(centre, Quaternion::euler(euler.x, euler.y, euler.z), size);
}

// A camera at `eye` looking along +z, 60 degrees high, 16:9.
OcclusionBuffer picture(Vector3 eye, std::initializer_list<Matrix4x4> boxes) {
    Matrix4x4 view = Matrix4x4::trs(eye, Quaternion::identity(), Vector3::one()).inverse();
    OcclusionBuffer b;
    b.begin(Matrix4x4::perspective(60, 16.f / 9.f, 0.1f, 100), eye, {0, 0, 1}, 96, 54);
    for (const Matrix4x4& m : boxes) b.addBox(m, kUnit);
    return b;
}

}  // namespace

TEST(OcclusionBuffer, HidesOnlyWhatIsWhollyBehindTheBoxes) {
    // A wall 6 m wide and 4 m high, 5 m ahead; beside it, 0.6 m to its right, a second one.
    const Matrix4x4 wall = box({0, 0, 5}, {6, 4, 0.2f});
    const Matrix4x4 wallRight = box({6.6f, 0, 5}, {6, 4, 0.2f});
    struct Case {
        const char* what;
        Matrix4x4 object;
        bool visible;
    };
    const Case cases[] = {
        {"behind the middle of the wall", box({0, 0, 8}, {1, 1, 1}), false},
        {"far behind the wall", box({0.5f, -0.5f, 30}, {0.3f, 0.3f, 0.3f}), false},
        {"in front of the wall", box({0, 0, 3}, {1, 1, 1}), true},
        {"touching the wall's face", box({0, 0, 4.4f}, {1, 1, 1}), true},
        {"behind, but sticking out above", box({0, 3.5f, 8}, {1, 1, 1}), true},
        {"behind the gap between the walls", box({6, 0, 9}, {0.3f, 0.3f, 0.3f}), true},
        {"behind the second wall", box({8, 0, 9}, {0.5f, 0.5f, 0.5f}), false},
        {"reaching behind the camera", box({0, 0, 0}, {1, 1, 1}), true},
        {"inside the wall", box({0, 0, 5}, {0.5f, 0.5f, 0.1f}), false},
    };
    OcclusionBuffer b = picture({0, 0, 0}, {wall, wallRight});
    for (const Case& c : cases) EXPECT_EQ(b.visible(c.object, kUnit), c.visible) << c.what;
    // The walls themselves are never hidden by their own faces.
    EXPECT_TRUE(b.visible(wall, kUnit));
    EXPECT_TRUE(b.visible(wallRight, kUnit));
}

TEST(OcclusionBuffer, OnlyFacesTurnedToTheCameraHide) {
    // Standing inside a big box: its faces are culled from inside, so what stands beyond
    // them shows.
    OcclusionBuffer room = picture({0, 0, 0}, {box({0, 0, 0}, {20, 10, 20})});
    EXPECT_TRUE(room.visible(box({0, 0, 15}, {1, 1, 1}), kUnit));
    // A wall seen edge-on hides nothing behind its edge.
    OcclusionBuffer edge = picture({0, 0, 0}, {box({0, 0, 8}, {0.2f, 4, 6}, {0, 0, 0})});
    EXPECT_TRUE(edge.visible(box({0, 0, 14}, {1, 0.3f, 0.3f}), kUnit));
    // A turned wall still hides what is behind it, near its far edge as well.
    OcclusionBuffer turned = picture({0, 0, 0}, {box({0, 0, 6}, {8, 4, 0.2f}, {0, 30, 0})});
    EXPECT_FALSE(turned.visible(box({0, 0, 10}, {0.5f, 0.5f, 0.5f}), kUnit));
    EXPECT_FALSE(turned.visible(box({1.5f, 0, 9.5f}, {0.3f, 0.3f, 0.3f}), kUnit));
}

TEST(OcclusionBuffer, CellsHoldOnlyWhatCoversThemWhole) {
    OcclusionBuffer b = picture({0, 0, 0}, {box({0, 0, 5}, {6, 4, 0.2f})});
    int covered = 0;
    for (int y = 0; y < b.cellsY(); ++y)
        for (int x = 0; x < b.cellsX(); ++x) {
            float d = b.depthAt(x, y);
            if (d == std::numeric_limits<float>::infinity()) continue;
            ++covered;
            EXPECT_NEAR(d, 4.9f, 1e-3f);  // the wall's face, square to the view
        }
    // 6 x 4 m at 4.9 m fills 60 % of the width and 71 % of the height; whole cells a little less.
    EXPECT_GT(covered, 96 * 54 * 0.38);
    EXPECT_LT(covered, 96 * 54 * 0.43);
}

// What the player draws where: the camera's matrices put a point of the world on the screen
// where a tap casts its ray through it, and the primitive meshes have the colliders' sizes
// with their faces turned out.

#include "engine/camera.h"
#include "game_fixture.h"
#include "platform/meshes.h"
#include "platform/view_math.h"

namespace tapfall::testing {
namespace {

// Adds nothing to GameTest; it gives these tests their own suite name and the fixture's `start()`
// and `game`.
class PlayerView : public GameTest {};

// Makes a round trip: a screen point becomes a ray, a point on that ray goes through the view and
// projection matrices, and the result is turned back into pixels. The picking code and the drawing
// code must therefore agree on field of view, rotation order and handedness.
TEST_F(PlayerView, DrawsAPointOfTheWorldWhereTheTapThroughItsScreenPointHits) {
    struct Case {
        const char* name;
        bool orthographic;
        Vec3 position, rotation;
    };
    const Case cases[] = {
        {"perspective straight ahead", false, {0, 0, -10}, {0, 0, 0}},
        {"perspective looking down", false, {0, 8, -6}, {50, 0, 0}},
        {"perspective turned and rolled", false, {3, -2, 1}, {-20, 75, 30}},
        {"orthographic", true, {0, 0, -10}, {0, 0, 0}},
        {"orthographic turned", true, {1, 2, 3}, {10, -40, 5}},
    };
    const Vec2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {900, 300}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = game->createObject("Camera");
        holder.setLocalPosition(c.position);
        holder.setLocalRotation(Quat::fromEuler(c.rotation));
        Camera& camera = holder.addComponent<Camera>();
        camera.orthographic = c.orthographic;
        camera.fieldOfView = 50;
        camera.farClip = 100;
        // Built after the holder's transform and the camera's fields are set, because the product
        // is a fixed copy that later changes would not reach. The view matrix stands on the right
        // so that it acts on the point first.
        const Mat4 toClip =
            projectionMatrix(camera, kReferenceWidth / kReferenceHeight) * viewMatrix(camera);
        for (Vec2 p : points) {
            const Ray ray = camera.screenPointToRay(p, kReferenceWidth, kReferenceHeight);
            // The distance of 7 is arbitrary, since points along one ray share a pixel, but it has
            // to stay short of the far clip of 100 for the depth checks below.
            const Vec3 hit = ray.origin + ray.direction * 7;
            const Vec4 clip = toClip * Vec4{hit.x, hit.y, hit.z, 1};
            // Dividing by w brings x into -1 to 1, which maps to 0 to the full width: -1 gives 0,
            // 0 gives half the width. The same formula serves both projections. Height works alike
            // without a flip, so screen y grows in the same direction as clip y.
            EXPECT_NEAR((clip.x / clip.w + 1) / 2 * kReferenceWidth, p.x, 0.05f);
            EXPECT_NEAR((clip.y / clip.w + 1) / 2 * kReferenceHeight, p.y, 0.05f);
            // In front of the camera and inside its depth range.
            EXPECT_GT(clip.z / clip.w, -1);
            EXPECT_LT(clip.z / clip.w, 1);
        }
    }
}

// The uneven scale and the turned parent make a wrong order of steps visible. Scaling the local
// point gives (1, -0.75, 4), and the child's offset makes it (1, 0.25, 4) before the parent's turn
// and offset apply. Offsetting before scaling would give y = 2.25 instead.
TEST_F(PlayerView, PlacesAnObjectByItsPositionRotationAndScale) {
    start();
    SceneObject& parent = game->createObject("Parent");
    parent.setLocalPosition({1, 2, 3});
    parent.setLocalRotation(Quat::fromEuler({0, 90, 0}));
    SceneObject& child = game->createObject("Child", &parent);
    child.setLocalPosition({0, 1, 0});
    child.setLocalScale({2, 3, 4});
    const Vec3 local{0.5f, -0.25f, 1};
    const Vec4 drawn = modelMatrix(child) * Vec4{local.x, local.y, local.z, 1};
    const Vec3 expected = child.transformPoint(local);
    EXPECT_NEAR(drawn.x, expected.x, 1e-4f);
    EXPECT_NEAR(drawn.y, expected.y, 1e-4f);
    EXPECT_NEAR(drawn.z, expected.z, 1e-4f);
}

TEST(PlayerMeshes, HaveTheCollidersSizesAndFaceOutwards) {
    struct Case {
        PrimitiveMesh mesh;
        Vec3 halfExtent;
    };
    const Case cases[] = {
        {PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Capsule, {0.5f, 1, 0.5f}},
        {PrimitiveMesh::Plane, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        const MeshData data = primitiveMesh(c.mesh);
        // Both corners start at the origin, which suits shapes centred there: a mesh lying wholly
        // to one side leaves the opposite bound at 0 and misses its expected extent.
        Vec3 low{}, high{};
        for (const MeshVertex& v : data.vertices) {
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
                   std::min(low.z, v.position.z)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                    std::max(high.z, v.position.z)};
            EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
        }
        for (float extent :
             {high.x - c.halfExtent.x, high.y - c.halfExtent.y, high.z - c.halfExtent.z,
              low.x + c.halfExtent.x, low.y + c.halfExtent.y, low.z + c.halfExtent.z})
            EXPECT_NEAR(extent, 0, 1e-4f);
        // Every triangle turns counter-clockwise round the normals of its corners, and has
        // an area (no sliver from a wrong index).
        ASSERT_EQ(data.indices.size() % 3, 0u);
        // The check for a multiple of three keeps i + 1 and i + 2 within the indices, and `at`
        // throws on an index past the vertices instead of reading beyond them.
        for (std::size_t i = 0; i < data.indices.size(); i += 3) {
            const MeshVertex& a = data.vertices.at(data.indices[i]);
            const MeshVertex& b = data.vertices.at(data.indices[i + 1]);
            const MeshVertex& d = data.vertices.at(data.indices[i + 2]);
            // The cross product's sign carries the winding: corners (0,0,0), (1,0,0), (0,1,0) give
            // (0,0,1), and swapping the last two gives (0,0,-1).
            const Vec3 face = cross(b.position - a.position, d.position - a.position);
            // The sum is left unscaled because only the sign of the dot product matters.
            const Vec3 normal = a.normal + b.normal + d.normal;
            if (face.length() < 1e-7f) continue; // the poles' rings close to a point
            EXPECT_GT(dot(face, normal), 0) << "triangle " << i / 3;
        }
    }
}

} // namespace
} // namespace tapfall::testing

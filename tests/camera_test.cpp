// Cameras: the rays through screen points that picking casts, and which camera is the main one.

#include "engine/camera.h"
#include "game_fixture.h"
#include "tests/expect_near.h"

namespace tapfall::testing {
namespace {

class CameraRays : public GameTest {};

TEST_F(CameraRays, GoThroughTheCentreAndTheCornersOfTheView) {
    // A 200 × 100 screen (aspect 2), a 90° view (the plane one unit ahead spans y from -1 to
    // 1), an orthographic half height of 5 and a near plane 0.5 ahead. A turned camera sits
    // under a parent at (1, 2, 3) turned 90° about y: it looks along +x, its right is -z.
    struct Case {
        const char* name;
        bool orthographic;
        bool turned;
        Vec2 point;
        Vec3 origin;
        Vec3 direction; // before normalising
    };
    const Case cases[] = {
        {"perspective centre", false, false, {100, 50}, {0, 0, 0.5f}, {0, 0, 1}},
        {"perspective lower left", false, false, {0, 0}, {-1, -0.5f, 0.5f}, {-2, -1, 1}},
        {"perspective upper right", false, false, {200, 100}, {1, 0.5f, 0.5f}, {2, 1, 1}},
        {"perspective lower right", false, false, {200, 0}, {1, -0.5f, 0.5f}, {2, -1, 1}},
        {"turned perspective centre", false, true, {100, 50}, {1.5f, 2, 3}, {1, 0, 0}},
        {"turned perspective upper right", false, true, {200, 100}, {1.5f, 2.5f, 2}, {1, 1, -2}},
        {"orthographic centre", true, false, {100, 50}, {0, 0, 0.5f}, {0, 0, 1}},
        {"orthographic lower left", true, false, {0, 0}, {-10, -5, 0.5f}, {0, 0, 1}},
        {"orthographic upper left", true, false, {0, 100}, {-10, 5, 0.5f}, {0, 0, 1}},
        {"turned orthographic lower left", true, true, {0, 0}, {1.5f, -3, 13}, {1, 0, 0}},
    };
    start();
    SceneObject& pivot = game->createObject("Pivot");
    pivot.setLocalPosition({1, 2, 3});
    pivot.setLocalRotation(Quat::fromEuler({0, 90, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera =
            game->createObject("Camera", c.turned ? &pivot : nullptr).addComponent<Camera>();
        camera.orthographic = c.orthographic;
        camera.fieldOfView = 90;
        camera.nearClip = 0.5f;
        const Ray ray = camera.screenPointToRay(c.point, 200, 100);
        expectNear(ray.origin, c.origin);
        expectNear(ray.direction, c.direction * (1 / c.direction.length()));
    }
}

class MainCamera : public GameTest {};

TEST_F(MainCamera, IsTheFirstActiveTaggedCameraElseTheFirstActiveCamera) {
    start();
    EXPECT_EQ(mainCamera(*game), nullptr);
    SceneObject& spare = game->createObject("Spare");
    Camera& first = spare.addComponent<Camera>();
    EXPECT_EQ(mainCamera(*game), &first);

    // Tagged, deeper in the tree and later: still the main one.
    SceneObject& rig = game->createObject("Rig");
    SceneObject& eye = game->createObject("Eye", &rig);
    eye.setTag("MainCamera");
    Camera& tagged = eye.addComponent<Camera>();
    EXPECT_EQ(mainCamera(*game), &tagged);

    rig.setActive(false);
    EXPECT_EQ(mainCamera(*game), &first);
    spare.setActive(false);
    EXPECT_EQ(mainCamera(*game), nullptr);
}

} // namespace
} // namespace tapfall::testing

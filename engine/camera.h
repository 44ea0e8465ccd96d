#pragma once
// Cameras. The main camera (the first active camera on an object tagged "MainCamera", else
// the first active camera) looks along its object's forward axis (+z) and casts the rays
// through screen points that pointer picking uses.

#include "engine/field_codec.h"

#include <optional>

namespace tapfall {

class Game;

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees (perspective)
    float orthographicSize = 5; // half the view's height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.2f, 0.3f, 0.45f, 1};

    // The ray from the camera through a screen point (pixels, x right, y up from the
    // lower-left corner) of a screen of that size.
    Ray screenPointToRay(Vec2 point, float screenWidth, float screenHeight) const;
    // The screen point (pixels, as above) a world point is seen at; nullopt for a point behind
    // a perspective camera.
    std::optional<Vec2> worldToScreenPoint(Vec3 point, float screenWidth, float screenHeight) const;

    static void describe(ClassBuilder<Camera>& c);

private:
    void onObjectActivity(bool active) override; // on the draw list while active
};

// The main camera of the loaded objects, in tree order, or nullptr when no camera is active.
Camera* mainCamera(Game& game);

// Where a world object is seen on the screen through the main camera: the rectangle, in screen
// pixels from the lower-left corner, around the projected corners of its first collider (3D or
// 2D), or else of its mesh. Nullopt without a main camera, without a collider or mesh, or with
// a corner behind the camera. A scenario taps its middle to tap the object.
std::optional<Rect> screenRectOf(Game& game, const SceneObject& object, float screenWidth,
                                 float screenHeight);

} // namespace tapfall

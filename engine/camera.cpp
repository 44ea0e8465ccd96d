#include "engine/camera.h"

#include "engine/game.h"

#include <cmath>
#include <numbers>

namespace tapfall {

void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("orthographic", &Camera::orthographic);
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("orthographicSize", &Camera::orthographicSize);
    c.field("nearClip", &Camera::nearClip);
    c.field("farClip", &Camera::farClip);
    c.field("background", &Camera::background);
}
TAPFALL_REGISTER(Camera)

namespace {
Vec3 normalized(Vec3 v) {
    return v * (1 / v.length());
}
} // namespace

Ray Camera::screenPointToRay(Vec2 point, float screenWidth, float screenHeight) const {
    // The point from -1 to 1 across and up the view.
    const float across = 2 * point.x / screenWidth - 1;
    const float up = 2 * point.y / screenHeight - 1;
    const float aspect = screenWidth / screenHeight;
    const Quat rotation = object().rotation();
    const Vec3 position = object().position();
    // Rays start on the near plane: nothing nearer is drawn, so nothing nearer is tapped.
    if (orthographic) {
        const Vec3 offset{across * orthographicSize * aspect, up * orthographicSize, nearClip};
        return {position + rotation.rotate(offset), rotation.rotate({0, 0, 1})};
    }
    const float halfHeight = std::tan(fieldOfView * std::numbers::pi_v<float> / 360);
    // The point on the plane one unit in front of the camera.
    const Vec3 local{across * halfHeight * aspect, up * halfHeight, 1};
    return {position + rotation.rotate(local * nearClip), normalized(rotation.rotate(local))};
}

void Camera::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

Camera* mainCamera(Game& game) {
    return game.drawList().mainCamera();
}

} // namespace tapfall

#include "engine/camera.h"

#include "engine/game.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tapfall {

namespace {
// Half the height of the view one unit in front of a camera of that field of view. The tangent
// in double, rounded once to float: the float tangents of the desktop's C library and the
// browser's differ in their last bit, and the runner for node must see what the native one does.
float halfViewHeight(float fieldOfView) {
    return static_cast<float>(std::tan(double(fieldOfView) * std::numbers::pi / 360));
}
} // namespace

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
    const float halfHeight = halfViewHeight(fieldOfView);
    // The point on the plane one unit in front of the camera.
    const Vec3 local{across * halfHeight * aspect, up * halfHeight, 1};
    return {position + rotation.rotate(local * nearClip), normalized(rotation.rotate(local))};
}

std::optional<Vec2> Camera::worldToScreenPoint(Vec3 point, float screenWidth,
                                               float screenHeight) const {
    // screenPointToRay backwards: the point in the camera's axes, then across and up the view.
    const Vec3 local = object().rotation().inverse().rotate(point - object().position());
    const float aspect = screenWidth / screenHeight;
    float across = 0, up = 0;
    if (orthographic) {
        across = local.x / (orthographicSize * aspect);
        up = local.y / orthographicSize;
    } else {
        if (local.z <= 0) return std::nullopt;
        const float halfHeight = halfViewHeight(fieldOfView);
        across = local.x / (local.z * halfHeight * aspect);
        up = local.y / (local.z * halfHeight);
    }
    return Vec2{(across + 1) / 2 * screenWidth, (up + 1) / 2 * screenHeight};
}

void Camera::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

Camera* mainCamera(Game& game) {
    return game.drawList().mainCamera();
}

namespace {
// The box its first collider or mesh takes, in the object's axes (before its scale), and the
// offset of a 2D collider, which is in world units; false for an object with neither.
bool localBox(const SceneObject& o, Vec3& center, Vec3& half, Vec3& worldOffset) {
    for (const auto& c : o.components()) {
        if (const auto* box = dynamic_cast<const BoxCollider*>(c.get())) {
            center = box->center;
            half = box->size * 0.5f;
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c.get())) {
            center = sphere->center;
            half = {sphere->radius, sphere->radius, sphere->radius};
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c.get())) {
            center = capsule->center;
            half = {capsule->radius, capsule->height / 2, capsule->radius};
        } else if (const auto* box2 = dynamic_cast<const BoxCollider2D*>(c.get())) {
            worldOffset = {box2->offset.x, box2->offset.y, 0};
            half = {box2->size.x / 2, box2->size.y / 2, 0};
        } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(c.get())) {
            worldOffset = {circle->offset.x, circle->offset.y, 0};
            half = {circle->radius, circle->radius, 0};
        } else {
            continue;
        }
        return true;
    }
    const auto* mesh = o.getComponent<MeshRenderer>();
    if (!mesh) return false;
    switch (mesh->mesh) {
    case PrimitiveMesh::Capsule:
        half = {0.5f, 1, 0.5f};
        break;
    case PrimitiveMesh::Plane:
        half = {5, 0, 5};
        break;
    default:
        half = {0.5f, 0.5f, 0.5f};
    }
    return true;
}
} // namespace

std::optional<Rect> screenRectOf(Game& game, const SceneObject& object, float screenWidth,
                                 float screenHeight) {
    const Camera* camera = mainCamera(game);
    Vec3 center, half, worldOffset;
    if (!camera || !localBox(object, center, half, worldOffset)) return std::nullopt;
    const Vec3 scale = object.lossyScale();
    float left = 0, bottom = 0, right = 0, top = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{center.x + (corner & 1 ? half.x : -half.x),
                         center.y + (corner & 2 ? half.y : -half.y),
                         center.z + (corner & 4 ? half.z : -half.z)};
        const Vec3 world =
            object.position() + object.rotation().rotate(local * scale) + worldOffset;
        const auto seen = camera->worldToScreenPoint(world, screenWidth, screenHeight);
        if (!seen) return std::nullopt;
        left = corner ? std::min(left, seen->x) : seen->x;
        right = corner ? std::max(right, seen->x) : seen->x;
        bottom = corner ? std::min(bottom, seen->y) : seen->y;
        top = corner ? std::max(top, seen->y) : seen->y;
    }
    return Rect{left, bottom, right - left, top - bottom};
}

} // namespace tapfall

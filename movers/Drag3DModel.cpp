/*
 * A press stores the offset and sets isDragging, each frame then places the object from the
 * pointer's current ground point, and release clears the flag. onStart has to run first, since the
 * ground point is found through the camera it looks up.
 */
#include "movers/Drag3DModel.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/input.h"

#include <cmath>
#include <limits>

namespace tapfall {

void Drag3DModel::describe(ClassBuilder<Drag3DModel>& c) {
    c.state("isDragging", &Drag3DModel::isDragging);
    c.state("offset", &Drag3DModel::offset);
}
TAPFALL_REGISTER(Drag3DModel)

void Drag3DModel::onStart() {
    mainCamera = tapfall::mainCamera(game());
}

void Drag3DModel::onPointerDown() {
    // With the object at x = 3 and the pointer's ground point at x = 1, the offset is 2; a pointer
    // moved to 4 puts the object at 6.
    offset = transform().position() - GetMouseWorldPosition();
    isDragging = true;
}

void Drag3DModel::onPointerUp() {
    isDragging = false;
}

void Drag3DModel::onFrame() {
    if (!isDragging) return;
    const Vec3 ground = GetMouseWorldPosition();
    const Vec3 current = transform().position();
    // The height never changes: the vertical part of the offset is not used.
    transform().setPosition({ground.x + offset.x, current.y, ground.z + offset.z});
}

Vec3 Drag3DModel::GetMouseWorldPosition() const {
    const Ray ray = mainCamera->screenPointToRay(input().pointerPosition(), input().screenWidth(),
                                                 input().screenHeight());
    // A ray along the plane never meets it.
    if (std::abs(ray.direction.y) < 8 * std::numeric_limits<float>::denorm_min()) return {};
    // Solves origin.y + distance * direction.y = 0: from height 10 with direction.y = -0.5 the
    // distance is 20.
    const float distance = -ray.origin.y / ray.direction.y;
    // A negative distance would put the meeting point behind the ray's origin.
    return distance > 0 ? ray.origin + ray.direction * distance : Vec3{};
}

} // namespace tapfall

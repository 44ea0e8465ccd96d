#pragma once
// Pressed, the object follows the pointer over the ground plane (y = 0) at its own height,
// keeping the offset it had from the pointer's ground point at the press, until released.

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace tapfall {

class Drag3DModel : public Script {
public:
    void onStart() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onFrame() override;
    static void describe(ClassBuilder<Drag3DModel>& c);

private:
    // Where the main camera's ray through the pointer meets the plane y = 0; the origin when
    // it does not.
    Vec3 GetMouseWorldPosition() const;

    Ref<Camera> mainCamera;
    bool isDragging = false;
    Vec3 offset;
};

} // namespace tapfall

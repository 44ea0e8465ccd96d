#pragma once
// Tapped, it sends another object on a hop along an arc to a target point, landing at the
// height the hop began from.

#include "engine/math.h"
#include "engine/registry.h"

namespace tapfall {

class Dj3D : public Script {
public:
    Ref<SceneObject> objectToMove;
    Ref<SceneObject> targetPoint;
    float moveSpeed = 1; // hops per second
    float height = 2;    // peak of the arc above the straight path

    void onPointerDown() override;
    void onFrame() override;
    static void describe(ClassBuilder<Dj3D>& c);

private:
    bool isMoving = false;
    Vec3 startPosition;
    Vec3 targetPosition;
    float timeElapsed = 0;
};

} // namespace tapfall

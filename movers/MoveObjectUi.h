#pragma once
// A button sends an object on a hop along an arc to a target point. Each click starts a new
// hop from wherever the object is, even in the middle of one.

#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class MoveObjectUi : public Script {
public:
    Ref<SceneObject> objectToMove;
    Ref<SceneObject> targetPoint;
    Ref<Button> moveButton;
    float moveSpeed = 1; // hops per second

    void onStart() override;
    void onFrame() override;
    void StartMoving();
    static void describe(ClassBuilder<MoveObjectUi>& c);

private:
    bool isMoving = false;
    Vec3 startPosition;
    Vec3 targetPosition;
    float timeElapsed = 0;
    float height = 2; // fixed: the scene data cannot change it
};

} // namespace tapfall

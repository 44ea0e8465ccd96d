#pragma once
// A constant drift along a direction of the object's own axes, by default straight down.

#include "engine/math.h"
#include "engine/registry.h"

namespace tapfall {

class MoveObject : public Script {
public:
    float moveSpeed = 1;
    Vec3 moveDirection{0, -1, 0}; // only its direction counts

    void onFrame() override;
    static void describe(ClassBuilder<MoveObject>& c);
};

} // namespace tapfall

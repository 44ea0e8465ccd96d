#pragma once
// The hop along an arc that Dj3D and MoveObjectUi share.

#include "engine/math.h"
#include "engine/scene_object.h"

namespace tapfall {

// One frame of a hop of `moved` from `start` to `target`: progress t grows by
// `frameTime × hopsPerSecond`; the object sits on the straight path at t (held at the target
// past 1) raised by sin(π t) × `height`. Returns false on the frame that ends the hop.
bool hopStep(SceneObject& moved, Vec3 start, Vec3 target, float& timeElapsed, float frameTime,
             float hopsPerSecond, float height);

} // namespace tapfall

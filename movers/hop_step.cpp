#include "movers/hop_step.h"

#include <cmath>

namespace tapfall {

bool hopStep(SceneObject& moved, Vec3 start, Vec3 target, float& timeElapsed, float frameTime,
             float hopsPerSecond, float height) {
    constexpr float kPi = 3.1415927f;
    const float t = timeElapsed + frameTime * hopsPerSecond;
    timeElapsed = t;
    const float along = clamp01(t);
    Vec3 at = start + (target - start) * along;
    // The arc takes t itself, so a hop that overshoots 1 in its last frame dips a little.
    at.y += std::sin(kPi * t) * height;
    moved.setPosition(at);
    return timeElapsed < 1;
}

} // namespace tapfall

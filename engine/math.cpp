/*
 * Turns Euler angles into quaternions and back; both directions assume the same z, x, y order, so
 * they must change together.
 */
#include "engine/math.h"

#include <numbers>

namespace tapfall {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
} // namespace

Quat Quat::fromEuler(Vec3 degrees) {
    return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) *
           axisAngle({0, 0, 1}, degrees.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler (y * x * z order).
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0, ez = 0;
    if (std::abs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis: z stays 0 and y takes the whole
        // turn.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    // Negative angles move up a full turn: -90 becomes 270.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

} // namespace tapfall

/*
 * Both window functions divide by the same canvas scale, so sizes and points agree; KeyAxis
 * carries its value between updates.
 */
#include "platform/input_mapping.h"

#include "engine/ui.h"

namespace tapfall {

Vec2 screenOfWindow(float windowWidth, float windowHeight) {
    const float s = Canvas{windowWidth, windowHeight}.scale();
    return {windowWidth / s, windowHeight / s};
}

Vec2 windowToScreen(Vec2 windowPoint, float windowWidth, float windowHeight) {
    const float s = Canvas{windowWidth, windowHeight}.scale();
    // y is flipped while both terms are still window pixels.
    return {windowPoint.x / s, (windowHeight - windowPoint.y) / s};
}

float KeyAxis::update(bool negative, bool positive, float seconds) {
    // Both directions held cancel to 0, as if released.
    const float target = static_cast<float>(positive) - static_cast<float>(negative);
    if (target * value_ < 0) value_ = 0;
    const float step = kRate * seconds;
    // Clamping prevents overshoot: from 0.9 towards 1, 0.1 s adds 0.3 but ends at 1.
    if (value_ < target)
        value_ = std::min(value_ + step, target);
    else
        value_ = std::max(value_ - step, target);
    return value_;
}

} // namespace tapfall

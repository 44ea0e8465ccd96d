#include "platform/input_mapping.h"

#include "engine/ui.h"

namespace tapfall {

Vec2 windowToReference(Vec2 windowPoint, float windowWidth, float windowHeight) {
    const Canvas window{windowWidth, windowHeight};
    const Rect shown = window.screenRect();
    const float s = window.scale();
    const float fromBottom = windowHeight - windowPoint.y;
    return {(windowPoint.x - shown.x) / s, (fromBottom - shown.y) / s};
}

float KeyAxis::update(bool negative, bool positive, float seconds) {
    const float target = static_cast<float>(positive) - static_cast<float>(negative);
    if (target * value_ < 0) value_ = 0;
    const float step = kRate * seconds;
    if (value_ < target)
        value_ = std::min(value_ + step, target);
    else
        value_ = std::max(value_ - step, target);
    return value_;
}

} // namespace tapfall

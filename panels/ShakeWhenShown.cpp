/*
 * Showing the element records its rect and starts a clock; each frame places it at an offset from
 * that record until time runs out.
 */
#include "panels/ShakeWhenShown.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/time.h"

#include <cmath>
#include <numbers>

namespace tapfall {

void ShakeWhenShown::describe(ClassBuilder<ShakeWhenShown>& c) {
    c.field("distance", &ShakeWhenShown::distance);
    c.field("seconds", &ShakeWhenShown::seconds);
}
TAPFALL_REGISTER(ShakeWhenShown)

void ShakeWhenShown::onEnable() {
    if (!object().rect()) {
        log().error("ShakeWhenShown on \"" + object().name() + "\": needs a rect");
        return;
    }
    rest_ = *object().rect();
    elapsed_ = 0;
}

void ShakeWhenShown::onDisable() {
    // Hidden mid-shake, it must go back first, or the next onEnable would record a shifted rect as
    // the resting place.
    if (elapsed_ >= 0) place(0);
    elapsed_ = -1;
}

void ShakeWhenShown::place(float offset) {
    UiRect rect = rest_;
    // Added to the recorded rect, not the current one, so offsets never pile up.
    rect.position.x += offset;
    object().setRect(rect);
}

void ShakeWhenShown::onFrame() {
    if (elapsed_ < 0) return;
    elapsed_ += game().time().unscaledDeltaTime;
    if (elapsed_ >= seconds) {
        elapsed_ = -1;
        place(0);
        return;
    }
    // Four swings, each smaller than the one before.
    const float t = elapsed_ / seconds;
    // With the defaults, t = 1/16 gives 24 × 15/16 × sin(π/2) = 22.5 units.
    place(distance * (1 - t) * std::sin(8 * std::numbers::pi_v<float> * t));
}

} // namespace tapfall

/*
 * Compares the label's text with the last one seen on every frame and runs a timer from each
 * change. While the timer runs, the element's rect and font size follow half a sine wave, computed
 * from the sizes stored in onStart.
 */
#include "arcade/ScorePop.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/time.h"

#include <cmath>
#include <numbers>

namespace tapfall {

void ScorePop::describe(ClassBuilder<ScorePop>& c) {
    c.field("grow", &ScorePop::grow);
    c.field("seconds", &ScorePop::seconds);
}
TAPFALL_REGISTER(ScorePop)

void ScorePop::onStart() {
    label_ = object().getComponent<TextLabel>();
    if (!label_ || !object().rect()) {
        log().error("ScorePop on \"" + object().name() + "\": needs a TextLabel and a rect");
        return;
    }
    rect_ = *object().rect();
    fontSize_ = label_->fontSize;
}

void ScorePop::scaleTo(float scale) {
    // Scaling starts from the stored size, not the current one, so repeated pops never add up.
    UiRect rect = rect_;
    rect.size = rect.size * scale;
    object().setRect(rect);
    label_->fontSize = fontSize_ * scale;
}

void ScorePop::onFrame() {
    if (!label_) return;
    // The text of the first frame (the scene's start) is where the score begins, not a change.
    if (!started_ || label_->text == shown_) {
        started_ = true;
        shown_ = label_->text;
    } else {
        shown_ = label_->text;
        elapsed_ = 0;
    }
    if (elapsed_ < 0) return;
    elapsed_ += game().time().deltaTime;
    // This also catches a `seconds` of 0, before the division below.
    if (elapsed_ >= seconds) {
        elapsed_ = -1;
        scaleTo(1);
        return;
    }
    // With the defaults, 0.125 seconds in, the sine is 1 and the scale 1.3.
    scaleTo(1 + grow * std::sin(std::numbers::pi_v<float> * elapsed_ / seconds));
}

} // namespace tapfall

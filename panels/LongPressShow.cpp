#include "panels/LongPressShow.h"

#include "engine/field_codec.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace tapfall {

void LongPressShow::describe(ClassBuilder<LongPressShow>& c) {
    c.field("target", &LongPressShow::target).required();
    c.field("holdSeconds", &LongPressShow::holdSeconds);
}
TAPFALL_REGISTER(LongPressShow)

void LongPressShow::onFrame() {
    const Input& in = input();
    if (!in.pointerWentDown() && !holding_) return; // nothing to look at: no press is ours
    const bool onMe = in.canvas().rectOf(object()).contains(in.pointerPosition());
    if (in.pointerWentDown()) {
        holding_ = onMe;
        heldFor_ = 0;
    } else {
        heldFor_ += time().unscaledDeltaTime;
    }
    // A tap goes down and up in one frame: it is never held.
    if (!in.pointerHeld() || !onMe) holding_ = false;
    if (holding_ && heldFor_ >= holdSeconds) {
        holding_ = false; // once per press
        target->setActive(true);
    }
}

} // namespace tapfall

/*
 * The click listener only locks the button and sets the countdown; the frame step runs it down and
 * unlocks, with left_ above 0 marking a rest.
 */
#include "panels/ButtonRest.h"

#include "engine/field_codec.h"
#include "engine/time.h"

#include <cmath>

namespace tapfall {

void ButtonRest::describe(ClassBuilder<ButtonRest>& c) {
    c.field("button", &ButtonRest::button).required();
    c.field("label", &ButtonRest::label);
    c.field("seconds", &ButtonRest::seconds);
}
TAPFALL_REGISTER(ButtonRest)

void ButtonRest::onStart() {
    // Read once: text given to the label later is replaced by this when a rest ends.
    if (label) ownText_ = label->text;
    // After the click's own listeners: the click that starts a rest is paid in full.
    button->addListener(*this, [this] {
        left_ = seconds;
        button->interactable = false;
    });
}

void ButtonRest::onFrame() {
    if (!(left_ > 0)) return;
    left_ -= time().unscaledDeltaTime;
    if (left_ > 0) {
        // Rounded up, so 2.1 seconds left reads 3, and 0 is never shown.
        if (label)
            label->text = "请稍候 " + std::to_string(static_cast<int>(std::ceil(left_))) + " Wait";
        return;
    }
    button->interactable = true;
    if (label) label->text = ownText_;
}

} // namespace tapfall

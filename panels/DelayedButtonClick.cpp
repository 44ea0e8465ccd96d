/*
 * A click locks the button and schedules EnableButton, the delayed call that unlocks it.
 */
#include "panels/DelayedButtonClick.h"

#include "engine/field_codec.h"
#include "engine/log.h"

namespace tapfall {

void DelayedButtonClick::describe(ClassBuilder<DelayedButtonClick>& c) {
    c.field("myButton", &DelayedButtonClick::myButton).required();
    c.field("delayTime", &DelayedButtonClick::delayTime);
    // Registered so that the delayed call can find it by name.
    c.op("EnableButton", &DelayedButtonClick::EnableButton);
}
TAPFALL_REGISTER(DelayedButtonClick)

void DelayedButtonClick::onStart() {
    myButton->addListener(*this, [this] { OnButtonClick(); });
}

void DelayedButtonClick::OnButtonClick() {
    myButton->interactable = false;
    // The string must match the name registered in describe. The default delayTime of 1000 seconds
    // is a lock of over 16 minutes.
    invoke("EnableButton", delayTime);
    log().info("Button Clicked!");
}

void DelayedButtonClick::EnableButton() {
    myButton->interactable = true;
}

} // namespace tapfall

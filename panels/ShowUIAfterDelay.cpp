/*
 * The start launches a routine that first restores the panel from the stored flag, then waits and
 * shows it; HideUI reverses both panel and flag.
 */
#include "panels/ShowUIAfterDelay.h"

#include "engine/field_codec.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ShowUIAfterDelay::describe(ClassBuilder<ShowUIAfterDelay>& c) {
    c.field("uiElementToShow", &ShowUIAfterDelay::uiElementToShow).required();
    c.field("delayTime", &ShowUIAfterDelay::delayTime);
    c.op("HideUI", &ShowUIAfterDelay::HideUI);
    c.state("uiShown", &ShowUIAfterDelay::uiShown);
}
TAPFALL_REGISTER(ShowUIAfterDelay)

void ShowUIAfterDelay::onStart() {
    startRoutine(ShowUIWithDelay());
}

Routine ShowUIAfterDelay::ShowUIWithDelay() {
    LoadUIState();
    // Waits also when the stored flag has shown the panel already.
    co_await seconds(delayTime);
    // A HideUI during the wait does not cancel this: the panel is shown and the flag set again.
    uiElementToShow->setActive(true);
    uiShown = true;
    store().setInt(uiStateKey, 1);
    store().save();
}

void ShowUIAfterDelay::LoadUIState() {
    // A flag never stored reads as 0 and leaves the panel as it is.
    if (store().getInt(uiStateKey, 0) != 1) return;
    uiElementToShow->setActive(true);
    uiShown = true;
}

void ShowUIAfterDelay::HideUI() {
    if (!uiShown) return;
    uiElementToShow->setActive(false);
    uiShown = false;
    store().setInt(uiStateKey, 0);
    store().save();
}

} // namespace tapfall

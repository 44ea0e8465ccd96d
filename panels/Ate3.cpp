/*
 * Switches the panels and saves a 1 under uiStateKey, then repeats the switch at a start that
 * finds it.
 */
#include "panels/Ate3.h"

#include "engine/preferences_store.h"

namespace tapfall {

void Ate3::describe(ClassBuilder<Ate3>& c) {
    describeLists(c);
    c.op("SwitchUI", &Ate3::SwitchUI);
}
TAPFALL_REGISTER(Ate3)

void Ate3::onStart() {
    LoadUIState();
}

void Ate3::SwitchUI() {
    Switch();
    store().setInt(uiStateKey, 1);
    store().save();
}

void Ate3::LoadUIState() {
    // A key never written reads as 0 and leaves the panels alone.
    if (store().getInt(uiStateKey, 0) == 1) SwitchUI();
}

} // namespace tapfall

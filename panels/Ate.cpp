/*
 * Adds a saved flag to the inherited Switch: SwitchUI switches and stores 1, and a start that
 * reads 1 calls SwitchUI.
 */
#include "panels/Ate.h"

#include "engine/preferences_store.h"

namespace tapfall {

void Ate::describe(ClassBuilder<Ate>& c) {
    describeLists(c);
    c.op("SwitchUI", &Ate::SwitchUI);
}
TAPFALL_REGISTER(Ate)

void Ate::onStart() {
    LoadUIState();
}

void Ate::SwitchUI() {
    Switch();
    SaveUIState();
}

void Ate::SaveUIState() {
    store().setInt(UIStateKey, 1);
    store().save();
}

void Ate::LoadUIState() {
    // Repeating through SwitchUI also writes and saves the flag again.
    if (store().getInt(UIStateKey, 0) == 1) SwitchUI();
}

} // namespace tapfall

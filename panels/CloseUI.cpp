/*
 * Registers a button operation that deactivates each assigned object of a list through
 * setEachActive.
 */
#include "panels/CloseUI.h"

#include "engine/field_codec.h"
#include "engine/log.h"
#include "panels/PanelSwitch.h"

namespace tapfall {

void CloseUI::describe(ClassBuilder<CloseUI>& c) {
    c.field("uiElementsToClose", &CloseUI::uiElementsToClose);
    c.op("CloseUIElements", &CloseUI::CloseUIElements);
}
TAPFALL_REGISTER(CloseUI)

void CloseUI::CloseUIElements() {
    // An empty slot only logs the warning; the rest are still hidden.
    setEachActive(log(), uiElementsToClose, false, "UI element is not assigned!");
}

} // namespace tapfall

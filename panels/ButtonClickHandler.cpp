/*
 * Registers a button operation that activates each assigned object of a list through
 * setEachActive.
 */
#include "panels/ButtonClickHandler.h"

#include "engine/field_codec.h"
#include "engine/log.h"
#include "panels/PanelSwitch.h"

namespace tapfall {

void ButtonClickHandler::describe(ClassBuilder<ButtonClickHandler>& c) {
    c.field("newUIObjects", &ButtonClickHandler::newUIObjects);
    c.op("SwitchUI", &ButtonClickHandler::SwitchUI);
}
TAPFALL_REGISTER(ButtonClickHandler)

void ButtonClickHandler::SwitchUI() {
    // An empty slot logs the warning, and the objects after it are still shown.
    setEachActive(log(), newUIObjects, true, "UI object is not assigned!");
}

} // namespace tapfall

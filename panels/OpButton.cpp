/*
 * SwitchUI, registered as an operation, only ever shows the object; hiding it is left to other
 * code.
 */
#include "panels/OpButton.h"

#include "engine/field_codec.h"

namespace tapfall {

void OpButton::describe(ClassBuilder<OpButton>& c) {
    c.field("OpUI", &OpButton::OpUI).required();
    c.op("SwitchUI", &OpButton::SwitchUI);
}
TAPFALL_REGISTER(OpButton)

void OpButton::SwitchUI() {
    if (OpUI) OpUI->setActive(true);
}

} // namespace tapfall

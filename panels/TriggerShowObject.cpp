/*
 * Ties one object's active state to the trigger's entry and exit callbacks, without counting who
 * is inside.
 */
#include "panels/TriggerShowObject.h"

#include "engine/field_codec.h"

namespace tapfall {

void TriggerShowObject::describe(ClassBuilder<TriggerShowObject>& c) {
    c.field("objectToShow", &TriggerShowObject::objectToShow);
}
TAPFALL_REGISTER(TriggerShowObject)

void TriggerShowObject::onTriggerEnter(SceneObject&) {
    if (objectToShow) objectToShow->setActive(true);
}

void TriggerShowObject::onTriggerExit(SceneObject&) {
    if (objectToShow) objectToShow->setActive(false);
}

} // namespace tapfall

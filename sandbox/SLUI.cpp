/*
 * Polls the watched references each frame and, once they are all empty, activates the new object
 * and stops polling.
 */
#include "sandbox/SLUI.h"

#include "engine/field_codec.h"

namespace tapfall {

void SLUI::describe(ClassBuilder<SLUI>& c) {
    c.field("objectsToDestroy", &SLUI::objectsToDestroy);
    c.field("newObject", &SLUI::newObject);
}
TAPFALL_REGISTER(SLUI)

void SLUI::onFrame() {
    if (!AreAllObjectsDestroyed()) return;
    ShowNewObject();
    // Otherwise every later frame would activate newObject again, even after something else hid
    // it.
    setEnabled(false);
}

bool SLUI::AreAllObjectsDestroyed() const {
    // An empty list counts as finished, so newObject appears on the first frame.
    for (const Ref<SceneObject>& watched : objectsToDestroy)
        if (watched) return false;
    return true;
}

void SLUI::ShowNewObject() {
    if (newObject) newObject->setActive(true);
}

} // namespace tapfall

#include "sandbox/Slcz.h"

#include "engine/field_codec.h"

namespace tapfall {

void Slcz::describe(ClassBuilder<Slcz>& c) {
    c.field("objectsToCheck", &Slcz::objectsToCheck);
    c.field("objectToShow", &Slcz::objectToShow);
}
TAPFALL_REGISTER(Slcz)

void Slcz::onFrame() {
    if (!AllObjectsDestroyed()) return;
    ShowNewObject();
    HideCurrentObject();
}

bool Slcz::AllObjectsDestroyed() const {
    // A hidden object is still there: only destroyed or empty entries count as gone.
    for (const Ref<SceneObject>& watched : objectsToCheck)
        if (watched) return false;
    return true;
}

void Slcz::ShowNewObject() {
    if (objectToShow) objectToShow->setActive(true);
}

void Slcz::HideCurrentObject() {
    object().setActive(false);
}

} // namespace tapfall

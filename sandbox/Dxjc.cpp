#include "sandbox/Dxjc.h"

#include "engine/field_codec.h"

#include <algorithm>

namespace tapfall {

void Dxjc::describe(ClassBuilder<Dxjc>& c) {
    c.field("objectsToCheck", &Dxjc::objectsToCheck).required();
    c.field("uiElement", &Dxjc::uiElement).required();
}
TAPFALL_REGISTER(Dxjc)

void Dxjc::onStart() {
    uiElement->setActive(false);
}

void Dxjc::onFrame() {
    // The walk stops at the first object that is not active, under its parents included.
    const bool allActive =
        std::all_of(objectsToCheck.begin(), objectsToCheck.end(),
                    [](const Ref<SceneObject>& watched) { return watched->activeInHierarchy(); });
    uiElement->setActive(allActive);
}

} // namespace tapfall

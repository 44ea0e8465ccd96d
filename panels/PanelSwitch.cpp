/*
 * Walks lists of objects to activate or deactivate them, and builds the panel switch from two such
 * walks.
 */
#include "panels/PanelSwitch.h"

namespace tapfall {

void setEachActive(Log& log, const std::vector<Ref<SceneObject>>& objects, bool active,
                   const char* warning) {
    for (const Ref<SceneObject>& o : objects) {
        if (o)
            o->setActive(active);
        else
            log.warning(warning);
    }
}

void PanelSwitch::Switch() {
    // Each list has its own warning text, so the log tells which one has the empty slot.
    setEachActive(log(), newUIObjects, true, "UI object is not assigned!");
    setEachActive(log(), objectsToHide, false, "Object to hide is not assigned!");
}

} // namespace tapfall

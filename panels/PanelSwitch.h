#pragma once
// What the panel switches share: showing or hiding a list of objects, and the switch itself
// (show one list, then hide the other) of Ate, Ate2 and Ate3.

#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/registry.h"

#include <vector>

namespace tapfall {

// Shows or hides every present object of the list, in order; a missing one writes `warning`
// and the loop goes on.
void setEachActive(Log& log, const std::vector<Ref<SceneObject>>& objects, bool active,
                   const char* warning);

class PanelSwitch : public Script {
public:
    std::vector<Ref<SceneObject>> newUIObjects;
    std::vector<Ref<SceneObject>> objectsToHide;

protected:
    // The whole show list first: an object in both lists ends hidden.
    void Switch();

    template <class T>
    static void describeLists(ClassBuilder<T>& c) {
        c.field("newUIObjects", &T::newUIObjects);
        c.field("objectsToHide", &T::objectsToHide);
    }
};

} // namespace tapfall

/*
 * Registers the axis control's fields and sums what a held element's controls add to an axis,
 * climbing through its parents.
 */
#include "engine/on_screen_axis.h"

#include "engine/registry.h"

namespace tapfall {

void OnScreenAxis::describe(ClassBuilder<OnScreenAxis>& c) {
    c.field("axis", &OnScreenAxis::axis);
    c.field("value", &OnScreenAxis::value);
}
TAPFALL_REGISTER(OnScreenAxis)

float heldAxisValue(const SceneObject* element, std::string_view axis) {
    if (!element || !element->activeInHierarchy()) return 0;
    for (const SceneObject* o = element; o; o = o->parent()) {
        bool found = false;
        float sum = 0;
        for (const auto& c : o->components())
            if (const auto* control = dynamic_cast<const OnScreenAxis*>(c.get())) {
                found = true;
                if (control->axis == axis) sum += control->value;
            }
        // Any control ends the climb, even one for another axis: the sum is then 0 and parents are
        // not asked.
        if (found) return sum;
    }
    return 0;
}

} // namespace tapfall

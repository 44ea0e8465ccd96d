#include "panels/CheckAndHide.h"

#include "engine/field_codec.h"

namespace tapfall {

void CheckAndHide::describe(ClassBuilder<CheckAndHide>& c) {
    c.field("delayInSeconds", &CheckAndHide::delayInSeconds);
    c.field("objectsToShow", &CheckAndHide::objectsToShow);
    c.field("objectsToHide", &CheckAndHide::objectsToHide);
    c.state("isVisible", &CheckAndHide::isVisible);
}
TAPFALL_REGISTER(CheckAndHide)

void CheckAndHide::onFrame() {
    if (!isVisible) return;
    startRoutine(HideObjectCoroutine());
    isVisible = false;
    HideObjects();
}

Routine CheckAndHide::HideObjectCoroutine() {
    co_await seconds(delayInSeconds);
    // Hiding its own object ends the routine at its next wait; there is none, so the rest runs.
    object().setActive(false);
    isVisible = true;
    ShowObjects();
}

void CheckAndHide::HideObjects() {
    for (const Ref<SceneObject>& o : objectsToHide)
        o->setActive(false);
}

void CheckAndHide::ShowObjects() {
    for (const Ref<SceneObject>& o : objectsToShow)
        o->setActive(true);
}

} // namespace tapfall

/*
 * Copies the panel's visibility to the backdrop, once at the start and then every frame.
 */
#include "panels/ModalBackdrop.h"

#include "engine/field_codec.h"

namespace tapfall {

void ModalBackdrop::describe(ClassBuilder<ModalBackdrop>& c) {
    c.field("panel", &ModalBackdrop::panel);
    c.field("backdrop", &ModalBackdrop::backdrop);
}
TAPFALL_REGISTER(ModalBackdrop)

void ModalBackdrop::onStart() {
    onFrame();
}

void ModalBackdrop::onFrame() {
    // A panel under a hidden parent, or none set, counts as not shown.
    const SceneObject* shown = panel.get();
    showExactly({backdrop}, shown && shown->activeInHierarchy());
}

} // namespace tapfall

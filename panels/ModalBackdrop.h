#pragma once
// Makes a panel modal: the backdrop, a dimmed full-screen panel laid just under it in the file,
// is shown exactly while the panel is, so that it dims the scene and takes every tap that misses
// the panel. It sits on an object that is always shown, as the panel and the backdrop are not.

#include "engine/registry.h"

namespace tapfall {

class ModalBackdrop : public Script {
public:
    Ref<SceneObject> panel;
    Ref<SceneObject> backdrop;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ModalBackdrop>& c);
};

} // namespace tapfall

#pragma once
// A completion watcher: once every watched object is gone (destroyed, or never set), it shows
// `newObject` and disables itself; its object stays active.

#include "engine/registry.h"

#include <vector>

namespace tapfall {

class SLUI : public Script {
public:
    std::vector<Ref<SceneObject>> objectsToDestroy;
    Ref<SceneObject> newObject;

    void onFrame() override;
    static void describe(ClassBuilder<SLUI>& c);

private:
    bool AreAllObjectsDestroyed() const;
    void ShowNewObject();
};

} // namespace tapfall

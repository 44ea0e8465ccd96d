#pragma once
// A completion watcher: once every watched object is gone (destroyed, or never set), it shows
// `objectToShow` and hides its own object.

#include "engine/registry.h"

#include <vector>

namespace tapfall {

class Slcz : public Script {
public:
    std::vector<Ref<SceneObject>> objectsToCheck;
    Ref<SceneObject> objectToShow;

    void onFrame() override;
    static void describe(ClassBuilder<Slcz>& c);

private:
    bool AllObjectsDestroyed() const;
    void ShowNewObject();
    void HideCurrentObject();
};

} // namespace tapfall

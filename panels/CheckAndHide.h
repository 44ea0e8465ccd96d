#pragma once
// A tip that cycles: in the first frame its object is active it hides one list; after
// `delayInSeconds` it hides its own object and shows another list. Each later activation
// repeats the cycle.

#include "engine/registry.h"

#include <vector>

namespace tapfall {

class CheckAndHide : public Script {
public:
    float delayInSeconds = 3;
    std::vector<Ref<SceneObject>> objectsToShow; // every element required
    std::vector<Ref<SceneObject>> objectsToHide; // every element required

    void onFrame() override;
    static void describe(ClassBuilder<CheckAndHide>& c);

private:
    Routine HideObjectCoroutine();
    void HideObjects();
    void ShowObjects();

    bool isVisible = true; // true while a cycle may begin, false while one runs
};

} // namespace tapfall

#pragma once
// Cycles the scene's sky through a list: blends the sky in use into the next one over
// transitionDuration, makes that one the sky in use, holds it for switchInterval, and goes
// on to the next, back to the first after the last.

#include "engine/registry.h"
#include "engine/sky.h"

namespace tapfall {

class SkyboxSwitcher : public Script {
public:
    std::vector<SkyMaterial*> skyboxes;
    float switchInterval = 5;     // seconds each sky is held after its transition
    float transitionDuration = 2; // seconds of the blend into the next sky

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<SkyboxSwitcher>& c);

private:
    Routine TransitionToNextSkybox();
    // The list's entry, checked: an index error past its end, a missing reference for null.
    SkyMaterial& skybox(int index);

    int currentSkyboxIndex = 0;
    bool isTransitioning = false;
};

} // namespace tapfall

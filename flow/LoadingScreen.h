#pragma once
// The loading screen: shown by StartLoading, it loads its scene in the background, holds the
// new scene back until it is loaded, stays up a while longer, then lets it replace the old.

#include "engine/registry.h"

#include <string>

namespace tapfall {

class LoadingScreen : public Script {
public:
    float delayAfterLoading = 2;

    void StartLoading(std::string sceneName);

    void onEnable() override;
    static void describe(ClassBuilder<LoadingScreen>& c);

private:
    Routine LoadSceneRoutine();

    std::string targetSceneName;
};

} // namespace tapfall

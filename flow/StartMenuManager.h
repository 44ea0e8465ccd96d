#pragma once
// The start menu: its start button hides the menu and hands the gameplay scene to the
// loading screen; its quit button ends the application.

#include "engine/registry.h"
#include "flow/LoadingScreen.h"

#include <string>
#include <vector>

namespace tapfall {

class StartMenuManager : public Script {
public:
    Ref<LoadingScreen> loadingScreen;
    std::vector<Ref<SceneObject>> objectsToHide;
    std::string gameplaySceneName = "ATE1";

    void StartGameWithLoading();
    void QuitGame();

    static void describe(ClassBuilder<StartMenuManager>& c);
};

} // namespace tapfall

#pragma once
// A sandbox's goal: a set of targets the player clears by playing. Every frame it counts the
// targets still standing (neither removed nor hidden) and shows the count; when none is left it
// shows the goal panel, once per load of the scene (the panel's "play again" button reloads it),
// and pays its reward into the wallet: once for each time the goal is reached.

#include "coins/CoinsManager.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace tapfall {

class SandboxGoal : public Script {
public:
    std::vector<Ref<SceneObject>> targets;
    Ref<TextLabel> progressText; // optional: `progressFormat` with each {n} made the count
    std::string progressFormat = "还剩 {n} 个 {n} to go";
    Ref<SceneObject> goalPanel;
    int reward = 0;           // coins paid when the goal is reached
    Ref<CoinsManager> wallet; // required when there is a reward

    void onFrame() override;
    static void describe(ClassBuilder<SandboxGoal>& c);

private:
    bool reached_ = false;
};

} // namespace tapfall

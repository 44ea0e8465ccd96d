/*
 * Recounts the targets from scratch on each frame, writes the label, and on the first count of
 * zero shows the panel and pays. `reached_` blocks a second payout, while the label keeps
 * following the count afterwards. With no targets listed, the goal is reached on the first frame.
 */
#include "sandbox/SandboxGoal.h"

#include "engine/field_codec.h"
#include "engine/render.h"

namespace tapfall {

void SandboxGoal::describe(ClassBuilder<SandboxGoal>& c) {
    c.field("targets", &SandboxGoal::targets);
    c.field("progressText", &SandboxGoal::progressText);
    c.field("progressFormat", &SandboxGoal::progressFormat);
    c.field("goalPanel", &SandboxGoal::goalPanel).required();
    c.field("reward", &SandboxGoal::reward);
    c.field("wallet", &SandboxGoal::wallet);
}
TAPFALL_REGISTER(SandboxGoal)

void SandboxGoal::onFrame() {
    int left = 0;
    for (const Ref<SceneObject>& target : targets)
        if (const SceneObject* o = target.get(); o && o->activeInHierarchy()) {
            const auto* renderer = o->getComponent<Renderer>();
            left += !renderer || renderer->enabled; // a broken object stops being drawn first
        }
    if (progressText) {
        std::string text = progressFormat;
        const std::string count = std::to_string(left);
        // With 3 left, `{n} to go` becomes `3 to go`; the search resumes after the inserted
        // digits.
        for (std::size_t at = text.find("{n}"); at != std::string::npos;
             at = text.find("{n}", at + count.size()))
            text.replace(at, 3, count);
        progressText->text = text;
    }
    if (left > 0 || reached_) return;
    reached_ = true;
    goalPanel->setActive(true);
    if (reward != 0) wallet->AddCoins(reward);
}

} // namespace tapfall

/*
 * Works out one fraction, done, from the frames and the real time since the object was enabled,
 * and shows it both as lit segments and as a percentage; it reads only the delay from
 * LoadingScreen, not the load's own progress.
 */
#include "flow/LoadingProgress.h"

#include "engine/time.h"
#include "engine/ui.h"
#include "flow/LoadingScreen.h"

#include <algorithm>
#include <cmath>

namespace tapfall {

TAPFALL_REGISTER(LoadingProgress)

namespace {
SceneObject* childNamed(const SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.children())
        if (child->name() == name) return child;
    return nullptr;
}
} // namespace

void LoadingProgress::onEnable() {
    // Starts from zero again each time the screen is shown.
    frames_ = 0;
    shownFor_ = 0;
}

void LoadingProgress::onFrame() {
    const auto* loading = object().getComponent<LoadingScreen>();
    const float hold = loading ? loading->delayAfterLoading : 0;
    // The frame it is shown in starts the load; from the next one on it is read and held.
    const float held = frames_ == 0 ? 0 : hold > 0 ? std::min(1.0f, shownFor_ / hold) : 1;
    // With a hold of 2 seconds and 1 second shown, held is 0.5 and done is 0.75. With no hold, the
    // second frame already gives 1.
    const float done = frames_ == 0 ? 0 : 0.5f + 0.5f * held;
    ++frames_;
    shownFor_ += time().unscaledDeltaTime;

    if (const SceneObject* bar = childNamed(object(), "Bar")) {
        const auto& segments = bar->children();
        // Rounds to the nearest segment: 0.75 of 10 is 7.5, which lights 8.
        const auto lit =
            static_cast<std::size_t>(std::lround(done * static_cast<float>(segments.size())));
        for (std::size_t i = 0; i < segments.size(); ++i)
            segments[i]->setActive(i < lit);
    }
    if (SceneObject* label = childNamed(object(), "Label"))
        if (auto* text = label->getComponent<TextLabel>()) {
            // Steps through one, two and three dots every 0.3 seconds: 0.7 seconds gives three,
            // 0.95 gives one again.
            const int dots = static_cast<int>(shownFor_ / 0.3f) % 3 + 1;
            text->text = "加载中 Loading " + std::to_string(std::lround(done * 100)) + "%" +
                         std::string(static_cast<std::size_t>(dots), '.');
        }
}

} // namespace tapfall

/*
 * Checks scene requests when they are made and hands them over later. Both ways of loading go
 * through prepare(), which reads the scene's content up front, so a bad scene is reported at the
 * call and never becomes a request. takeRequest() then settles plain and background loads into at
 * most one scene to change to.
 */
#include "engine/scene_manager.h"

#include "engine/content.h"
#include "engine/game.h"

namespace tapfall {

const std::vector<std::string>& SceneManager::sceneNames() const {
    return game_.content().sceneNames();
}

int SceneManager::buildIndexOf(std::string_view name) const {
    return game_.content().sceneIndex(name);
}

const std::string& SceneManager::activeSceneName() const {
    // Static because a reference is returned; a negative active_ means no scene is active.
    static const std::string none;
    return active_ < 0 ? none : sceneNames()[static_cast<std::size_t>(active_)];
}

bool SceneManager::prepare(int buildIndex, std::string_view asked) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneNames().size())) {
        game_.log().error("Scene \"" + std::string(asked) +
                          "\" cannot be loaded: it is not in the scene list");
        contentFailed_ = true;
        return false;
    }
    try {
        // Called for its ContentError alone; the result is not used here.
        game_.content().scene(buildIndex);
        return true;
    } catch (const ContentError& e) {
        game_.log().error(std::string("Scene \"") + std::string(asked) +
                          "\" cannot be loaded: " + e.what());
        contentFailed_ = true;
        return false;
    }
}

void SceneManager::loadScene(std::string_view name) {
    // A failed request leaves an earlier one standing, while a good one replaces it.
    if (prepare(buildIndexOf(name), name)) requested_ = buildIndexOf(name);
}

void SceneManager::loadScene(int buildIndex) {
    // Appended rather than "#" + to_string(...): GCC 12 at -O3 takes that insertion at the front
    // for an overlapping copy (a false -Wrestrict, GCC bug 105329).
    std::string shown = "#";
    shown += std::to_string(buildIndex);
    if (prepare(buildIndex, shown)) requested_ = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = std::string(name);
    // A load that fails the check is still returned, but never enters loads_, so takeRequest()
    // does not complete it.
    if (prepare(buildIndexOf(name), name)) loads_.push_back(load);
    return load;
}

std::optional<int> SceneManager::takeRequest() {
    std::optional<int> next = std::exchange(requested_, std::nullopt);
    // A background load is read by the end of the frame that started it.
    for (auto& load : loads_) {
        // A held load stays in the list at 0.9 and is looked at again on each call until
        // activation is allowed.
        if (!load->allowSceneActivation) {
            load->progress = 0.9f;
            continue;
        }
        load->progress = 1;
        load->isDone = true;
        // The last finished load wins, over a plain request too: with scene 1 requested and loads
        // of 2 and 3 both ready, 3 is returned.
        next = buildIndexOf(load->sceneName);
    }
    std::erase_if(loads_, [](const auto& l) { return l->isDone; });
    return next;
}

} // namespace tapfall

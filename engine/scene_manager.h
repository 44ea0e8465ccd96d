#pragma once
// Scene management: the scene list from the content, loads by name or build index that
// replace all loaded scenes at the end of the frame, and asynchronous loads with progress
// and an activation gate. It also tells the renderer when a scene has been entered, so that
// the scene's images are ready before its first frame is drawn.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

class Game;

// An asynchronous scene load. Its scene is read when the load starts and is ready at the end
// of that frame; while `allowSceneActivation` is false, progress stops at 0.9 and the load
// is not done. Once allowed, the scene replaces the loaded ones at the end of the frame and
// the load is done.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    explicit SceneManager(Game& game) : game_(game) {}

    const std::vector<std::string>& sceneNames() const;
    int buildIndexOf(std::string_view name) const; // -1 when not in the list

    // Replaces all loaded scenes at the end of this frame. An unknown scene, or one whose
    // data is bad, writes an error line and changes nothing.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Starts a background load; nullptr-free: a failed load stays at progress 0.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);

    const std::string& activeSceneName() const;
    int activeSceneIndex() const { return active_; }
    // True once a scene failed to load because of its data (or an unknown scene was asked
    // for).
    bool contentFailed() const { return contentFailed_; }

    // The game has entered a scene (its content is read, its objects built): the listener,
    // set by a renderer, loads what the scene's drawing needs.
    void setSceneLoadedListener(std::function<void()> listener) {
        sceneLoaded_ = std::move(listener);
    }

private:
    friend class Game;
    void sceneLoaded() const {
        if (sceneLoaded_) sceneLoaded_();
    }
    bool prepare(int buildIndex, std::string_view asked);
    // The end-of-frame part: advances background loads; returns the scene to enter, if any.
    std::optional<int> takeRequest();

    Game& game_;
    int active_ = -1;
    std::optional<int> requested_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    bool contentFailed_ = false;
    std::function<void()> sceneLoaded_;
};

} // namespace tapfall

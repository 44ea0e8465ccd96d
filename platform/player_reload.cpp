/*
 * Turns a saved edit into a reload of the active scene. ContentWatch compares snapshots of file
 * times and sizes; SceneReloader asks it before a step, tries the edited content on a separate
 * Content, and changes the running game only when that has no error. The camera's place crosses
 * the reload in camera_, filled by beforeStep() and emptied by afterStep(), so the two calls must
 * surround the same step.
 */
#include "platform/player_reload.h"

#include "engine/camera.h"
#include "engine/content.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/scene_object.h"

#include <system_error>

namespace tapfall {

// folders_ is declared before last_, so it is filled by the time stamps() walks it. Files already
// there count as no change.
ContentWatch::ContentWatch(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)), last_(stamps()) {}

bool ContentWatch::changed(std::chrono::steady_clock::time_point now) {
    if (now < nextLook_) return false;
    nextLook_ = now + kInterval;
    Stamps seen = stamps();
    if (seen == last_) return false;
    // Kept whatever the caller makes of it, so a folder with a mistake is checked once per edit,
    // not at every look.
    last_ = std::move(seen);
    return true;
}

// A file that goes away while it is walked (an editor's swap file) is passed over.
ContentWatch::Stamps ContentWatch::stamps() const {
    Stamps out;
    for (const auto& folder : folders_) {
        std::error_code e;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, e);
             !e && it != std::filesystem::recursive_directory_iterator(); it.increment(e)) {
            std::error_code fileError;
            if (!it->is_regular_file(fileError)) continue;
            const auto time = it->last_write_time(fileError);
            const auto size = it->file_size(fileError);
            if (!fileError) out[it->path()] = {time, size};
        }
    }
    return out;
}

SceneReloader::SceneReloader(Game& game, std::filesystem::path builtAssets, bool watching)
    : game_(game), builtAssets_(std::move(builtAssets)) {
    if (!watching) return;
    // Reads the member, since the parameter has been moved from.
    watch_.emplace(std::vector<std::filesystem::path>{game.content().directory(), builtAssets_});
    game.log().info("Watching " + game.content().directory().string() +
                    " for changes: a saved file reloads the scene");
}

void SceneReloader::beforeStep(std::chrono::steady_clock::time_point now, bool asked) {
    // changed() runs even when asked, so a look that is due takes in the edit and does not cause a
    // second reload.
    if (!(watch_ && watch_->changed(now)) && !asked) return;
    Content& content = game_.content();
    std::vector<ContentError> problems;
    try {
        // A content of its own: the game's keeps what the running scene was built from.
        Content fresh(content.directory(), builtAssets_);
        problems = fresh.check();
    } catch (const ContentError& e) {
        problems.push_back(e);
    }
    for (const ContentError& p : problems)
        if (!p.warning) {
            problem_ = p.file.empty() ? p.what() : Content::describe(p, content.directory());
            game_.log().error("Not reloaded, the last good scene runs on: " + problem_);
            return;
        }
    problem_.clear();
    if (const Camera* camera = mainCamera(game_))
        camera_ = Place{camera->object().position(), camera->object().rotation()};
    content.readAgain();
    game_.scenes().loadScene(game_.scenes().activeSceneIndex());
    game_.log().info("Reloaded the scene " + game_.scenes().activeSceneName());
}

void SceneReloader::afterStep() {
    if (!camera_) return;
    if (Camera* camera = mainCamera(game_)) {
        camera->object().setPosition(camera_->position);
        camera->object().setRotation(camera_->rotation);
    }
    // Emptied even without a main camera, so that a later scene does not get this place.
    camera_.reset();
}

} // namespace tapfall

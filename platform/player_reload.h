#pragma once
// Shows an edit of the content in the running player: the content folder's files are polled
// for changes, and a folder that passes the content check is read again and its scene entered
// anew, keeping the store, the window and the camera's place. A folder with a mistake leaves
// the last good scene running, and the check's message is kept to be shown.

#include "engine/math.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {

class Game;

// The files under some folders, looked at no more often than every kInterval.
class ContentWatch {
public:
    // Often enough that a save shows well within a second, rarely enough that the walk of the
    // folders (a few hundred files) costs nothing a frame can see.
    static constexpr std::chrono::milliseconds kInterval{250};

    explicit ContentWatch(std::vector<std::filesystem::path> folders);
    // Whether a file was added, removed or written since the last look; false between looks.
    bool changed(std::chrono::steady_clock::time_point now);

private:
    using Stamps =
        std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    Stamps stamps() const;

    std::vector<std::filesystem::path> folders_;
    Stamps last_;
    std::chrono::steady_clock::time_point nextLook_;
};

class SceneReloader {
public:
    // With `watching`, watches the game's content folder and `builtAssets`, the build's art and
    // sounds, as the game was given them; else reloads only when asked. `game` must outlive it.
    SceneReloader(Game& game, std::filesystem::path builtAssets, bool watching);

    // Before the frame steps: when a file changed, or `asked` (the reload key), checks the
    // content and, with no mistake in it, has the active scene entered anew at the end of the
    // frame. Writes a line to the log either way.
    void beforeStep(std::chrono::steady_clock::time_point now, bool asked);
    // After the frame stepped: the scene entered anew gets back the camera's place.
    void afterStep();
    // The check's first mistake while the last good scene runs on; empty once it is fixed.
    const std::string& problem() const { return problem_; }

private:
    Game& game_;
    std::filesystem::path builtAssets_;
    std::optional<ContentWatch> watch_;
    struct Place {
        Vec3 position;
        Quat rotation;
    };
    std::optional<Place> camera_; // to give back, once the scene is entered anew
    std::string problem_;
};

} // namespace tapfall

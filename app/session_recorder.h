#pragma once
// Records a session as it is played, as an input file that the headless runner replays frame
// for frame to the same end: how the session began (scene, seed, reachability, clock, screen
// size), and for every frame its frame time, the clock, the screen size and the reachability
// where they are not what the replay would have by then, and the input events the game
// received, in the order it received them. Points are kept as the game got them, in the
// screen's own points, so that the replay maps them onto the canvas and the camera as the live
// game did.
//
// The start entry also carries the saved files the session began from (the store and the arcade
// save file), so that a replay anywhere starts where the session did, and the fingerprint of
// the content and the name of the build it was played on, so that a replay on others can say so.
//
// Free of any window system: the desktop player and a browser front end drive it alike.
//   SessionRecorder recorder(game, seed, scene);  // once the game is prepared, before game.start
//   ...each frame, once its input is queued: recorder.recordFrame(game, dt); game.step(dt);
//   ...at the end: recorder.text(), the whole file.
// A front end that writes the file as it goes appends takeNewText() after every frame and
// finishText() at the end instead, or lets a SessionFile do it.

#include "app/input_file.h"
#include "engine/clock.h"
#include "engine/math.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tapfall {

class Game;

// The store's entries and the arcade save file as the game holds them now.
SavedState savedStateOf(Game& game);
// Gives the game exactly these saved files, before its first scene: the store replaced and
// saved, the save file written (one it has and `saved` has not is kept, with a warning line).
// Only the two files' own names are written, in the game's data folder.
void startFrom(Game& game, const SavedState& saved);

// A fingerprint of the content folder's files, their paths and bytes: the same for the same
// content on every machine, the desktop's and the browser's.
std::string contentFingerprint(const std::filesystem::path& content);
// The version and source commit the program was built from.
std::string buildName();

class SessionRecorder {
public:
    // Begins the recording of a game about to start its first scene (`scene` as asked of
    // game.start, empty for the first of the list) with that seed. A clock that follows the
    // machine is pinned at the machine's time now and moves on by the frame times from here, as
    // with --now: a replay cannot follow the machine's clock of that day.
    SessionRecorder(Game& game, std::uint64_t seed, const std::string& scene);

    // Just before game.step(dt): the frame with that frame time and the input queued for it.
    void recordFrame(Game& game, double dt);

    // The recording so far, a complete input file (JSON, one entry per line).
    std::string text() const;
    // The text recorded since the last call: the file so far, less its closing bracket.
    std::string takeNewText();
    // What is left to take, closed: the end of the file.
    std::string finishText();

private:
    std::string opening() const;

    SessionStart start_;
    Vec2 screen_;
    Reachability reachability_;
    Clock replayClock_; // the clock a replay will have, moved on as the runner moves it
    std::int64_t frames_ = 0;
    std::string text_;      // from the opening bracket on; empty before frame 0
    std::size_t taken_ = 0; // how much of it takeNewText has handed out
};

// A recording written to a file as the session goes (the player's --record): each frame is on
// disk before it runs, so that a session that crashes replays up to the frame it crashed in.
class SessionFile {
public:
    // Empties the file and begins the recording, as SessionRecorder does; throws BadArguments
    // naming the file when it cannot be written.
    SessionFile(const std::filesystem::path& file, Game& game, std::uint64_t seed,
                const std::string& scene);
    void recordFrame(Game& game, double dt);
    // Closes the file; false when it could not be written.
    bool finish();

private:
    std::ofstream out_;
    SessionRecorder recorder_;
};

} // namespace tapfall

#pragma once
// The input file of scripted events (docs/runner.md, "The input file"), read whole before the
// first frame, and played frame by frame into a game. A recorded session is an input file too:
// it says how the session began and gives every frame its own frame time, so the same file
// is also written here, one entry per line.

#include "app/store_file.h"
#include "engine/device.h"
#include "engine/input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tapfall {

class Game;

// The saved files a recorded session started from: the store's entries, and the arcade save
// file's bytes (nothing when the session began without one).
struct SavedState {
    StoreEntries store;
    std::optional<std::string> save;
};

// How a recorded session began: what a run takes from the file where its command line does
// not say (--scene, --seed, --reachability, --now, --screen), the saved files it started from
// (unless --keep-data), and what it was played on, to warn of a replay on something else.
struct SessionStart {
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    std::optional<Reachability> reachability;
    std::optional<std::int64_t> clock;
    std::optional<Vec2> screen;
    std::optional<SavedState> saved;    // "store" and "save"
    std::optional<std::string> content; // the content's fingerprint
    std::optional<std::string> build;   // the build's name
};

// The events of one entry of the file.
struct TimedEvent {
    std::int64_t frame = 0;
    std::optional<std::int64_t> clock;
    std::optional<double> frameTime;          // "dt": this frame's own frame time
    std::optional<Vec2> screen;               // "screen": the screen size from this frame on
    std::optional<Reachability> reachability; // "reachability": the network from this frame on
    std::optional<SessionStart> start;        // "start", in frame 0 only
    std::vector<InputEvent> events;
};

// The entries sorted by frame, in file order within a frame. Throws BadArguments naming the
// file and the event.
std::vector<TimedEvent> readInputFile(const std::filesystem::path& file);
// The same from the file's text, for a recording handed over in memory; `name` stands for the
// file in the messages.
std::vector<TimedEvent> readInputText(const std::string& text, const std::string& name);

// The saved files on their own, as the page exports and imports them: a JSON object with the
// start entry's "store" and "save" members. Reading throws BadArguments naming `name` and the
// member, on the checks a recording's start gets.
std::string savedStateText(const SavedState& saved);
SavedState readSavedStateText(const std::string& text, const std::string& name);

// Hands a game the events of each frame as it comes.
class InputPlayback {
public:
    explicit InputPlayback(std::vector<TimedEvent> events) : events_(std::move(events)) {}
    // The file's start entry, or nullptr.
    const SessionStart* start() const;
    // One past the last frame that has its own frame time ("dt"), 0 without one: the length
    // of a recorded session, which gives every frame its frame time.
    std::int64_t endFrame() const;
    // What the file gives the frame about to be queued: its own frame time, and a new screen
    // size.
    std::optional<double> frameTime(std::int64_t frame) const;
    std::optional<Vec2> screen(std::int64_t frame) const;
    // Before the frame runs: sets the clock and the reachability, and queues the input of that
    // frame.
    void queueFrame(std::int64_t frame, Game& game);

private:
    template <class T>
    std::optional<T> ofFrame(std::int64_t frame, std::optional<T> TimedEvent::*member) const;

    std::vector<TimedEvent> events_;
    std::size_t next_ = 0;
};

// Entries of an input file as readInputFile reads them back, each one line of JSON without
// the separating comma.
namespace entry {
std::string start(const SessionStart& start);
std::string clock(std::int64_t frame, std::int64_t ticks);
std::string screen(std::int64_t frame, Vec2 size);
std::string reachability(std::int64_t frame, Reachability r);
std::string frameTime(std::int64_t frame, double seconds);
std::string event(std::int64_t frame, const InputEvent& event);
} // namespace entry

} // namespace tapfall

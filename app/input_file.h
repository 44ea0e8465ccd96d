#pragma once
// The input file of scripted events (docs/runner.md, "The input file"), read whole before the
// first frame, and played frame by frame into a game.

#include "engine/input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tapfall {

class Game;

// The events of one entry of the file.
struct TimedEvent {
    std::int64_t frame = 0;
    std::optional<std::int64_t> clock;
    std::vector<InputEvent> events;
};

// The entries sorted by frame, in file order within a frame. Throws BadArguments naming the
// file and the event.
std::vector<TimedEvent> readInputFile(const std::filesystem::path& file);

// Hands a game the events of each frame as it comes.
class InputPlayback {
public:
    explicit InputPlayback(std::vector<TimedEvent> events) : events_(std::move(events)) {}
    // Before the frame runs: sets the clock and queues the input of that frame.
    void queueFrame(std::int64_t frame, Game& game);

private:
    std::vector<TimedEvent> events_;
    std::size_t next_ = 0;
};

} // namespace tapfall

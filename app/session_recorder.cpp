#include "app/session_recorder.h"

#include "engine/game.h"

namespace tapfall {

SessionRecorder::SessionRecorder(Game& game, std::uint64_t seed) {
    Clock& clock = game.device().clock;
    if (!clock.isSet()) clock.set(clock.now());
    screen_ = {game.input().screenWidth(), game.input().screenHeight()};
    start_.seed = seed;
    start_.reachability = game.device().reachability;
    start_.clock = clock.now();
    start_.screen = screen_;
    replayClock_.set(*start_.clock);
}

void SessionRecorder::recordFrame(Game& game, double dt) {
    const std::int64_t frame = frames_++;
    // The scene the game opened with, under its own name also where none was asked for.
    if (frame == 0) start_.scene = game.scenes().activeSceneName();
    const auto add = [this](std::string entry) {
        entries_ += ",\n";
        entries_ += entry;
    };
    add(entry::frameTime(frame, dt));
    if (frame > 0) replayClock_.advance(dt);
    const std::int64_t now = game.device().clock.now();
    if (now != replayClock_.now()) {
        add(entry::clock(frame, now));
        replayClock_.set(now);
    }
    const Vec2 screen{game.input().screenWidth(), game.input().screenHeight()};
    if (screen.x != screen_.x || screen.y != screen_.y) {
        add(entry::screen(frame, screen));
        screen_ = screen;
    }
    for (const InputEvent& e : game.input().queued())
        add(entry::event(frame, e));
}

std::string SessionRecorder::text() const {
    return "[\n" + entry::start(start_) + entries_ + "\n]\n";
}

} // namespace tapfall

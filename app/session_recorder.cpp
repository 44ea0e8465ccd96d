/*
 * Records a session as a JSON array for replay: a start entry, then frame times, changes and input
 * events. The constructor takes the starting state, recordFrame appends to one growing text, and
 * takeNewText hands out what was not taken before, which SessionFile writes frame by frame. The
 * closing bracket is added only by text and finishText.
 */
#include "app/session_recorder.h"

#include "app/options.h"
#include "engine/game.h"

namespace tapfall {

SessionRecorder::SessionRecorder(Game& game, std::uint64_t seed, const std::string& scene) {
    // Also a scene that will not load is kept: the replay fails on it as the session did.
    if (!scene.empty()) start_.scene = scene;
    Clock& clock = game.device().clock;
    if (!clock.isSet()) clock.set(clock.now());
    screen_ = {game.input().screenWidth(), game.input().screenHeight()};
    start_.seed = seed;
    reachability_ = game.device().reachability;
    start_.reachability = reachability_;
    start_.clock = clock.now();
    start_.screen = screen_;
    // Follows the time a replay would show, so only departures from it need an entry.
    replayClock_.set(*start_.clock);
}

void SessionRecorder::recordFrame(Game& game, double dt) {
    const std::int64_t frame = frames_++;
    // The scene the game opened with, under its own name also where none was asked for.
    if (frame == 0) {
        start_.scene = game.scenes().activeSceneName();
        text_ = opening();
    }
    const auto add = [this](const std::string& entry) {
        text_ += ",\n";
        text_ += entry;
    };
    add(entry::frameTime(frame, dt));
    if (frame > 0) replayClock_.advance(dt);
    const std::int64_t now = game.device().clock.now();
    if (now != replayClock_.now()) {
        add(entry::clock(frame, now));
        // Brought back in line, or the same jump would be recorded again in every later frame.
        replayClock_.set(now);
    }
    const Vec2 screen{game.input().screenWidth(), game.input().screenHeight()};
    if (screen.x != screen_.x || screen.y != screen_.y) {
        add(entry::screen(frame, screen));
        screen_ = screen;
    }
    // A browser reports the network as it comes and goes.
    if (game.device().reachability != reachability_) {
        reachability_ = game.device().reachability;
        add(entry::reachability(frame, reachability_));
    }
    // Reads what is waiting now, so the call belongs between queueing a frame's input and its
    // step.
    for (const InputEvent& e : game.input().queued())
        add(entry::event(frame, e));
}

namespace {
constexpr const char* kClosing = "\n]\n";
} // namespace

std::string SessionRecorder::opening() const {
    return "[\n" + entry::start(start_);
}

std::string SessionRecorder::text() const {
    // Before the first frame text_ is still empty, so the opening is made here.
    return (frames_ == 0 ? opening() : text_) + kClosing;
}

std::string SessionRecorder::takeNewText() {
    std::string taken = text_.substr(taken_);
    taken_ = text_.size();
    return taken;
}

std::string SessionRecorder::finishText() {
    if (frames_ == 0) text_ = opening();
    return takeNewText() + kClosing;
}

namespace {
std::ofstream openForWriting(const std::filesystem::path& file) {
    // An existing file is emptied at once.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw BadArguments("--record: cannot write " + file.string());
    return out;
}
} // namespace

SessionFile::SessionFile(const std::filesystem::path& file, Game& game, std::uint64_t seed,
                         const std::string& scene)
    : out_(openForWriting(file)), recorder_(game, seed, scene) {}

void SessionFile::recordFrame(Game& game, double dt) {
    recorder_.recordFrame(game, dt);
    // Flushed each frame, so a session cut short keeps its frames, though without the closing
    // bracket.
    out_ << recorder_.takeNewText() << std::flush;
}

bool SessionFile::finish() {
    out_ << recorder_.finishText();
    out_.close();
    // Stream errors stick, so this also reports a write that failed in an earlier frame.
    return static_cast<bool>(out_);
}

} // namespace tapfall

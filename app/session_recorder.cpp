/*
 * Turns a running game into the text of an input file, and puts recorded saved files back into a
 * game. The recorder's constructor takes down the starting state, and recordFrame then appends
 * each frame's time and input, with the clock, screen size and reachability only where a replay
 * would have them otherwise. The text grows without its closing bracket, which is added when it is
 * handed out whole or finished. SessionFile passes each frame's new text straight to disk.
 */
#include "app/session_recorder.h"

#include "app/options.h"
#include "arcade/GameManager.h"
#include "build_name.h" // TAPFALL_BUILD, written at every build
#include "engine/content.h"
#include "engine/data_folder.h"
#include "engine/game.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tapfall {

SavedState savedStateOf(Game& game) {
    SavedState saved;
    for (const auto& entry : game.store().entries())
        saved.store.push_back(entry);
    if (DataFolder* folder = game.dataFolder()) {
        DataFolder::ReadResult file = folder->read(GameManager::kSaveFileName);
        // A game without a data folder, or a save file that was not found, leaves `save` empty,
        // which startFrom takes as "began without one".
        if (file.status == DataFolder::ReadResult::Status::Found)
            saved.save = std::move(file.bytes);
    }
    return saved;
}

void startFrom(Game& game, const SavedState& saved) {
    // The store is replaced even when the game has no data folder; only the save file needs one.
    startStoreWith(game.store(), saved.store);
    DataFolder* folder = game.dataFolder();
    if (!folder) return;
    const std::string name = GameManager::kSaveFileName;
    if (!saved.save) {
        // Never removed: it may be the only copy of someone's progress.
        if (folder->read(name).status != DataFolder::ReadResult::Status::Missing)
            game.log().warning("The recording began without an arcade save file; the data "
                               "folder's own " +
                               folder->shown(name) + " is kept");
        return;
    }
    // write() answers with a text that is empty on success. A failure is logged and the game goes
    // on; as an error line it counts for the runner's --strict.
    const std::string problem = folder->write(name, *saved.save);
    if (!problem.empty())
        game.log().error("The recording's arcade save file was not written to " +
                         folder->shown(name) + ": " + problem);
}

std::string contentFingerprint(const std::filesystem::path& content) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(content, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Relative paths go into the hash, so that where the folder lies does not matter.
        const fs::path relative = it->path().lexically_relative(content);
        // The page's own icons are not packed for the browser, and the game never reads them.
        if (relative == fs::path("sprites") / "app") {
            // Skipping the entry alone would still walk into the folder.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) files.push_back(relative);
    }
    // A directory is listed in no promised order, and the hash depends on the order of its fields.
    std::sort(files.begin(), files.end());
    // 64-bit FNV-1a over each path and its bytes: a fingerprint, not a safeguard.
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // Where char is signed, a byte from 0x80 up would otherwise spread its sign over the
            // upper bits and give another hash than elsewhere.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        hash ^= 0xff; // ends the field, so that "ab" + "c" differs from "a" + "bc"
        hash *= 1099511628211ull;
    };
    for (const fs::path& file : files) {
        // The generic form has forward slashes on every platform.
        add(file.generic_string());
        add(readArgumentFile(content / file).value_or(""));
    }
    // Sixteen hex digits, padded with zeros, and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string buildName() {
    return TAPFALL_BUILD;
}

SessionRecorder::SessionRecorder(Game& game, std::uint64_t seed, const std::string& scene) {
    // Also a scene that will not load is kept: the replay fails on it as the session did.
    if (!scene.empty()) start_.scene = scene;
    Clock& clock = game.device().clock;
    if (!clock.isSet()) clock.set(clock.now());
    screen_ = {game.input().screenWidth(), game.input().screenHeight()};
    start_.seed = seed;
    // Together with screen_ and replayClock_ this is what a replay would have at this point.
    // recordFrame compares the game against the three and writes down only differences.
    reachability_ = game.device().reachability;
    start_.reachability = reachability_;
    start_.clock = clock.now();
    start_.screen = screen_;
    replayClock_.set(*start_.clock);
    start_.saved = savedStateOf(game);
    start_.content = contentFingerprint(game.content().directory());
    start_.build = buildName();
}

void SessionRecorder::recordFrame(Game& game, double dt) {
    const std::int64_t frame = frames_++;
    // The scene the game opened with, under its own name also where none was asked for.
    if (frame == 0) {
        // Known only once the game has started, so the opening is built here and not in the
        // constructor. A recording of no frames gets its opening from text() or finishText().
        start_.scene = game.scenes().activeSceneName();
        text_ = opening();
    }
    // The comma goes before an entry, not after it, so that the closing bracket can follow at any
    // moment and give valid JSON.
    const auto add = [this](const std::string& entry) {
        text_ += ",\n";
        text_ += entry;
    };
    add(entry::frameTime(frame, dt));
    // Moves as the runner's clock does, not before frame 0. While the two agree nothing is
    // written; after a jump one entry is, and the replay clock takes the new time, so a lasting
    // shift is not written again each frame.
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
    // A browser reports the network as it comes and goes.
    if (game.device().reachability != reachability_) {
        reachability_ = game.device().reachability;
        add(entry::reachability(frame, reachability_));
    }
    // The queue is only read here; the events stay for the step that follows.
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
    return (frames_ == 0 ? opening() : text_) + kClosing;
}

// With 100 characters handed out and 120 recorded, this returns the last 20 and marks all 120 as
// taken. It is empty before frame 0.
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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw BadArguments("--record: cannot write " + file.string());
    return out;
}
} // namespace

// The file is a member declared before the recorder, so it is opened first: one that cannot be
// written throws before the recorder touches the game's clock.
SessionFile::SessionFile(const std::filesystem::path& file, Game& game, std::uint64_t seed,
                         const std::string& scene)
    : out_(openForWriting(file)), recorder_(game, seed, scene) {}

void SessionFile::recordFrame(Game& game, double dt) {
    recorder_.recordFrame(game, dt);
    // Without the flush a crash in the coming step would lose the frames still in the stream's
    // buffer.
    out_ << recorder_.takeNewText() << std::flush;
}

bool SessionFile::finish() {
    out_ << recorder_.finishText();
    // Closing writes out what is buffered and can fail itself, so the state is tested afterwards.
    // An earlier failed write still shows there too.
    out_.close();
    return static_cast<bool>(out_);
}

} // namespace tapfall

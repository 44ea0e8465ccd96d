/*
 * Plays the game without a window, from command line to exit status. The arguments become an
 * Options, a recording's start entry fills in what they leave out, and the game is then built,
 * given its saved files and stepped frame by frame. Each step has its clock, screen size and input
 * set just before it. Errors travel as exceptions to the handlers at the end of runRunner, which
 * print one message and return 2. With --check the content folder is examined instead and no game
 * is made.
 */
#include "app/runner.h"

#include "app/dumps.h"
#include "app/input_file.h"
#include "app/options.h"
#include "app/session_recorder.h"
#include "app/store_file.h"
#include "engine/audio.h"
#include "engine/content.h"
#include "engine/device.h"
#include "engine/disk_data_folder.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/preferences_store.h"
#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>

namespace tapfall {

namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "usage: tapfall-run [--content DIR] [--data DIR] [--scene NAME] [--frames N | --seconds S]\n"
    "                   [--dt S] [--now \"YYYY-MM-DD HH:MM:SS\"] [--seed N] [--screen WxH]\n"
    "                   [--reachability none|mobile|lan] [--input FILE]\n"
    "                   [--dump-prefs FILE] [--dump-tree FILE] [--store FILE] [--trace]\n"
    "                   [--safe-area L,B,R,T] [--strict] [--keep-data]\n"
    "       tapfall-run --check [--content DIR]\n";

// The command line once parsed. The initial values are the defaults: 600 frames of 1/60 second,
// ten seconds of play.
struct Options {
    SharedOptions shared;
    std::int64_t frames = 600;
    // Kept only until parseArguments has turned it into `frames`, which needs the final dt.
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    float screenWidth = kReferenceWidth, screenHeight = kReferenceHeight;
    std::optional<std::filesystem::path> dumpPrefs, dumpTree;
    // The flags on the command line: a recording's start fills in only the others.
    std::set<std::string> given;
    std::optional<std::filesystem::path> store;
    bool trace = false;
    bool strict = false;   // status 1 when any error line was logged
    bool check = false;    // check the content folder instead of playing
    bool keepData = false; // a recording replays from the data folder, not from its saved files
};

// Reads the flags one by one, those shared with the player first. Rules between flags wait until
// the loop is over, since flags may come in any order: --seconds may stand before the --dt it is
// divided by.
Options parseArguments(const std::vector<std::string>& args) {
    Options o;
    bool framesGiven = false;
    ArgumentReader reader(args);
    while (!reader.done()) {
        const std::string& flag = reader.flag();
        // Noted before the flag is recognised; an unknown one throws below, so a returned set
        // holds known flags only.
        o.given.insert(flag);
        if (reader.readShared(flag, o.shared)) continue;
        if (flag == "--frames") {
            o.frames = parseWholeNumber(flag, reader.value(flag));
            if (o.frames < 0) throw BadArguments("--frames: must not be negative");
            // A flag of its own, because the value cannot tell a typed --frames 600 from the
            // default.
            framesGiven = true;
        } else if (flag == "--seconds")
            o.seconds = parsePositive(flag, reader.value(flag));
        else if (flag == "--dt")
            o.dt = parseFrameTime(flag, reader.value(flag));
        else if (flag == "--screen") {
            const Size size = parseSize(flag, reader.value(flag));
            o.screenWidth = static_cast<float>(size.width);
            o.screenHeight = static_cast<float>(size.height);
        } else if (flag == "--dump-prefs")
            o.dumpPrefs = reader.value(flag);
        else if (flag == "--dump-tree")
            o.dumpTree = reader.value(flag);
        else if (flag == "--store")
            o.store = reader.value(flag);
        else if (flag == "--trace")
            o.trace = true;
        else if (flag == "--strict")
            o.strict = true;
        else if (flag == "--check")
            o.check = true;
        else if (flag == "--keep-data")
            o.keepData = true;
        else
            throw BadArguments("unknown argument \"" + flag + "\"");
    }
    if (framesGiven && o.seconds) throw BadArguments("give --frames or --seconds, not both");
    // Judged by the flags given, not by their values, so that even a flag repeating its default is
    // refused.
    if (o.check && !std::all_of(o.given.begin(), o.given.end(), [](const std::string& f) {
            return f == "--check" || f == "--content";
        }))
        throw BadArguments("--check takes no other flag than --content");
    if (o.seconds) {
        // Rounds up, so that a part of a frame counts as a whole one: 1 second at 0.3 is 3.33 and
        // gives 4. The small subtraction absorbs rounding noise in the division: 60.0000000001
        // gives 60, not 61.
        const double frames = std::ceil(*o.seconds / o.dt - 1e-9);
        // Written as a negated <= so that a NaN is refused too. It must come before the cast,
        // since converting a double too large for the integer is undefined.
        if (!(frames <= static_cast<double>(kMaxFrames)))
            throw BadArguments("--seconds: more frames than a run can count (at most 2^53)");
        o.frames = static_cast<std::int64_t>(frames);
    }
    return o;
}

// A recorded session replays as it was played: its start stands in for the flags the command
// line leaves out, and it plays all of its frames.
void takeRecordedStart(Options& o, const InputPlayback& playback) {
    // An input file without a start entry changes nothing, the frame count included.
    const SessionStart* start = playback.start();
    if (!start) return;
    // True while the flag was not typed. A typed flag wins even when its value equals the default.
    const auto open = [&o](const char* flag) { return !o.given.contains(flag); };
    SharedOptions& shared = o.shared;
    if (start->scene && open("--scene")) shared.scene = *start->scene;
    if (start->seed && open("--seed")) shared.seed = *start->seed;
    if (start->reachability && open("--reachability")) shared.reachability = start->reachability;
    if (start->clock && open("--now")) shared.now = start->clock;
    if (start->screen && open("--screen")) {
        o.screenWidth = start->screen->x;
        o.screenHeight = start->screen->y;
    }
    // Either way of giving a length counts: --seconds has already been turned into `frames`, which
    // this would overwrite.
    if (open("--frames") && open("--seconds")) o.frames = playback.endFrame();
}

// One line when a recording was played on other content or another build than this run's.
void warnOfOtherOrigin(const SessionStart& start, const SharedOptions& shared, std::ostream& err) {
    // Holds at most two reasons, content and build, which is why the message below looks no
    // further than differs[1].
    std::vector<std::string> differs;
    // The fingerprint reads the whole content folder, so it is computed only when the recording
    // has one to compare.
    if (start.content) {
        const std::string here = contentFingerprint(shared.content);
        if (*start.content != here)
            differs.push_back("other content (" + *start.content + ", here " + here + ")");
    }
    if (start.build && *start.build != buildName())
        differs.push_back("another build (" + *start.build + ", here " + buildName() + ")");
    if (differs.empty()) return;
    err << "tapfall-run: warning: the recording was played on " << differs[0]
        << (differs.size() > 1 ? " and " + differs[1] : "") << "; the replay may go otherwise\n";
}

// A data directory of the run's own when none is given, removed at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        // Two random numbers go into the name, to keep runs going on at the same time out of each
        // other's directory.
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("tapfall-run-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        // The error_code form does not throw on a failed removal, as a destructor must not; the
        // failure is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every mistake of the content folder on `out`, one a line; status 1 when there is one that is
// not a warning.
int checkContent(const SharedOptions& shared, std::ostream& out, std::ostream& err) {
    // Declared outside the try, because the count and the summary below still need them.
    std::vector<ContentError> problems;
    std::optional<Content> content;
    try {
        // The options are made just for their built assets directory, hence the empty data
        // directory and log function.
        content.emplace(shared.content, gameOptions(shared, {}, {}).builtAssetsDirectory);
        problems = content->check();
    } catch (const ContentError& e) {
        // The scene list, which all else needs.
        out << (e.file.empty() ? "scenes.json:1:1: " + std::string(e.what())
                               : Content::describe(e, shared.content))
            << "\n";
        // Without a scene list there is nothing further to check, so this one mistake is printed
        // without the summary.
        return 1;
    }
    std::size_t mistakes = 0;
    for (const ContentError& p : problems) {
        out << Content::describe(p, shared.content) << "\n";
        mistakes += p.warning ? 0 : 1;
    }
    // Three problems of which one is a warning read "2 mistakes and 1 warning" and give 1;
    // warnings alone give 0. The summary goes to `err`, leaving one problem a line on `out`.
    if (!problems.empty())
        err << "tapfall-run: " << mistakes << (mistakes == 1 ? " mistake" : " mistakes") << " and "
            << problems.size() - mistakes
            << (problems.size() - mistakes == 1 ? " warning" : " warnings") << " in "
            << shared.content.string() << "\n";
    return mistakes > 0 ? 1 : 0;
}

} // namespace

void writeTraceLine(std::ostream& out, std::int64_t frame, const Component& who,
                    std::string_view step) {
    out << frame << " trace " << who.className() << '.' << step << " \"" << who.object().path()
        << "\"\n";
}

void writeLogLine(std::ostream& out, const LogEntry& entry) {
    out << entry.frame << ' ' << levelName(entry.level) << ' ';
    // Keeps an entry on one line, so that the output can be read line by line. Both the message
    // and the place go through it.
    const auto write = [&out](const std::string& text) {
        for (char c : text) {
            if (c == '\n')
                out << "\\n";
            else
                out << c;
        }
    };
    write(entry.message);
    if (!entry.where.empty()) {
        out << " (";
        write(entry.where);
        out << ')';
    }
    out << '\n';
}

// Returns 0 for a normal run, 1 for mistakes found by --check or errors logged under --strict, and
// 2 when the run could not be made or a scene did not load. Locals live inside the try, so on an
// exception the game and the temporary directory are gone before the message is printed.
int runRunner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const DataFolderMaker& makeDataFolder) {
    try {
        for (const auto& a : args)
            if (a == "--help" || a == "-h") {
                out << kUsage;
                return 0;
            }
        Options o = parseArguments(args);
        if (o.check) return checkContent(o.shared, out, err);
        // Standard input can be read through only once, so the second reader would find nothing
        // left.
        if (o.shared.input == "-" && o.store == "-")
            throw BadArguments("--input and --store cannot both be read from standard input (-)");
        InputPlayback playback(o.shared.input ? readInputFile(*o.shared.input)
                                              : std::vector<TimedEvent>{});
        // Has to come before the game options are made, as it may change the seed, the clock and
        // the reachability they are prepared from, and the scene and frame count used later.
        takeRecordedStart(o, playback);
        const SharedOptions& shared = o.shared;
        // Read before the game exists, so that a bad file ends the run early; it is applied
        // further down.
        const std::optional<StoreEntries> storeEntries =
            o.store ? std::optional(readStoreFile(*o.store)) : std::nullopt;

        // Declared before the game so that it is destroyed after it: the directory must outlast
        // whatever the game still does there.
        std::optional<TemporaryDirectory> scratch;
        if (!shared.data) scratch.emplace();
        // Set by the log function and never cleared, so one error anywhere in the run, the
        // shutdown included, is enough for --strict.
        bool errorLogged = false;
        GameOptions options =
            gameOptions(shared, scratch ? scratch->path() : std::filesystem::path(),
                        [&out, &errorLogged](const LogEntry& e) {
                            errorLogged = errorLogged || e.level == LogLevel::Error;
                            writeLogLine(out, e);
                        });
        // Must precede the move into the game on the next line. An empty maker leaves the folder
        // to the game's own choice.
        if (makeDataFolder) options.dataFolder = makeDataFolder(options.dataDirectory);
        Game game(std::move(options));
        // A constant is passed where the player asks the machine, so that this default is the same
        // wherever the run takes place.
        prepareGame(game, shared, Reachability::ViaLocalAreaNetwork, err, "tapfall-run", o.strict);
        game.input().setScreenSize(o.screenWidth, o.screenHeight);
        if (const SessionStart* start = playback.start()) {
            // Writes the recorded store and save file into the data folder, before the first scene
            // can read them. --keep-data leaves the folder as it is.
            if (start->saved && !o.keepData) startFrom(game, *start->saved);
            warnOfOtherOrigin(*start, shared, err);
        }
        // After the recorded files on purpose: it empties the store first, so --store replaces the
        // recorded entries instead of mixing with them.
        if (storeEntries) startStoreWith(game.store(), *storeEntries);
        if (o.trace) {
            game.setStepTracer([&out, &game](const Component& who, std::string_view step) {
                writeTraceLine(out, game.time().frameCount, who, step);
            });
            game.input().setPointerTracer([&out, &game](const std::string& landed) {
                out << game.time().frameCount << " trace pointer " << landed << '\n';
            });
        }

        int status = 0;
        // A failed start skips the loop through its status test, but the shutdown and the dumps
        // still happen.
        if (!game.start(shared.scene)) {
            err << "tapfall-run: the scene could not be loaded (see the error line above)\n";
            status = 2;
        }
        for (std::int64_t frame = 0; status == 0 && frame < o.frames; ++frame) {
            const double dt = playback.frameTime(frame).value_or(o.dt);
            // Frame 0 runs at the starting time and later frames move the clock first: with dt 0.5
            // the first three steps see +0, +0.5 and +1. SessionRecorder::recordFrame moves its
            // replay clock by the same rule, so the two must change together.
            if (frame > 0) game.device().clock.advance(dt);
            // Set before the frame's events are queued, so that they meet the size they were
            // recorded under.
            if (const auto screen = playback.screen(frame))
                game.input().setScreenSize(screen->x, screen->y);
            playback.queueFrame(frame, game);
            game.step(dt);
            if (game.contentFailed()) {
                err << "tapfall-run: a scene could not be loaded (see the error line above)\n";
                status = 2;
            }
            // A quit asked for by the game ends the run early without making it a failure.
            if (game.device().quitRequested()) break;
        }
        // Comes before the dumps, which therefore show the store and the tree as the shutdown
        // leaves them.
        game.shutdown();
        out.flush();
        if (o.dumpPrefs) writeJsonFile(*o.dumpPrefs, preferencesJson(game.store()));
        if (o.dumpTree) writeTreeDumpFile(*o.dumpTree, game);
        // A scene that failed keeps its 2; --strict turns only an otherwise good run into 1.
        return status == 0 && o.strict && errorLogged ? 1 : status;
    } catch (const BadArguments& e) {
        err << "tapfall-run: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const CannotWrite& e) {
        err << "tapfall-run: " << e.what() << "\n";
        return 2;
    } catch (const ContentError& e) {
        err << "tapfall-run: bad content: " << e.what() << "\n";
        return 2;
    } catch (const std::filesystem::filesystem_error& e) {
        err << "tapfall-run: " << e.what() << "\n";
        return 2;
    } catch (const DataFolderInUse& e) {
        err << "tapfall-run: " << e.what() << "\n";
        return 2;
    }
}

} // namespace tapfall

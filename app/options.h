#pragma once
// The command line the runner and the player share: the flags both take, and the readers of
// their values. Each program reads its own flags around these (docs/runner.md,
// docs/player.md).

#include "engine/game.h"
#include "engine/ui.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tapfall {

// A mistake on the command line or in the input file; the message names the flag or the
// event.
struct BadArguments : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's content folder in the source tree the program was built from.
std::filesystem::path defaultContentDirectory();

// --content, --data, --scene, --now, --seed, --reachability, --input and --safe-area.
struct SharedOptions {
    std::filesystem::path content = defaultContentDirectory();
    std::optional<std::filesystem::path> data;
    std::string scene;
    std::optional<std::int64_t> now;
    std::uint64_t seed = 1;
    std::optional<Reachability> reachability;
    std::optional<std::filesystem::path> input;
    std::optional<ScreenInsets> safeArea; // the screen's safe insets, in its pixels
};

// The game's options from the shared flags: the content folder with the art the build made,
// the seed, the data folder (`defaultData` without --data) and where the log goes.
GameOptions gameOptions(const SharedOptions& o, const std::filesystem::path& defaultData,
                        Log::Sink logSink);
// Once the game is made: the reachability (`machine` without --reachability), the clock of
// --now, and input problems reported on `err` as "PROGRAM: frame N: input: what"; with
// `logInputProblems`, also as error lines of the game's log ("input: what").
void prepareGame(Game& game, const SharedOptions& o, Reachability machine, std::ostream& err,
                 const std::string& program, bool logInputProblems = false);

// Walks a command line one flag at a time.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return i_ >= args_.size(); }
    // The next flag; call done() first.
    const std::string& flag() { return args_[i_++]; }
    // The value after `flag`.
    const std::string& value(const std::string& flag);
    // Reads the value of a shared flag into `o`; false when `flag` is not one of them.
    bool readShared(const std::string& flag, SharedOptions& o);

private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
};

// The whole text of a file a flag names: a file, a pipe (`<(…)`, /dev/stdin), or "-" for the
// standard input; nullopt when it cannot be opened or is a folder.
std::optional<std::string> readArgumentFile(const std::filesystem::path& file);

std::int64_t parseWholeNumber(const std::string& flag, const std::string& text);
double parsePositive(const std::string& flag, const std::string& text);
// The most frames a run counts (--seconds, an input file's frame numbers): beyond 2^53 a double
// no longer counts them one by one.
inline constexpr std::int64_t kMaxFrames = std::int64_t{1} << 53;
// The longest frame a run may be given (--dt): the physics steps of a frame stay countable.
inline constexpr double kMaxFrameTime = 60;
// A positive frame time of at most kMaxFrameTime seconds.
double parseFrameTime(const std::string& flag, const std::string& text);
// "YYYY-MM-DD HH:MM:SS", optionally with a fraction of a second of up to 7 digits
// ("…:SS.25"), as clock ticks; `where` names the flag or event in the message.
std::int64_t parseClock(const std::string& where, const std::string& text);
// The form parseClock reads, exact to the tick: the fraction only where there is one.
std::string formatClock(std::int64_t ticks);
// "none", "mobile" or "lan", and back.
Reachability parseReachability(const std::string& where, const std::string& text);
const char* reachabilityName(Reachability r);
struct Size {
    int width = 0, height = 0;
};
// "WxH", both positive.
Size parseSize(const std::string& flag, const std::string& text);
// "L,B,R,T": four numbers, 0 or more, the insets at the left, bottom, right and top.
ScreenInsets parseInsets(const std::string& flag, const std::string& text);

// The desktop player's command line (docs/player.md).
struct PlayerOptions {
    SharedOptions shared;
    Size window{540, 960};
    std::optional<std::filesystem::path> screenshot;
    std::int64_t frames = 0;                       // 0: until the game ends
    std::optional<double> dt;                      // a fixed frame time instead of the measured one
    std::optional<std::filesystem::path> record;   // the session as an input file, at the end
    std::optional<std::filesystem::path> dumpTree; // the object tree, at the end
    bool drawCalls = false;                        // the last frame's, in the log
    bool watch = false;                            // reloads the scene when a content file changes
};
extern const char* const kPlayerUsage;
// Throws BadArguments.
PlayerOptions parsePlayerArguments(const std::vector<std::string>& args);

// The per-user data folder (XDG): XDG_DATA_HOME/tapfall when that is an absolute path, else
// HOME/.local/share/tapfall; empty when neither is set.
std::filesystem::path userDataDirectory(const char* xdgDataHome, const char* home);

} // namespace tapfall

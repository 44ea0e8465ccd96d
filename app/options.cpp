#include "app/options.h"

#include "engine/clock.h"

#include <charconv>
#include <cmath>

#ifndef TAPFALL_CONTENT_DIR
#define TAPFALL_CONTENT_DIR "content"
#endif
#ifndef TAPFALL_ASSETS_DIR
#define TAPFALL_ASSETS_DIR ""
#endif

namespace tapfall {

std::filesystem::path defaultContentDirectory() {
    return TAPFALL_CONTENT_DIR;
}

namespace {
template <class T>
T parseNumber(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw BadArguments(flag + ": \"" + text + "\" is not a valid number");
    return value;
}
} // namespace

std::int64_t parseWholeNumber(const std::string& flag, const std::string& text) {
    return parseNumber<std::int64_t>(flag, text);
}

double parsePositive(const std::string& flag, const std::string& text) {
    const double v = parseNumber<double>(flag, text);
    if (!(v > 0) || !std::isfinite(v)) throw BadArguments(flag + ": must be a positive number");
    return v;
}

double parseFrameTime(const std::string& flag, const std::string& text) {
    const double v = parsePositive(flag, text);
    if (v > kMaxFrameTime)
        throw BadArguments(flag + ": a frame can last at most " +
                           std::to_string(static_cast<int>(kMaxFrameTime)) + " seconds");
    return v;
}

std::int64_t parseClock(const std::string& where, const std::string& text) {
    const auto dt = parseDateTime(text);
    if (!dt) throw BadArguments(where + ": \"" + text + "\" is not a date \"YYYY-MM-DD HH:MM:SS\"");
    return ticksFromDateTime(*dt);
}

Size parseSize(const std::string& flag, const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw BadArguments(flag + ": expected WxH, e.g. 1080x1920");
    const Size size{parseNumber<int>(flag, text.substr(0, x)),
                    parseNumber<int>(flag, text.substr(x + 1))};
    if (size.width <= 0 || size.height <= 0)
        throw BadArguments(flag + ": width and height must be positive");
    return size;
}

const std::string& ArgumentReader::value(const std::string& flag) {
    if (done()) throw BadArguments(flag + " needs a value");
    return args_[i_++];
}

bool ArgumentReader::readShared(const std::string& flag, SharedOptions& o) {
    if (flag == "--content")
        o.content = value(flag);
    else if (flag == "--data")
        o.data = value(flag);
    else if (flag == "--scene")
        o.scene = value(flag);
    else if (flag == "--now")
        o.now = parseClock(flag, value(flag));
    else if (flag == "--seed")
        o.seed = parseNumber<std::uint64_t>(flag, value(flag));
    else if (flag == "--reachability") {
        const std::string& v = value(flag);
        if (v == "none")
            o.reachability = Reachability::NotReachable;
        else if (v == "mobile")
            o.reachability = Reachability::ViaCarrierDataNetwork;
        else if (v == "lan")
            o.reachability = Reachability::ViaLocalAreaNetwork;
        else
            throw BadArguments("--reachability: expected none, mobile or lan");
    } else if (flag == "--input")
        o.input = value(flag);
    else
        return false;
    return true;
}

const char* const kPlayerUsage =
    "usage: tapfall [--content DIR] [--data DIR] [--scene NAME] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
    "               [--seed N] [--reachability none|mobile|lan] [--input FILE]\n"
    "               [--window WxH] [--dt S] [--frames N] [--screenshot FILE]\n";

PlayerOptions parsePlayerArguments(const std::vector<std::string>& args) {
    PlayerOptions o;
    ArgumentReader reader(args);
    while (!reader.done()) {
        const std::string& flag = reader.flag();
        if (reader.readShared(flag, o.shared)) continue;
        if (flag == "--window")
            o.window = parseSize(flag, reader.value(flag));
        else if (flag == "--dt")
            o.dt = parseFrameTime(flag, reader.value(flag));
        else if (flag == "--frames") {
            o.frames = parseWholeNumber(flag, reader.value(flag));
            if (o.frames < 1) throw BadArguments("--frames: must be at least 1");
        } else if (flag == "--screenshot")
            o.screenshot = reader.value(flag);
        else
            throw BadArguments("unknown argument \"" + flag + "\"");
    }
    if (o.screenshot && o.frames == 0)
        throw BadArguments("--screenshot needs --frames N: the frame to take it after");
    // A picture that comes out the same every time: the frame time does not depend on the
    // machine's speed.
    if (o.screenshot && !o.dt) o.dt = 1.0 / 60.0;
    return o;
}

GameOptions gameOptions(const SharedOptions& o, const std::filesystem::path& defaultData,
                        Log::Sink logSink) {
    GameOptions options;
    options.contentDirectory = o.content;
    options.builtAssetsDirectory = TAPFALL_ASSETS_DIR;
    options.dataDirectory = o.data ? *o.data : defaultData;
    options.seed = o.seed;
    options.logSink = std::move(logSink);
    return options;
}

void prepareGame(Game& game, const SharedOptions& o, Reachability machine, std::ostream& err,
                 const std::string& program) {
    game.device().reachability = o.reachability.value_or(machine);
    if (o.now) game.device().clock.set(*o.now);
    game.input().setProblemReporter([&err, &game, program](const std::string& what) {
        err << program << ": frame " << game.time().frameCount << ": input: " << what << "\n";
    });
}

std::filesystem::path userDataDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "tapfall";
    if (home && *home) return std::filesystem::path(home) / ".local/share/tapfall";
    return {};
}

} // namespace tapfall

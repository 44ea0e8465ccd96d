/*
 * Turns command-line text into typed options and applies them to a game. parsePlayerArguments
 * walks the arguments through an ArgumentReader, offers a flag to readShared first and then tries
 * the player's own, while the parse functions check and convert the values. A value they refuse
 * surfaces as BadArguments with the flag at the front of the message. The result reaches the game
 * in two steps: gameOptions fills the settings it is made from, then prepareGame sets up the
 * finished game's device and input. formatClock and reachabilityName go the other way, writing
 * text that the matching parsers read back.
 */
#include "app/options.h"

#include "engine/clock.h"
#include "engine/input.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

#ifndef TAPFALL_CONTENT_DIR
// A relative path, so without a definition from the build it is looked up from the working
// directory.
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
// std::from_chars ignores the locale and accepts neither leading spaces nor a plus sign; a number
// too large for T comes back as an error in `ec`. For double it does accept "inf" and "nan", which
// is why the callers test for finite values themselves.
template <class T>
T parseNumber(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The `ptr` test refuses trailing text: "12abc" converts to 12 but stops before the end.
    if (ec != std::errc() || ptr != end)
        throw BadArguments(flag + ": \"" + text + "\" is not a valid number");
    return value;
}
} // namespace

std::optional<std::string> readArgumentFile(const std::filesystem::path& file) {
    // Reads to the end of the stream without asking for its size first, since a pipe has none to
    // give.
    const auto whole = [](std::istream& in) {
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    if (file == "-") return whole(std::cin);
    std::error_code ec;
    // Tested before opening because some platforms let a folder be opened as a stream, which would
    // then read as an empty file. The error_code overload keeps a failed lookup from throwing; the
    // open below decides that case.
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return whole(in);
}

std::int64_t parseWholeNumber(const std::string& flag, const std::string& text) {
    return parseNumber<std::int64_t>(flag, text);
}

double parsePositive(const std::string& flag, const std::string& text) {
    const double v = parseNumber<double>(flag, text);
    // Written as !(v > 0) so that NaN, which fails every comparison, is refused too.
    if (!(v > 0) || !std::isfinite(v)) throw BadArguments(flag + ": must be a positive number");
    return v;
}

namespace {
constexpr std::size_t kFractionDigits = 7; // a tick is a ten-millionth of a second
} // namespace

double parseFrameTime(const std::string& flag, const std::string& text) {
    const double v = parsePositive(flag, text);
    // Exactly 60 passes. The cast to int below makes the message say "60" and not "60.000000".
    if (v > kMaxFrameTime)
        throw BadArguments(flag + ": a frame can last at most " +
                           std::to_string(static_cast<int>(kMaxFrameTime)) + " seconds");
    return v;
}

ScreenInsets parseInsets(const std::string& flag, const std::string& text) {
    float sides[4] = {};
    std::size_t from = 0;
    // The first three numbers end at a comma and the fourth takes the rest of the text.
    // "0,34,0,47" is cut at 1, 4, 6 and the end, giving 0, 34, 0 and 47. A fifth number stays
    // attached to the fourth, comma included, and parseNumber refuses it, as it does an empty
    // piece.
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',', from) : text.size();
        if (comma == std::string::npos)
            throw BadArguments(flag + ": expected four numbers \"L,B,R,T\"");
        const double v = parseNumber<double>(flag, text.substr(from, comma - from));
        if (!(v >= 0) || !std::isfinite(v))
            throw BadArguments(flag + ": each inset must be a number, 0 or more");
        sides[i] = static_cast<float>(v);
        from = comma + 1;
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

std::int64_t parseClock(const std::string& where, const std::string& text) {
    const std::size_t dot = text.find('.');
    // Without a dot, substr(0, npos) is the whole text.
    const auto dt = parseDateTime(std::string_view(text).substr(0, dot));
    std::int64_t fraction = 0;
    bool fractionValid = true;
    if (dot != std::string::npos) {
        const std::string digits = text.substr(dot + 1);
        fractionValid = !digits.empty() && digits.size() <= kFractionDigits &&
                        digits.find_first_not_of("0123456789") == std::string::npos;
        // Pads on the right up to seven digits, so the fraction comes out in ticks: ".25" becomes
        // 2500000, not 25. An invalid fraction skips the loop, and the check below throws.
        for (std::size_t i = 0; fractionValid && i < kFractionDigits; ++i)
            fraction = fraction * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    }
    if (!dt || !fractionValid)
        throw BadArguments(where + ": \"" + text + "\" is not a date \"YYYY-MM-DD HH:MM:SS\"");
    return ticksFromDateTime(*dt) + fraction;
}

std::string formatClock(std::int64_t ticks) {
    std::string text = formatDateTime(dateTimeFromTicks(ticks));
    const std::int64_t fraction = (ticks - midnightOf(ticks)) % kTicksPerSecond;
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // Leading zeros carry the place value and must be restored before trailing ones are cut: 500
    // ticks become "0000500", then "00005". The zero case has already returned, so a nonzero digit
    // is always left to stop the trimming.
    digits.insert(0, kFractionDigits - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

Reachability parseReachability(const std::string& where, const std::string& text) {
    if (text == "none") return Reachability::NotReachable;
    if (text == "mobile") return Reachability::ViaCarrierDataNetwork;
    if (text == "lan") return Reachability::ViaLocalAreaNetwork;
    throw BadArguments(where + ": expected none, mobile or lan");
}

const char* reachabilityName(Reachability r) {
    // No default case, so a compiler can warn when an enumerator is added; the return after the
    // switch covers values outside the enumeration.
    switch (r) {
    case Reachability::NotReachable:
        return "none";
    case Reachability::ViaCarrierDataNetwork:
        return "mobile";
    case Reachability::ViaLocalAreaNetwork:
        return "lan";
    }
    return "lan";
}

Size parseSize(const std::string& flag, const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw BadArguments(flag + ": expected WxH, e.g. 1080x1920");
    // Splits at the first 'x'. In "10x20x30" the height text is "20x30", which parseNumber
    // refuses.
    const Size size{parseNumber<int>(flag, text.substr(0, x)),
                    parseNumber<int>(flag, text.substr(x + 1))};
    if (size.width <= 0 || size.height <= 0)
        throw BadArguments(flag + ": width and height must be positive");
    return size;
}

const std::string& ArgumentReader::value(const std::string& flag) {
    if (done()) throw BadArguments(flag + " needs a value");
    // Whatever follows is taken as the value, even if it looks like a flag: "--data --watch" names
    // a folder "--watch". The reference points into the caller's vector, which must outlive the
    // reader.
    return args_[i_++];
}

// Returning false consumes nothing, so the caller can still match the flag against its own and
// read its value. A repeated flag overwrites the earlier value.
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
    else if (flag == "--reachability")
        o.reachability = parseReachability(flag, value(flag));
    else if (flag == "--input")
        o.input = value(flag);
    else if (flag == "--safe-area")
        o.safeArea = parseInsets(flag, value(flag));
    else
        return false;
    return true;
}

const char* const kPlayerUsage =
    "usage: tapfall [--content DIR] [--data DIR] [--scene NAME] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
    "               [--seed N] [--reachability none|mobile|lan] [--input FILE]\n"
    "               [--window WxH] [--dt S] [--frames N] [--screenshot FILE]\n"
    "               [--record FILE] [--dump-tree FILE] [--safe-area L,B,R,T]\n"
    "               [--draw-calls] [--watch]\n";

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
            // Refusing 0 here lets the checks after the loop read frames == 0 as "--frames was not
            // given".
            if (o.frames < 1) throw BadArguments("--frames: must be at least 1");
        } else if (flag == "--screenshot")
            o.screenshot = reader.value(flag);
        else if (flag == "--record")
            o.record = reader.value(flag);
        else if (flag == "--dump-tree")
            o.dumpTree = reader.value(flag);
        else if (flag == "--draw-calls")
            o.drawCalls = true;
        else if (flag == "--watch")
            o.watch = true;
        else
            throw BadArguments("unknown argument \"" + flag + "\"");
    }
    // Checks between flags wait until the whole line is read, so the order of the flags does not
    // matter. The same goes for the default frame time below, which gives way to a --dt placed
    // anywhere.
    if (o.drawCalls && o.frames == 0)
        throw BadArguments("--draw-calls needs --frames N: the frame to count");
    if (o.screenshot && o.frames == 0)
        throw BadArguments("--screenshot needs --frames N: the frame to take it after");
    // A picture that comes out the same every time: the frame time does not depend on the
    // machine's speed.
    if (o.screenshot && !o.dt) o.dt = 1.0 / 60.0;
    return o;
}

// Leaves out the scene and input file, which the caller handles, and the clock, reachability and
// insets, which prepareGame applies.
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
                 const std::string& program, bool logInputProblems) {
    game.device().reachability = o.reachability.value_or(machine);
    if (o.now) game.device().clock.set(*o.now);
    if (o.safeArea) game.input().setSafeInsets(*o.safeArea);
    // The reporter keeps `err` and `game` by reference, so both must live as long as it can be
    // called; `program` is copied. The frame number is read when a problem is reported, not when
    // the reporter is installed.
    game.input().setProblemReporter(
        [&err, &game, program, logInputProblems](const std::string& what) {
            err << program << ": frame " << game.time().frameCount << ": input: " << what << "\n";
            if (logInputProblems) game.log().error("input: " + what);
        });
}

std::filesystem::path userDataDirectory(const char* xdgDataHome, const char* home) {
    // The null test comes first because a path cannot be built from a null pointer. A relative or
    // empty value is passed over in favour of `home`.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "tapfall";
    if (home && *home) return std::filesystem::path(home) / ".local/share/tapfall";
    return {};
}

} // namespace tapfall

/*
 * Reads recorded or hand-written input from a JSON array and writes the entries of such an array.
 * Reading goes from readInputFile to readInputText, which turns each element into a TimedEvent,
 * sorts them by frame and refuses contradictory repeats. InputPlayback then moves through the
 * sorted list with next_: frameTime and screen look ahead in a frame's entries, and queueFrame
 * delivers them and moves past. The functions in entry write lines in the form readEvent takes.
 * Input that is refused ends in BadArguments with the place where it went wrong.
 */
#include "app/input_file.h"

#include "app/options.h"
#include "arcade/save_file.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/json_tree.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace tapfall {

namespace {

using nlohmann::json;

// A number the game's floats hold: one beyond them would become infinite, which no recording
// can write back.
bool isFloat(const json& v) {
    // The comparison is made in double, before narrowing: 1e39 is a valid JSON number but lies
    // above the largest float, about 3.4e38.
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// Whole numbers and fractions both pass, so [100, 200.5] is a point. The size is tested before the
// elements are looked at.
Vec2 readPoint(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !isFloat(v[0]) || !isFloat(v[1]))
        throw BadArguments(where + ": expected a screen point [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::string readPath(const json& v, const std::string& where) {
    if (!v.is_string() || v.get<std::string>().empty())
        throw BadArguments(where + ": expected an object path \"Parent/Child\"");
    return v.get<std::string>();
}

Vec2 readScreenSize(const json& v, const std::string& where) {
    // As --screen WxH takes them: above 0 and below 2^31, so that a script may count pixels in
    // an int.
    constexpr float kBeyond = 2147483648.0f;
    const Vec2 size = readPoint(v, where);
    // The limits are tested on the floats. The largest size that passes is 2147483520, the last
    // float below 2^31; a number that rounds up to 2^31 is refused.
    if (!(size.x > 0) || !(size.y > 0) || !(size.x < kBeyond) || !(size.y < kBeyond))
        throw BadArguments(where + ": expected a screen size [width, height], both positive and "
                                   "below 2147483648");
    return size;
}

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes make a 24-bit group, written as four digits of six bits. A last group of n bytes
// fills n + 1 digits and the rest is '='. The single byte "M" (77) gives the group 0x4D0000,
// digits 19 and 16, and so "TQ==".
std::string toBase64(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        // Absent bytes count as zero. The cast to unsigned char matters for bytes from 0x80 up: as
        // a negative char they would set the bits of the bytes before them.
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kBase64[group >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

// Nothing for text that is not padded base64.
std::optional<std::string> fromBase64(std::string_view text) {
    // Padded base64 comes in groups of four characters. Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        std::size_t pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const std::size_t digit = kBase64.find(c);
            // '=' counts as padding just in the last two places of the last group. Elsewhere it is
            // neither digit nor padding and the text is refused.
            const bool padding = c == '=' && i + 4 == text.size() && k >= 2;
            if (padding) ++pad;
            // Once padding has begun, a digit may not follow: "TQ=A" is refused.
            if ((digit == std::string_view::npos && !padding) || (pad > 0 && !padding))
                return std::nullopt;
            group = group << 6 | (padding ? 0u : static_cast<std::uint32_t>(digit));
        }
        // Each padding character takes away one byte: "TQ==" has two and gives back the one byte
        // "M". The unused low bits are dropped, so "TR==" decodes to "M" too.
        for (std::size_t k = 0; k < 3 - pad; ++k)
            out += static_cast<char>(group >> (16 - 8 * k) & 255);
    }
    return out;
}

// The arcade save file of a recording's start: its bytes in base64, null for none. It is read
// as the game reads it, so that a replay never starts from a file the game would set aside.
std::optional<std::string> readSave(const json& value, const std::string& at) {
    if (value.is_null()) return std::nullopt;
    // A save file is a couple of hundred bytes; the cap keeps a bad file from being decoded.
    constexpr std::size_t kMaxText = 4096;
    // The length is tested before the decoding, so at most 4096 characters, or 3072 bytes, are
    // decoded. A value that is not a string takes the same way out as bad base64.
    const std::optional<std::string> bytes =
        value.is_string() && value.get_ref<const std::string&>().size() <= kMaxText
            ? fromBase64(value.get<std::string>())
            : std::nullopt;
    if (!bytes)
        throw BadArguments(at + ": expected the arcade save file in base64, or null for none");
    // The decoded save serves as a test here; what is returned are the file's bytes, unchanged.
    if (!save_file::decode(*bytes))
        throw BadArguments(at + ": not an arcade save file the game can read");
    return bytes;
}

// A key other than "store" is taken for "save", so callers have to refuse unknown keys before they
// call this. Both of them do.
void readSavedMember(SavedState& saved, const std::string& key, const json& value,
                     const std::string& at) {
    if (key == "store")
        saved.store = readStoreEntries(value, at);
    else
        saved.save = readSave(value, at);
}

std::string readName(const json& value, const std::string& at, const char* what) {
    if (!value.is_string() || value.get<std::string>().empty())
        throw BadArguments(at + ": expected " + what);
    return value.get<std::string>();
}

SessionStart readStart(const json& v, const std::string& where) {
    if (!v.is_object())
        throw BadArguments(where + ": expected {\"scene\": NAME, \"seed\": N, \"reachability\": "
                                   "R, \"clock\": TIME, \"screen\": [W, H], ...}");
    // All members are optional. What the recording does not name stays unset, and entry::start
    // leaves unset members out when it writes.
    SessionStart start;
    for (const auto& [key, value] : v.items()) {
        const std::string at = where + ", \"" + key + "\"";
        if (key == "scene") {
            start.scene = readName(value, at, "a scene name");
        } else if (key == "seed") {
            // The library keeps a whole number without a sign as unsigned, so -1 and 1.0 are
            // refused while the full 64-bit range is taken.
            if (!value.is_number_unsigned())
                throw BadArguments(at + ": expected a whole number from 0");
            start.seed = value.get<std::uint64_t>();
        } else if (key == "reachability") {
            if (!value.is_string()) throw BadArguments(at + ": expected none, mobile or lan");
            start.reachability = parseReachability(at, value.get<std::string>());
        } else if (key == "clock") {
            if (!value.is_string()) throw BadArguments(at + ": expected \"YYYY-MM-DD HH:MM:SS\"");
            start.clock = parseClock(at, value.get<std::string>());
        } else if (key == "screen") {
            start.screen = readScreenSize(value, at);
        } else if (key == "store" || key == "save") {
            // "store" and "save" are separate keys that fill one SavedState. It is created by
            // whichever comes first; a second emplace would wipe out what the first had read.
            if (!start.saved) start.saved.emplace();
            readSavedMember(*start.saved, key, value, at);
        } else if (key == "content") {
            start.content = readName(value, at, "the content's fingerprint");
        } else if (key == "build") {
            start.build = readName(value, at, "the build's name");
        } else {
            throw BadArguments(at + ": unknown key");
        }
    }
    return start;
}

// A value of the input file read as scene data is read, from its text into the content's JSON
// tree, so that the scene data's codecs check it.
JsonTree asSceneData(const std::string& text, const std::string& where) {
    // The tree's own error says what is wrong but not where, so it is thrown again with the place
    // in the input file in front.
    try {
        return JsonTree(text);
    } catch (const std::runtime_error& e) {
        throw BadArguments(where + ": " + e.what());
    }
}

OpArg readCallArg(const json& v, ArgKind kind, const std::string& where) {
    switch (kind) {
    case ArgKind::None:
        // A missing "arg" arrives here as null, so an operation without an argument takes both an
        // absent and an explicit null. The other kinds refuse null by their own type tests.
        if (!v.is_null()) throw BadArguments(where + ": the operation takes no argument");
        return {};
    case ArgKind::Int:
        // The test goes through the scene data's codec, so a whole number means the same here as
        // in a content file, and it comes before the narrowing to int below.
        if (!codec::isInt32(asSceneData(v.dump(), where).root()))
            throw BadArguments(where + ": \"arg\" must be a whole number");
        return static_cast<int>(v.get<std::int64_t>());
    case ArgKind::Float:
        if (!v.is_number()) throw BadArguments(where + ": \"arg\" must be a number");
        return static_cast<float>(v.get<double>());
    case ArgKind::String:
        if (!v.is_string()) throw BadArguments(where + ": \"arg\" must be a string");
        return v.get<std::string>();
    case ArgKind::Bool:
        if (!v.is_boolean()) throw BadArguments(where + ": \"arg\" must be true or false");
        return v.get<bool>();
    }
    return {};
}

// Only the keys listed, and those named `required` present.
void expectKeys(const json& v, std::initializer_list<const char*> allowed,
                std::initializer_list<const char*> required, const std::string& where,
                const std::string& form) {
    // This test has to come first, since the key tests below have a meaning just for an object.
    if (!v.is_object()) throw BadArguments(where + ": expected " + form);
    for (const char* k : required)
        if (!v.contains(k)) throw BadArguments(where + ": expected " + form);
    // Naming the unknown key catches slips in optional members: a misspelled "rotation" would
    // otherwise be dropped without a word and the object placed unturned.
    for (const auto& [k, ignored] : v.items())
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            throw BadArguments(where + ": unknown key \"" + k + "\"");
}

// Indexing a const json by a key it lacks is undefined, so expectKeys has to have made sure of the
// key before this is called.
std::string readString(const json& v, const char* key, const std::string& where) {
    if (!v[key].is_string()) throw BadArguments(where + ": \"" + key + "\" must be a string");
    return v[key].get<std::string>();
}

// Checks a call against the registry while the file is read: the class, the operation and the
// number and kinds of its arguments. The object's path gets no check beyond being a string that is
// not empty, as no scene is involved here.
input::Call readCall(const json& v, const std::string& at) {
    const std::string form = "{\"object\": PATH, \"script\": CLASS, \"op\": NAME, \"arg\": "
                             "VALUE} or with \"args\": [VALUE, ...]";
    expectKeys(v, {"object", "script", "op", "arg", "args"}, {"object", "script", "op"}, at, form);
    input::Call call;
    call.path = readPath(v["object"], at);
    call.script = readString(v, "script", at);
    call.op = readString(v, "op", at);
    const ClassInfo* cls = Registry::global().find(call.script);
    if (!cls || cls->ops.empty())
        throw BadArguments(at + ": \"" + call.script + "\" is not a script class");
    const OpInfo* op = cls->op(call.op);
    if (!op) throw BadArguments(at + ": " + call.script + " has no operation \"" + call.op + "\"");
    // Neither of the two is also allowed: the code below then reads the argument as null.
    if (v.contains("arg") && v.contains("args"))
        throw BadArguments(at + ": give \"arg\" or \"args\", not both");
    if (!v.contains("args")) {
        // An operation without a single-argument `call` can be given its values just as a list,
        // even when the list would be empty.
        if (!op->call)
            throw BadArguments(at + ": " + call.script + "." + call.op + " takes " +
                               std::to_string(op->args.size()) + " arguments: give \"args\"");
        call.arg = readCallArg(v.contains("arg") ? v["arg"] : json(), op->arg, at);
        return call;
    }
    const json& args = v["args"];
    if (!args.is_array() || args.size() != op->args.size())
        throw BadArguments(at + ": \"args\" must be an array of " +
                           std::to_string(op->args.size()) + " values for " + call.script + "." +
                           call.op);
    std::vector<OpArg> values;
    for (std::size_t i = 0; i < args.size(); ++i)
        values.push_back(
            readCallArg(args[i], op->args[i], at + ", \"args\" element " + std::to_string(i)));
    // Where the operation has a single-argument `call`, a list is folded into `arg`, so "args":
    // [5] and "arg": 5 give the same Call. An empty list gives the OpArg that holds nothing.
    if (op->call)
        call.arg = values.empty() ? OpArg{} : values.front();
    else
        call.args = std::move(values);
    return call;
}

// Checks set values, which name nothing of a scene, before any scene is there.
class NoSceneData : public DataContext {
public:
    // Both lookups come back empty and the asset lookup leaves its message untouched, so a decoder
    // gets nothing from a scene through this context.
    const IdentifiedObject* objectWithId(const std::string&) const override { return nullptr; }
    const void* asset(AssetKind, const std::string&, std::string&) override { return nullptr; }
};

// The value is kept twice: as text in `value`, which entry::event writes back into a recording,
// and decoded in `decoded`. Class, field and value are checked here, so a mistake is reported with
// its place in the file.
input::Set readSet(const json& v, const std::string& at) {
    expectKeys(v, {"object", "script", "field", "value"}, {"object", "script", "field", "value"},
               at, "{\"object\": PATH, \"script\": CLASS, \"field\": NAME, \"value\": VALUE}");
    input::Set set;
    set.path = readPath(v["object"], at);
    set.script = readString(v, "script", at);
    set.field = readString(v, "field", at);
    const ClassInfo* cls = Registry::global().find(set.script);
    if (!cls || !cls->isScript)
        throw BadArguments(at + ": \"" + set.script + "\" is not a script class");
    const FieldInfo* field = cls->field(set.field);
    if (!field) throw BadArguments(at + ": " + set.script + " has no field \"" + set.field + "\"");
    const std::string name = set.script + "." + set.field;
    // A field that refers to objects or assets is refused before decoding, because NoSceneData
    // could resolve none of them.
    if (!field->standalone)
        throw BadArguments(at + ": " + name +
                           " names objects or assets of a scene, which \"set\" cannot give");
    // The value goes the way of scene data: as its text, read into the content's tree.
    set.value = v["value"].dump();
    const JsonTree value = asSceneData(set.value, at);
    NoSceneData none;
    std::string why;
    // The field's own decoder does the checking. If it gives a reason in `why`, the message shows
    // it in brackets after what the field expects.
    if (!field->decode(value.root(), none, set.decoded, why))
        throw BadArguments(at + ": " + name + ": expected " + field->expected() +
                           (why.empty() ? "" : " (" + why + ")"));
    return set;
}

// Uses the scene data's codec for vectors, so a position is accepted or refused here just as it
// would be in a content file.
Vec3 readVector(const json& v, const std::string& where) {
    const JsonTree tree = asSceneData(v.dump(), where);
    NoSceneData none;
    std::string why;
    Vec3 out;
    if (!FieldCodec<Vec3>::read(tree.root(), none, out, why))
        throw BadArguments(where + ": expected [x, y, z]" + (why.empty() ? "" : " (" + why + ")"));
    return out;
}

input::Place readPlace(const json& v, const std::string& at) {
    expectKeys(v, {"object", "position", "rotation"}, {"object", "position"}, at,
               "{\"object\": PATH, \"position\": [x, y, z], \"rotation\": [x, y, z]}");
    input::Place place;
    place.path = readPath(v["object"], at);
    place.position = readVector(v["position"], at + ", \"position\"");
    // Without the key, rotation stays unset, which is not the same as [0, 0, 0]; entry::event
    // leaves it out again when it writes.
    if (v.contains("rotation")) place.rotation = readVector(v["rotation"], at + ", \"rotation\"");
    return place;
}

TimedEvent readEvent(const json& e, const std::string& where) {
    if (!e.is_object()) throw BadArguments(where + ": expected an object");
    // is_number_integer refuses 3.0 as well as 2.5. A whole number from 2^63 up turns negative
    // when read as a signed one and fails the test against 0.
    if (!e.contains("frame") || !e["frame"].is_number_integer() ||
        e["frame"].get<std::int64_t>() < 0 || e["frame"].get<std::int64_t>() >= kMaxFrames)
        throw BadArguments(where + ": needs \"frame\": a frame number from 0 to 2^53 - 1");
    TimedEvent out;
    out.frame = e["frame"].get<std::int64_t>();
    // Two members are "frame" and one event, so the loop below handles a single event; an entry
    // with two would leave their order unclear.
    if (e.size() != 2)
        throw BadArguments(where +
                           ": give \"frame\" and exactly one of tap, down, move, up, click, "
                           "press, release, key, axis, clock, call, set, place, dt, screen, "
                           "reachability, start");
    for (const auto& [key, v] : e.items()) {
        if (key == "frame") continue;
        const std::string at = where + ", \"" + key + "\"";
        if (key == "tap") {
            // A tap is shorthand for down and up at one point in one frame. No tap event exists
            // after this, so a recording made from it holds a "down" and an "up".
            const Vec2 p = readPoint(v, at);
            out.events.push_back(input::PointerDown{p});
            out.events.push_back(input::PointerUp{p});
        } else if (key == "down")
            out.events.push_back(input::PointerDown{readPoint(v, at)});
        else if (key == "move")
            out.events.push_back(input::PointerMove{readPoint(v, at)});
        else if (key == "up")
            out.events.push_back(input::PointerUp{readPoint(v, at)});
        else if (key == "click")
            out.events.push_back(input::Click{readPath(v, at)});
        else if (key == "press")
            out.events.push_back(input::Press{readPath(v, at)});
        else if (key == "release")
            out.events.push_back(input::Release{readPath(v, at)});
        else if (key == "key") {
            if (!v.is_string() || !isKeyName(v.get<std::string>()))
                throw BadArguments(at + ": expected a key: Left, Right, Up, Down, Space or Enter");
            out.events.push_back(input::Key{v.get<std::string>()});
        } else if (key == "axis") {
            if (!v.is_object() || v.empty())
                throw BadArguments(at + ": expected {\"Horizontal\": h, \"Vertical\": v}");
            // One entry may set several axes and becomes one event for each; when recorded again
            // they take a line apiece. The names are not checked here.
            for (const auto& [name, value] : v.items()) {
                if (!isFloat(value)) throw BadArguments(at + ": axis values must be numbers");
                out.events.push_back(input::Axis{name, value.get<float>()});
            }
        } else if (key == "clock") {
            // Clock, frame time, screen, reachability and start go into members of the TimedEvent,
            // not into its event list, since they are not input events to be queued.
            if (!v.is_string()) throw BadArguments(at + ": expected \"YYYY-MM-DD HH:MM:SS\"");
            out.clock = parseClock(at, v.get<std::string>());
        } else if (key == "dt") {
            if (!v.is_number() || !(v.get<double>() > 0) || !(v.get<double>() <= kMaxFrameTime))
                throw BadArguments(at +
                                   ": expected a frame time in seconds, more than 0 and at most " +
                                   std::to_string(static_cast<int>(kMaxFrameTime)));
            out.frameTime = v.get<double>();
        } else if (key == "screen") {
            out.screen = readScreenSize(v, at);
        } else if (key == "reachability") {
            if (!v.is_string()) throw BadArguments(at + ": expected none, mobile or lan");
            out.reachability = parseReachability(at, v.get<std::string>());
        } else if (key == "start") {
            // Together with the search for repeats this leaves a file with at most one start, and
            // that one in frame 0.
            if (out.frame != 0) throw BadArguments(at + ": a session starts in frame 0");
            out.start = readStart(v, at);
        } else if (key == "call") {
            out.events.push_back(readCall(v, at));
        } else if (key == "set") {
            out.events.push_back(readSet(v, at));
        } else if (key == "place") {
            out.events.push_back(readPlace(v, at));
        } else {
            throw BadArguments(where + ": unknown event \"" + key + "\"");
        }
    }
    return out;
}

// The line on which the array's element `index` begins, from 1: a recording has one entry to
// a line, and an editor goes to a line. The text is valid JSON here.
std::size_t lineOfElement(const std::string& text, std::size_t index) {
    // Counts line breaks while following the brackets; depth 1 is the outer array. With "[", then
    // {"frame":0}, and then {"frame":1}] on three lines, index 1 gives 3: the first "{" counts as
    // element 0, the comma at depth 1 announces the next, and the second "{" stops the scan after
    // two line breaks.
    std::size_t line = 1, depth = 0, element = 0;
    bool expectingElement = false;
    forEachOutsideStrings(text, [&](char c) {
        if (c == '\n') ++line;
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // This has to be tested before the depth changes, because the bracket that opens an
        // element raises the depth to 2. Commas inside an element come at depth 2 or more and
        // announce nothing.
        if (depth == 1 && expectingElement && !blank && c != ']') {
            if (element == index) return false;
            ++element;
            expectingElement = false;
        }
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        if (depth == 1 && (c == '[' || c == ',')) expectingElement = true;
        return true;
    });
    return line;
}

// A second frame time or screen size for one frame, or a second start, would leave it to the
// order of the file which one counts.
void refuseRepeats(const std::vector<TimedEvent>& sorted, const std::string& file) {
    bool started = false;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const TimedEvent& e = sorted[i];
        // Looks from the entry after this one to the end of its frame, which works just because
        // the list is sorted: the scan stops at the first entry of another frame.
        const auto repeated = [&](auto member) {
            for (std::size_t j = i + 1; j < sorted.size() && sorted[j].frame == e.frame; ++j)
                if (sorted[j].*member) return true;
            return false;
        };
        if (e.frameTime && repeated(&TimedEvent::frameTime))
            throw BadArguments(file + ": frame " + std::to_string(e.frame) +
                               " has more than one \"dt\"");
        if (e.screen && repeated(&TimedEvent::screen))
            throw BadArguments(file + ": frame " + std::to_string(e.frame) +
                               " has more than one \"screen\"");
        if (e.reachability && repeated(&TimedEvent::reachability))
            throw BadArguments(file + ": frame " + std::to_string(e.frame) +
                               " has more than one \"reachability\"");
        // `started` lives across the whole loop, so a second start is refused wherever it stands,
        // while the tests above compare within one frame.
        if (e.start && std::exchange(started, true))
            throw BadArguments(file + ": more than one \"start\"");
    }
}

} // namespace

std::vector<TimedEvent> readInputFile(const std::filesystem::path& file) {
    // The overload with an error code does not throw. A path that cannot be examined counts as no
    // directory and goes on to the reading below, which reports it.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw BadArguments("--input: " + file.string() + " is not a file");
    // A pipe is read as a file is: a recording handed over by another program.
    const std::optional<std::string> text = readArgumentFile(file);
    if (!text) throw BadArguments("--input: cannot read " + file.string());
    // The name is used just for messages, where "-" would say little.
    return readInputText(*text, file == "-" ? "standard input" : file.string());
}

std::vector<TimedEvent> readInputText(const std::string& text, const std::string& name) {
    json doc;
    try {
        // Runs before the parser, so that text nested too deeply is refused before a document is
        // built from it.
        checkJsonDepth(text);
        doc = json::parse(text);
    } catch (const JsonTooDeep& e) {
        throw BadArguments(name + ": " + e.what());
    } catch (const json::exception& e) {
        // A recording whose writing was cut off ends in the middle of its array.
        const auto* parseError = dynamic_cast<const json::parse_error*>(&e);
        // The parser reports the byte it had reached. For the text "[{", two bytes long, that is
        // byte 3, past the end, so the text was cut off; a mistake in the middle gives a smaller
        // number.
        const bool cutShort = parseError && parseError->byte >= text.size();
        throw BadArguments(name + ": not valid JSON" +
                           (cutShort ? " (it ends too soon: cut short?)" : "") + ": " + e.what());
    }
    if (!doc.is_array()) throw BadArguments(name + ": expected an array of events");
    std::vector<TimedEvent> out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        try {
            out.push_back(readEvent(doc[i], name + ": event " + std::to_string(i)));
        } catch (const BadArguments& e) {
            // The line is looked up just for the element that failed, by scanning the text from
            // its start. Elements are read in file order, so the first faulty one is reported.
            throw BadArguments(std::string(e.what()) + " (line " +
                               std::to_string(lineOfElement(text, i)) + ")");
        }
    }
    // The sort has to be stable: entries of one frame keep the order of the file, and a "down"
    // written before an "up" stays before it. Playback relies on the order by frame, since next_
    // moves forward only.
    std::stable_sort(out.begin(), out.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });
    refuseRepeats(out, name);
    return out;
}

// The pointer leads into events_ and is good as long as those entries are. Null means the input
// has no start.
const SessionStart* InputPlayback::start() const {
    for (const TimedEvent& e : events_)
        if (e.start) return &*e.start;
    return nullptr;
}

// Gives the frame after the last one that has a frame time, found from the back since the list is
// sorted: a last "dt" in frame 99 gives 100. With no "dt" at all it gives 0.
std::int64_t InputPlayback::endFrame() const {
    for (auto e = events_.rbegin(); e != events_.rend(); ++e)
        if (e->frameTime) return e->frame + 1;
    return 0;
}

// Looks ahead from next_ without moving it, so it has to be asked before queueFrame is called for
// that frame; afterwards next_ is past the entries and the answer is nullopt.
template <class T>
std::optional<T> InputPlayback::ofFrame(std::int64_t frame,
                                        std::optional<T> TimedEvent::*member) const {
    for (std::size_t i = next_; i < events_.size() && events_[i].frame == frame; ++i)
        if (events_[i].*member) return events_[i].*member;
    return std::nullopt;
}

std::optional<double> InputPlayback::frameTime(std::int64_t frame) const {
    return ofFrame(frame, &TimedEvent::frameTime);
}

std::optional<Vec2> InputPlayback::screen(std::int64_t frame) const {
    return ofFrame(frame, &TimedEvent::screen);
}

// Frames have to be played in order with none that has entries left out. An entry of an earlier
// frame would hold next_ in place, and nothing after it would be delivered.
void InputPlayback::queueFrame(std::int64_t frame, Game& game) {
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        // Clock and reachability are set on the device at once, while input events are queued. If
        // one frame has several clock entries, they are applied in file order and the last one
        // stands.
        if (events_[next_].clock) game.device().clock.set(*events_[next_].clock);
        if (events_[next_].reachability) game.device().reachability = *events_[next_].reachability;
        for (const auto& e : events_[next_].events)
            game.input().queue(e);
    }
}

// ---- writing ---------------------------------------------------------------------------

namespace entry {

namespace {

using ordered = nlohmann::ordered_json;

// Floats go out as the doubles they are, which read back to the same float.
ordered point(Vec2 p) {
    // The float nearest to 0.1 goes out as 0.10000000149011612; read as a double and narrowed
    // again, it is the same float.
    return ordered::array({static_cast<double>(p.x), static_cast<double>(p.y)});
}

ordered vector(Vec3 v) {
    return ordered::array(
        {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)});
}

// The ordered JSON type keeps "frame" in front of the event, and an indent of -1 puts the entry on
// a single line. Bytes that are not valid UTF-8 are replaced, as dump would throw on them.
std::string line(std::int64_t frame, const char* key, ordered value) {
    ordered e;
    e["frame"] = frame;
    e[key] = std::move(value);
    return e.dump(-1, ' ', false, json::error_handler_t::replace);
}

ordered callArg(const OpArg& arg) {
    // An argument that holds nothing becomes null, which readCallArg takes for an operation
    // without an argument.
    return std::visit(
        [](const auto& a) -> ordered {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<A, float>)
                return static_cast<double>(a);
            else
                return a;
        },
        arg);
}

// Both keys are written even when there is nothing to tell: an empty store as {} and a missing
// save as null. readSavedStateText insists on "store".
void addSavedState(ordered& object, const SavedState& saved) {
    ordered store = ordered::object();
    for (const auto& entry : saved.store)
        std::visit([&store, &entry](const auto& v) { store[entry.first] = v; }, entry.second);
    object["store"] = std::move(store);
    object["save"] = saved.save ? ordered(toBase64(*saved.save)) : ordered(nullptr);
}

} // namespace

// Writes just the members that are set, under the keys readStart knows, and in frame 0, the one
// frame in which readEvent accepts a start.
std::string start(const SessionStart& start) {
    ordered s = ordered::object();
    if (start.scene) s["scene"] = *start.scene;
    if (start.seed) s["seed"] = *start.seed;
    if (start.reachability) s["reachability"] = reachabilityName(*start.reachability);
    if (start.clock) s["clock"] = formatClock(*start.clock);
    if (start.screen) s["screen"] = point(*start.screen);
    if (start.saved) addSavedState(s, *start.saved);
    if (start.content) s["content"] = *start.content;
    if (start.build) s["build"] = *start.build;
    return line(0, "start", std::move(s));
}

std::string clock(std::int64_t frame, std::int64_t ticks) {
    return line(frame, "clock", formatClock(ticks));
}

std::string screen(std::int64_t frame, Vec2 size) {
    return line(frame, "screen", point(size));
}

std::string reachability(std::int64_t frame, Reachability r) {
    return line(frame, "reachability", reachabilityName(r));
}

std::string frameTime(std::int64_t frame, double seconds) {
    return line(frame, "dt", seconds);
}

std::string event(std::int64_t frame, const InputEvent& event) {
    // The branch is chosen by type at compile time. The condition of the static_assert depends on
    // E, so it fails just for an event type without a branch of its own; a new type also needs a
    // key that readEvent reads.
    return std::visit(
        [frame](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, input::PointerDown>)
                return line(frame, "down", point(e.at));
            else if constexpr (std::is_same_v<E, input::PointerMove>)
                return line(frame, "move", point(e.at));
            else if constexpr (std::is_same_v<E, input::PointerUp>)
                return line(frame, "up", point(e.at));
            else if constexpr (std::is_same_v<E, input::Click>)
                return line(frame, "click", e.path);
            else if constexpr (std::is_same_v<E, input::Press>)
                return line(frame, "press", e.path);
            else if constexpr (std::is_same_v<E, input::Release>)
                return line(frame, "release", e.path);
            else if constexpr (std::is_same_v<E, input::Axis>)
                return line(frame, "axis", ordered{{e.name, static_cast<double>(e.value)}});
            else if constexpr (std::is_same_v<E, input::Key>)
                return line(frame, "key", e.name);
            else if constexpr (std::is_same_v<E, input::Call>) {
                ordered call{{"object", e.path}, {"script", e.script}, {"op", e.op}};
                // A call without an argument gets neither "arg" nor "args". readCall fills at most
                // one of the two, which matters because it refuses an entry that has both.
                if (!std::holds_alternative<std::monostate>(e.arg)) call["arg"] = callArg(e.arg);
                if (!e.args.empty()) {
                    ordered args = ordered::array();
                    for (const OpArg& a : e.args)
                        args.push_back(callArg(a));
                    call["args"] = std::move(args);
                }
                return line(frame, "call", std::move(call));
            } else if constexpr (std::is_same_v<E, input::Set>) {
                // The value is held as JSON text and is parsed again so that it nests as JSON; put
                // in as it is, it would become a quoted string. Text that is not valid JSON would
                // make the parse throw.
                return line(frame, "set",
                            ordered{{"object", e.path},
                                    {"script", e.script},
                                    {"field", e.field},
                                    {"value", ordered::parse(e.value)}});
            } else if constexpr (std::is_same_v<E, input::Place>) {
                ordered place{{"object", e.path}, {"position", vector(e.position)}};
                if (e.rotation) place["rotation"] = vector(*e.rotation);
                return line(frame, "place", std::move(place));
            } else
                static_assert(sizeof(E) == 0, "a new input event needs its entry in a recording");
        },
        event);
}

} // namespace entry

// Uses the same members as a recording's start, but as a document of its own, indented by two
// spaces and ended by a line break.
std::string savedStateText(const SavedState& saved) {
    entry::ordered object = entry::ordered::object();
    entry::addSavedState(object, saved);
    return object.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

SavedState readSavedStateText(const std::string& text, const std::string& name) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw BadArguments(name + ": not valid JSON: " + e.what());
    }
    // "store" has to be there, while "save" may be left out, which leaves it unset just as null
    // does.
    if (!doc.is_object() || !doc.contains("store"))
        throw BadArguments(name + ": expected {\"store\": {...}, \"save\": BASE64 or null}");
    SavedState saved;
    for (const auto& [key, value] : doc.items()) {
        const std::string at = name + ", \"" + key + "\"";
        // This comes before readSavedMember, which would read an unknown key as the save.
        if (key != "store" && key != "save") throw BadArguments(at + ": unknown key");
        readSavedMember(saved, key, value, at);
    }
    return saved;
}

} // namespace tapfall

#include "app/runner.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>

#ifndef TAPFALL_CONTENT_DIR
#define TAPFALL_CONTENT_DIR "content"
#endif

namespace tapfall {

namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "usage: tapfall-run [--content DIR] [--data DIR] [--scene NAME] [--frames N | --seconds S]\n"
    "                   [--dt S] [--now \"YYYY-MM-DD HH:MM:SS\"] [--seed N] [--screen WxH]\n"
    "                   [--reachability none|mobile|lan] [--input FILE]\n"
    "                   [--dump-prefs FILE] [--dump-tree FILE]\n";

struct BadArguments : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::filesystem::path content = TAPFALL_CONTENT_DIR;
    std::optional<std::filesystem::path> data;
    std::string scene;
    std::int64_t frames = 600;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::optional<std::int64_t> now;
    std::uint64_t seed = 1;
    float screenWidth = kReferenceWidth, screenHeight = kReferenceHeight;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    std::optional<std::filesystem::path> input, dumpPrefs, dumpTree;
};

template <class T>
T parseNumber(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw BadArguments(flag + ": \"" + text + "\" is not a valid number");
    return value;
}

double parsePositive(const std::string& flag, const std::string& text) {
    const double v = parseNumber<double>(flag, text);
    if (!(v > 0) || !std::isfinite(v)) throw BadArguments(flag + ": must be a positive number");
    return v;
}

std::int64_t parseClock(const std::string& where, const std::string& text) {
    const auto dt = parseDateTime(text);
    if (!dt) throw BadArguments(where + ": \"" + text + "\" is not a date \"YYYY-MM-DD HH:MM:SS\"");
    return ticksFromDateTime(*dt);
}

Options parseArguments(const std::vector<std::string>& args) {
    Options o;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw BadArguments(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--content")
            o.content = next();
        else if (flag == "--data")
            o.data = next();
        else if (flag == "--scene")
            o.scene = next();
        else if (flag == "--frames") {
            o.frames = parseNumber<std::int64_t>(flag, next());
            if (o.frames < 0) throw BadArguments("--frames: must not be negative");
            framesGiven = true;
        } else if (flag == "--seconds")
            o.seconds = parsePositive(flag, next());
        else if (flag == "--dt")
            o.dt = parsePositive(flag, next());
        else if (flag == "--now")
            o.now = parseClock(flag, next());
        else if (flag == "--seed")
            o.seed = parseNumber<std::uint64_t>(flag, next());
        else if (flag == "--screen") {
            const std::string& v = next();
            const auto x = v.find('x');
            if (x == std::string::npos)
                throw BadArguments("--screen: expected WxH, e.g. 1080x1920");
            const int w = parseNumber<int>(flag, v.substr(0, x));
            const int h = parseNumber<int>(flag, v.substr(x + 1));
            if (w <= 0 || h <= 0) throw BadArguments("--screen: width and height must be positive");
            o.screenWidth = static_cast<float>(w);
            o.screenHeight = static_cast<float>(h);
        } else if (flag == "--reachability") {
            const std::string& v = next();
            if (v == "none")
                o.reachability = Reachability::NotReachable;
            else if (v == "mobile")
                o.reachability = Reachability::ViaCarrierDataNetwork;
            else if (v == "lan")
                o.reachability = Reachability::ViaLocalAreaNetwork;
            else
                throw BadArguments("--reachability: expected none, mobile or lan");
        } else if (flag == "--input")
            o.input = next();
        else if (flag == "--dump-prefs")
            o.dumpPrefs = next();
        else if (flag == "--dump-tree")
            o.dumpTree = next();
        else
            throw BadArguments("unknown argument \"" + flag + "\"");
    }
    if (framesGiven && o.seconds) throw BadArguments("give --frames or --seconds, not both");
    if (o.seconds) o.frames = static_cast<std::int64_t>(std::ceil(*o.seconds / o.dt - 1e-9));
    return o;
}

// ---- the input file ------------------------------------------------------------------

struct TimedEvent {
    std::int64_t frame = 0;
    std::optional<std::int64_t> clock;
    std::vector<InputEvent> events;
};

Vec2 readPoint(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw BadArguments(where + ": expected a screen point [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

std::string readPath(const json& v, const std::string& where) {
    if (!v.is_string() || v.get<std::string>().empty())
        throw BadArguments(where + ": expected an object path \"Parent/Child\"");
    return v.get<std::string>();
}

OpArg readCallArg(const json& v, ArgKind kind, const std::string& where) {
    switch (kind) {
    case ArgKind::None:
        if (!v.is_null()) throw BadArguments(where + ": the operation takes no argument");
        return {};
    case ArgKind::Int:
        if (!codec::isInt32(v)) throw BadArguments(where + ": \"arg\" must be a whole number");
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

TimedEvent readEvent(const json& e, const std::string& where) {
    if (!e.is_object()) throw BadArguments(where + ": expected an object");
    if (!e.contains("frame") || !e["frame"].is_number_integer() ||
        e["frame"].get<std::int64_t>() < 0)
        throw BadArguments(where + ": needs \"frame\": a frame number from 0");
    TimedEvent out;
    out.frame = e["frame"].get<std::int64_t>();
    if (e.size() != 2)
        throw BadArguments(where +
                           ": give \"frame\" and exactly one of tap, down, move, up, click, "
                           "press, release, axis, clock, call");
    for (const auto& [key, v] : e.items()) {
        if (key == "frame") continue;
        const std::string at = where + ", \"" + key + "\"";
        if (key == "tap") {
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
        else if (key == "axis") {
            if (!v.is_object() || v.empty())
                throw BadArguments(at + ": expected {\"Horizontal\": h, \"Vertical\": v}");
            for (const auto& [name, value] : v.items()) {
                if (!value.is_number()) throw BadArguments(at + ": axis values must be numbers");
                out.events.push_back(input::Axis{name, value.get<float>()});
            }
        } else if (key == "clock") {
            if (!v.is_string()) throw BadArguments(at + ": expected \"YYYY-MM-DD HH:MM:SS\"");
            out.clock = parseClock(at, v.get<std::string>());
        } else if (key == "call") {
            if (!v.is_object() || !v.contains("object") || !v.contains("script") ||
                !v.contains("op") || !v["script"].is_string() || !v["op"].is_string())
                throw BadArguments(at + ": expected {\"object\": PATH, \"script\": CLASS, "
                                        "\"op\": NAME, \"arg\": VALUE}");
            for (const auto& [k, ignored] : v.items())
                if (k != "object" && k != "script" && k != "op" && k != "arg")
                    throw BadArguments(at + ": unknown key \"" + k + "\"");
            input::Call call;
            call.path = readPath(v["object"], at);
            call.script = v["script"].get<std::string>();
            call.op = v["op"].get<std::string>();
            const ClassInfo* cls = Registry::global().find(call.script);
            if (!cls || !cls->isScript)
                throw BadArguments(at + ": \"" + call.script + "\" is not a script class");
            const OpInfo* op = cls->op(call.op);
            if (!op)
                throw BadArguments(at + ": " + call.script + " has no operation \"" + call.op +
                                   "\"");
            call.arg = readCallArg(v.contains("arg") ? v["arg"] : json(), op->arg, at);
            out.events.push_back(std::move(call));
        } else {
            throw BadArguments(where + ": unknown event \"" + key + "\"");
        }
    }
    return out;
}

std::vector<TimedEvent> readInputFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BadArguments("--input: cannot read " + file.string());
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        throw BadArguments(file.string() + ": not valid JSON: " + e.what());
    }
    if (!doc.is_array()) throw BadArguments(file.string() + ": expected an array of events");
    std::vector<TimedEvent> out;
    for (std::size_t i = 0; i < doc.size(); ++i)
        out.push_back(readEvent(doc[i], file.string() + ": event " + std::to_string(i)));
    std::stable_sort(out.begin(), out.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });
    return out;
}

// ---- output ----------------------------------------------------------------------------

std::string escapeNewlines(const std::string& message) {
    std::string out;
    out.reserve(message.size());
    for (char c : message) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

void dumpObject(const SceneObject& o, json& out) {
    json entry{{"path", o.path()},
               {"tag", o.tag()},
               {"active", o.activeSelf()},
               {"activeInHierarchy", o.activeInHierarchy()},
               {"position", vec(o.position())},
               {"localScale", vec(o.localScale())},
               {"keptAlive", o.keptAlive()}};
    json components = json::array();
    for (const auto& c : o.components())
        components.push_back(c->className());
    entry["components"] = components;
    if (const auto* label = o.getComponent<TextLabel>()) entry["text"] = label->text;
    if (const auto* button = o.getComponent<Button>()) entry["interactable"] = button->interactable;
    if (const auto* renderer = o.getComponent<Renderer>())
        entry["renderer"] = json{{"enabled", renderer->enabled}};
    if (const auto* player = o.getComponent<SoundPlayer>()) {
        json sounds = json::array();
        for (const SoundPlayer::Played& p : player->played())
            sounds.push_back(json{{"frame", p.frame}, {"clip", p.clip}, {"oneShot", p.oneShot}});
        entry["sounds"] = sounds;
    }
    out.push_back(std::move(entry));
    for (const SceneObject* c : o.children())
        dumpObject(*c, out);
}

struct CannotWrite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void writeJsonFile(const std::filesystem::path& file, const json& doc) {
    std::ofstream out(file, std::ios::binary);
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    if (!out) throw CannotWrite("cannot write " + file.string());
}

// A data directory of the run's own when none is given, removed at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("tapfall-run-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

int runRunner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        for (const auto& a : args)
            if (a == "--help" || a == "-h") {
                out << kUsage;
                return 0;
            }
        const Options o = parseArguments(args);
        const std::vector<TimedEvent> events =
            o.input ? readInputFile(*o.input) : std::vector<TimedEvent>{};

        std::optional<TemporaryDirectory> scratch;
        if (!o.data) scratch.emplace();
        GameOptions options;
        options.contentDirectory = o.content;
        options.dataDirectory = o.data ? *o.data : scratch->path();
        options.seed = o.seed;
        options.logSink = [&out](const LogEntry& e) {
            out << e.frame << ' ' << levelName(e.level) << ' ' << escapeNewlines(e.message) << '\n';
        };
        Game game(options);
        game.device().reachability = o.reachability;
        if (o.now) game.device().clock.set(*o.now);
        game.input().setScreenSize(o.screenWidth, o.screenHeight);
        game.input().setProblemReporter([&err, &game](const std::string& what) {
            err << "tapfall-run: frame " << game.time().frameCount << ": input: " << what << "\n";
        });

        int status = 0;
        if (!game.start(o.scene)) {
            err << "tapfall-run: the scene could not be loaded (see the error line above)\n";
            status = 2;
        }
        std::size_t next = 0;
        for (std::int64_t frame = 0; status == 0 && frame < o.frames; ++frame) {
            if (frame > 0) game.device().clock.advance(o.dt);
            for (; next < events.size() && events[next].frame == frame; ++next) {
                if (events[next].clock) game.device().clock.set(*events[next].clock);
                for (const auto& e : events[next].events)
                    game.input().queue(e);
            }
            game.step(o.dt);
            if (game.contentFailed()) {
                err << "tapfall-run: a scene could not be loaded (see the error line above)\n";
                status = 2;
            }
            if (game.device().quitRequested()) break;
        }
        game.shutdown();
        out.flush();
        if (o.dumpPrefs) writeJsonFile(*o.dumpPrefs, game.store().toJson());
        if (o.dumpTree) {
            json objects = json::array();
            for (const SceneObject* root : game.roots())
                dumpObject(*root, objects);
            writeJsonFile(*o.dumpTree, json{{"scene", game.scenes().activeSceneName()},
                                            {"frame", game.time().frameCount},
                                            {"objects", objects}});
        }
        return status;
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
    }
}

} // namespace tapfall

#include "app/input_file.h"

#include "app/options.h"
#include "engine/engine.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace tapfall {

namespace {

using nlohmann::json;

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

} // namespace

std::vector<TimedEvent> readInputFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw BadArguments("--input: " + file.string() + " is not a file");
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

void InputPlayback::queueFrame(std::int64_t frame, Game& game) {
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        if (events_[next_].clock) game.device().clock.set(*events_[next_].clock);
        for (const auto& e : events_[next_].events)
            game.input().queue(e);
    }
}

} // namespace tapfall

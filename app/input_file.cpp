#include "app/input_file.h"

#include "app/options.h"
#include "engine/engine.h"
#include "engine/field_codec.h"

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

// Only the keys listed, and those named `required` present.
void expectKeys(const json& v, std::initializer_list<const char*> allowed,
                std::initializer_list<const char*> required, const std::string& where,
                const std::string& form) {
    if (!v.is_object()) throw BadArguments(where + ": expected " + form);
    for (const char* k : required)
        if (!v.contains(k)) throw BadArguments(where + ": expected " + form);
    for (const auto& [k, ignored] : v.items())
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            throw BadArguments(where + ": unknown key \"" + k + "\"");
}

std::string readString(const json& v, const char* key, const std::string& where) {
    if (!v[key].is_string()) throw BadArguments(where + ": \"" + key + "\" must be a string");
    return v[key].get<std::string>();
}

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
    if (v.contains("arg") && v.contains("args"))
        throw BadArguments(at + ": give \"arg\" or \"args\", not both");
    if (!v.contains("args")) {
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
    if (op->call)
        call.arg = values.empty() ? OpArg{} : values.front();
    else
        call.args = std::move(values);
    return call;
}

// Checks set values, which name nothing of a scene, before any scene is there.
class NoSceneData : public DataContext {
public:
    const std::vector<const ClassInfo*>* objectClasses(const std::string&) const override {
        return nullptr;
    }
    bool checkAsset(AssetKind, const std::string&, std::string&) override { return false; }
};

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
    if (!field->standalone)
        throw BadArguments(at + ": " + name +
                           " names objects or assets of a scene, which \"set\" cannot give");
    NoSceneData none;
    std::string why;
    if (!field->check(v["value"], none, why))
        throw BadArguments(at + ": " + name + ": expected " + field->expected() +
                           (why.empty() ? "" : " (" + why + ")"));
    set.value = v["value"];
    return set;
}

Vec3 readVector(const json& v, const std::string& where) {
    std::string why;
    if (!codec::number(v, 3, why))
        throw BadArguments(where + ": expected [x, y, z]" + (why.empty() ? "" : " (" + why + ")"));
    return {codec::toFloat(v[0]), codec::toFloat(v[1]), codec::toFloat(v[2])};
}

input::Place readPlace(const json& v, const std::string& at) {
    expectKeys(v, {"object", "position", "rotation"}, {"object", "position"}, at,
               "{\"object\": PATH, \"position\": [x, y, z], \"rotation\": [x, y, z]}");
    input::Place place;
    place.path = readPath(v["object"], at);
    place.position = readVector(v["position"], at + ", \"position\"");
    if (v.contains("rotation")) place.rotation = readVector(v["rotation"], at + ", \"rotation\"");
    return place;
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
                           "press, release, axis, clock, call, set, place");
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

} // namespace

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

void InputPlayback::queueFrame(std::int64_t frame, Game& game) {
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        if (events_[next_].clock) game.device().clock.set(*events_[next_].clock);
        for (const auto& e : events_[next_].events)
            game.input().queue(e);
    }
}

} // namespace tapfall

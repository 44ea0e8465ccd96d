/*
 * Turns the state of a game and of its preferences into JSON text that can be compared between
 * runs. writeTreeDump walks the objects from the roots down; dumpObject builds one entry at a time
 * and hands it to a callback that prints it at once, inside a frame of hand-written JSON. Field
 * and state values pass through JsonWriter, which the field codecs fill. Both file functions go
 * through writeDumpFile, where the stream is checked once at the end.
 */
#include "app/dumps.h"

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"
#include "engine/preferences_store.h"
#include "engine/render.h"
#include "engine/scene_manager.h"
#include "engine/sky.h"
#include "engine/time.h"
#include "engine/ui.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>
#include <variant>

namespace tapfall {

namespace {

using nlohmann::json;

json written(const PlainFunction<void(const Component&, ValueWriter&)>& write, const Component& c) {
    JsonWriter w;
    write(c, w);
    return w.take();
}

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// The enable flag of the components that have one.
std::optional<bool> enabledFlag(const Component& c) {
    // A component that is none of these four kinds gives nullopt, and componentDetails then leaves
    // "enabled" out instead of claiming false.
    if (const auto* s = dynamic_cast<const Script*>(&c)) return s->enabled();
    if (const auto* r = dynamic_cast<const Renderer*>(&c)) return r->enabled;
    if (const auto* c3 = dynamic_cast<const Collider*>(&c)) return c3->enabled();
    if (const auto* c2 = dynamic_cast<const Collider2D*>(&c)) return c2->enabled();
    return std::nullopt;
}

// One component: its class, its enable flag, its registered fields and the state that only
// code sets, each in the scene data's notation.
json componentDetails(const Component& c) {
    const ClassInfo& info = c.classInfo();
    json entry{{"class", info.name}};
    if (const auto enabled = enabledFlag(c)) entry["enabled"] = *enabled;
    json fields = json::object();
    // Fields without a writer are skipped, and a group that ends up empty is left out of the entry
    // altogether.
    for (const FieldInfo& f : info.fields)
        if (f.write) fields[f.name] = written(f.write, c);
    if (!fields.empty()) entry["fields"] = std::move(fields);
    json state = json::object();
    for (const StateInfo& s : info.state)
        state[s.name] = written(s.write, c);
    if (!state.empty()) entry["state"] = std::move(state);
    return entry;
}

using EachObject = std::function<void(const json&)>;

void dumpObject(const SceneObject& o, const Canvas& screen, const EachObject& out) {
    // vec puts the raw components in an array, while dumpedValue goes through the field codec;
    // exchanging one for the other may change the text of the dump.
    json entry{{"path", o.path()},
               {"tag", o.tag()},
               {"active", o.activeSelf()},
               {"activeInHierarchy", o.activeInHierarchy()},
               {"position", vec(o.position())},
               {"localPosition", dumpedValue(o.localPosition())},
               {"rotation", dumpedValue(o.rotation().toEuler())},
               {"localRotation", dumpedValue(o.localRotation().toEuler())},
               {"localScale", vec(o.localScale())},
               {"keptAlive", o.keptAlive()}};
    json components = json::array();
    json details = json::array();
    for (const auto& c : o.components()) {
        components.push_back(c->className());
        details.push_back(componentDetails(*c));
    }
    entry["components"] = components;
    entry["details"] = details;
    // An object with a rect is placed by the canvas and gets "rect"; another gets "screenRect",
    // and only if it has a rectangle on the screen. No entry has both.
    if (o.rect()) {
        const Rect r = screen.rectOf(o);
        entry["rect"] = json::array({r.x, r.y, r.width, r.height});
    } else if (const auto r = screenRectOf(o.game(), o, screen.screenWidth, screen.screenHeight)) {
        // To a hundredth of a pixel: the projection goes through the C library's tangent,
        // whose last bit differs between the desktop's and the browser's, and a finger needs
        // no more.
        const auto pixels = [](float v) { return std::round(double(v) * 100) / 100; };
        // For example 12.3456 becomes 1234.56, rounds to 1235 and is written as 12.35.
        entry["screenRect"] =
            json::array({pixels(r->x), pixels(r->y), pixels(r->width), pixels(r->height)});
    }
    if (const auto* label = o.getComponent<TextLabel>()) entry["text"] = label->text;
    if (const auto* button = o.getComponent<Button>()) entry["interactable"] = button->interactable;
    if (const auto* renderer = o.getComponent<Renderer>())
        entry["renderer"] = json{{"enabled", renderer->enabled}};
    // A sprite renderer without a sprite writes null, which keeps it apart from an object without
    // a sprite renderer, whose entry has no "sprite".
    if (const auto* sprite = o.getComponent<SpriteRenderer>())
        entry["sprite"] = sprite->sprite ? json(sprite->sprite->path) : json();
    if (const auto* player = o.getComponent<SoundPlayer>()) {
        json sounds = json::array();
        for (const SoundPlayer::Played& p : player->played())
            sounds.push_back(json{{"frame", p.frame}, {"clip", p.clip}, {"oneShot", p.oneShot}});
        entry["sounds"] = sounds;
    }
    // The entry goes out before the children are visited, so in the flat list a parent comes
    // before its descendants and siblings keep their order.
    out(entry);
    for (const SceneObject* c : o.children())
        dumpObject(*c, screen, out);
}

// A value as the dumps write it, indented by two spaces, its lines after the first moved
// `depth` levels in (JSON's strings hold no line breaks: they are written \n).
std::string dumped(const json& value, int depth) {
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw in the middle of a dump.
    std::string text = value.dump(2, ' ', false, json::error_handler_t::replace);
    if (depth == 0) return text;
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    // At depth 2 four spaces go in after each line break, so a member dumped with two spaces ends
    // up with six. The search resumes just behind the break, and the inserted spaces hold none.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        text.insert(at + 1, indent);
    return text;
}

void writeDumpFile(const std::filesystem::path& file,
                   const std::function<void(std::ostream&)>& write) {
    // Binary mode keeps line breaks as \n on platforms that would translate them, so the bytes are
    // the same everywhere.
    std::ofstream out(file, std::ios::binary);
    write(out);
    out << "\n";
    // Closing flushes the buffer, and a full disk may show only then, so the check comes after it.
    // A failed open also leaves the stream in a failed state and is caught by the same check.
    out.close();
    if (!out) throw CannotWrite("cannot write " + file.string());
}

} // namespace

// Gives the slot the next value goes into: the root, a new last element, or the member named by
// key(), which therefore has to come before a value inside an object. The pointers in open_ stay
// valid because just the innermost open container grows; an outer array gets no new element until
// the inner one has ended.
json& JsonWriter::next() {
    if (open_.empty()) return written_;
    json& open = *open_.back();
    if (open.is_array()) {
        open.push_back(nullptr);
        return open.back();
    }
    return open[key_];
}

// Written as it goes, one object at a time, in the form the JSON library gives a whole
// document (members sorted by name): a scene of a million objects never holds its dump twice.
void writeTreeDump(Game& game, std::ostream& out) {
    // The members are written by hand in the order frame, objects, scene, sky, which is the sorted
    // order the library would give; a new member has to go in at its sorted place.
    out << "{\n  \"frame\": " << game.time().frameCount << ",\n  \"objects\": [";
    bool first = true;
    for (const SceneObject* root : game.roots())
        dumpObject(*root, game.input().canvas(), [&](const json& entry) {
            // first is true just for the opening entry, which gets no comma before it; dumped at
            // depth 2 lines the entry up inside the array.
            out << (std::exchange(first, false) ? "\n    " : ",\n    ") << dumped(entry, 2);
        });
    // With no objects the array closes as [] on the same line, as the library prints an empty one.
    out << (first ? "]" : "\n  ]");
    const SkyMaterial& sky = game.environment().sky();
    const auto color = [](Color c) { return json::array({c.r, c.g, c.b, c.a}); };
    const json skyEntry{{"path", sky.path},
                        {"top", color(sky.topColor)},
                        {"horizon", color(sky.horizonColor)},
                        {"exposure", sky.exposure}};
    out << ",\n  \"scene\": " << dumped(game.scenes().activeSceneName(), 1)
        << ",\n  \"sky\": " << dumped(skyEntry, 1) << "\n}";
}

json treeDump(Game& game) {
    std::ostringstream text;
    writeTreeDump(game, text);
    return json::parse(text.str());
}

json preferencesJson(const PreferencesStore& store) {
    json object = json::object();
    for (const auto& [key, value] : store.entries()) {
        // The type is kept: the integer 5 is written as 5 and the string "5" as "5". std::get
        // throws if an entry holds neither of the two.
        if (const auto* number = std::get_if<std::int32_t>(&value))
            object.emplace(key, *number);
        else
            object.emplace(key, std::get<std::string>(value));
    }
    return object;
}

void writeJsonFile(const std::filesystem::path& file, const json& doc) {
    writeDumpFile(file, [&doc](std::ostream& out) { out << dumped(doc, 0); });
}

void writeTreeDumpFile(const std::filesystem::path& file, Game& game) {
    writeDumpFile(file, [&game](std::ostream& out) { writeTreeDump(game, out); });
}

} // namespace tapfall

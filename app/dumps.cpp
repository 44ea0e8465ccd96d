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
    for (const FieldInfo& f : info.fields)
        if (f.write) fields[f.name] = written(f.write, c);
    if (!fields.empty()) entry["fields"] = std::move(fields);
    json state = json::object();
    for (const StateInfo& s : info.state)
        state[s.name] = written(s.write, c);
    if (!state.empty()) entry["state"] = std::move(state);
    return entry;
}

void dumpObject(const SceneObject& o, const Canvas& screen, json& out) {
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
    if (o.rect()) {
        const Rect r = screen.rectOf(o);
        entry["rect"] = json::array({r.x, r.y, r.width, r.height});
    } else if (const auto r = screenRectOf(o.game(), o, screen.screenWidth, screen.screenHeight)) {
        // To a hundredth of a pixel: the projection goes through the C library's tangent,
        // whose last bit differs between the desktop's and the browser's, and a finger needs
        // no more.
        const auto pixels = [](float v) { return std::round(double(v) * 100) / 100; };
        entry["screenRect"] =
            json::array({pixels(r->x), pixels(r->y), pixels(r->width), pixels(r->height)});
    }
    if (const auto* label = o.getComponent<TextLabel>()) entry["text"] = label->text;
    if (const auto* button = o.getComponent<Button>()) entry["interactable"] = button->interactable;
    if (const auto* renderer = o.getComponent<Renderer>())
        entry["renderer"] = json{{"enabled", renderer->enabled}};
    if (const auto* sprite = o.getComponent<SpriteRenderer>())
        entry["sprite"] = sprite->sprite ? json(sprite->sprite->path) : json();
    if (const auto* player = o.getComponent<SoundPlayer>()) {
        json sounds = json::array();
        for (const SoundPlayer::Played& p : player->played())
            sounds.push_back(json{{"frame", p.frame}, {"clip", p.clip}, {"oneShot", p.oneShot}});
        entry["sounds"] = sounds;
    }
    out.push_back(std::move(entry));
    for (const SceneObject* c : o.children())
        dumpObject(*c, screen, out);
}

} // namespace

json& JsonWriter::next() {
    if (open_.empty()) return written_;
    json& open = *open_.back();
    if (open.is_array()) {
        open.push_back(nullptr);
        return open.back();
    }
    return open[key_];
}

json treeDump(Game& game) {
    json objects = json::array();
    for (const SceneObject* root : game.roots())
        dumpObject(*root, game.input().canvas(), objects);
    const SkyMaterial& sky = game.environment().sky();
    const auto color = [](Color c) { return json::array({c.r, c.g, c.b, c.a}); };
    return json{{"scene", game.scenes().activeSceneName()},
                {"frame", game.time().frameCount},
                {"sky",
                 {{"path", sky.path},
                  {"top", color(sky.topColor)},
                  {"horizon", color(sky.horizonColor)},
                  {"exposure", sky.exposure}}},
                {"objects", objects}};
}

json preferencesJson(const PreferencesStore& store) {
    json object = json::object();
    for (const auto& [key, value] : store.entries()) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            object.emplace(key, *number);
        else
            object.emplace(key, std::get<std::string>(value));
    }
    return object;
}

void writeJsonFile(const std::filesystem::path& file, const json& doc) {
    std::ofstream out(file, std::ios::binary);
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    out.close();
    if (!out) throw CannotWrite("cannot write " + file.string());
}

} // namespace tapfall

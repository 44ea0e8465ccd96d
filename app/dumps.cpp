#include "app/dumps.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"

#include <fstream>

namespace tapfall {

namespace {

using nlohmann::json;

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

void dumpObject(const SceneObject& o, const Canvas& screen, json& out) {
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
    if (o.rect()) {
        const Rect r = screen.rectOf(o);
        entry["rect"] = json::array({r.x, r.y, r.width, r.height});
    }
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
        dumpObject(*c, screen, out);
}

} // namespace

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

void writeJsonFile(const std::filesystem::path& file, const json& doc) {
    std::ofstream out(file, std::ios::binary);
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    out.close();
    if (!out) throw CannotWrite("cannot write " + file.string());
}

} // namespace tapfall

// Loads any bytes as a scene file of a small content folder. It must never crash: the loader
// either accepts the scene or refuses it with a ContentError. An accepted scene is then entered
// by a game, built, run for two frames, has every button clicked and a copy made of every
// template its fields name, with nothing thrown. Only accepted scenes pay for a game, and the
// content folder around the scene is written once: most inputs are refused, and take only the
// loader's time.

#include "engine/content.h"
#include "engine/game.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "tests/field_probe.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;

// A public operation for each kind of argument, for click listeners to call.
class OpProbe : public Script {
public:
    int calls = 0;
    void Ping() { ++calls; }
    void TakeInt(int) { ++calls; }
    void TakeFloat(float) { ++calls; }
    void TakeString(const std::string&) { ++calls; }
    void TakeBool(bool) { ++calls; }

    static void describe(ClassBuilder<OpProbe>& c) {
        c.op("Ping", &OpProbe::Ping);
        c.op("TakeInt", &OpProbe::TakeInt);
        c.op("TakeFloat", &OpProbe::TakeFloat);
        c.op("TakeString", &OpProbe::TakeString);
        c.op("TakeBool", &OpProbe::TakeBool);
    }
};

TAPFALL_REGISTER(FieldProbe)
TAPFALL_REGISTER(OpProbe)

void write(const fs::path& file, const char* data, std::size_t size) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

void write(const fs::path& file, const std::string& text) {
    write(file, text.data(), text.size());
}

// A content folder of this process's own, written once and removed when the process ends: one
// scene, "Fuzz", with templates (one a variant of another, one inside itself), a material, a
// sprite and a sound clip it may name.
fs::path writeContentFolder() {
    const fs::path d =
        fs::temp_directory_path() / ("tapfall-scene-fuzz-" + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(fs::temp_directory_path() /
                           ("tapfall-scene-fuzz-" + std::to_string(::getpid())),
                       ignored);
    });
    write(d / "scenes.json", R"({"scenes": ["Fuzz"]})");
    write(d / "templates/Coin.json", R"({"object": {
        "id": "coin", "name": "Coin", "rect": {"anchor": [0.5, 0.5], "size": [64, 64]},
        "components": [{"class": "TextLabel", "text": "coin"},
            {"class": "FieldProbe", "target": {"ref": "shine"}, "label": {"ref": "coin"},
             "partner": {"ref": "coin"}, "targets": [{"ref": "shine"}, {"ref": "coin"}]}],
        "children": [{"id": "shine", "name": "Shine", "components": [{"class": "Panel"}]}]}})");
    write(d / "templates/Chest.json",
          R"({"object": {"template": "templates/Coin.json", "name": "Chest"}})");
    write(d / "templates/Loop.json",
          R"({"object": {"name": "Loop", "children": [{"template": "templates/Loop.json"}]}})");
    write(d / "materials/gold.json", R"({"color": "#FFD700"})");
    write(d / "sprites/coin.png", "");
    write(d / "sounds/tap.wav", "");
    return d;
}

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.children())
        collect(*c, out);
}

} // namespace
} // namespace tapfall

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tapfall;
    static const fs::path directory = writeContentFolder();
    write(directory / "scenes/Fuzz.json", reinterpret_cast<const char*>(data), size);

    try {
        Content content(directory);
        content.scene(0);
    } catch (const ContentError&) {
        return 0;
    }

    GameOptions options;
    options.contentDirectory = directory;
    Game game(options);
    if (!game.start()) std::abort(); // the loader accepted it a moment ago
    game.step(1.0 / 60);
    std::vector<SceneObject*> objects;
    for (SceneObject* root : game.roots())
        collect(*root, objects);
    for (SceneObject* o : objects) {
        if (auto* button = o->getComponent<Button>()) button->click();
        if (auto* probe = o->getComponent<FieldProbe>())
            if (probe->prefab) game.instantiate(*probe->prefab, {}, Quat{});
    }
    game.step(1.0 / 60);
    return 0;
}

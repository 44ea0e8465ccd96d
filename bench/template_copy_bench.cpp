// Copying a template: 1,000 copies of a template of one object with a script of a few fields,
// against making the same 1,000 objects in code, timed alternately in one run. The copies
// should cost at most twice the objects made in code.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=TemplateCopy
//
// Counters: "copy_us" and "code_us" for 1,000 objects each, and "copy_over_code". Each batch
// is destroyed, untimed, before the next; the objects made in code are made while the
// copies are still there.

#include "bench/bench_content.h"
#include "bench/bench_timing.h"
#include "engine/assets.h"
#include "engine/content.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/registry.h"
#include "engine/time.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

using tapfall::Game;
using tapfall::SceneObject;

constexpr int kCopies = 1'000;

class BenchCopiedScript : public tapfall::Script {
public:
    static void describe(tapfall::ClassBuilder<BenchCopiedScript>& c) {
        c.field("points", &BenchCopiedScript::points);
        c.field("speed", &BenchCopiedScript::speed);
        c.field("label", &BenchCopiedScript::label);
    }

    int points = 0;
    float speed = 0;
    std::string label;
};

} // namespace

TAPFALL_REGISTER(BenchCopiedScript)

namespace {

constexpr const char* kTemplate = R"({"object": {
  "name": "Copied", "tag": "Block", "scale": [0.5, 0.5, 0.5],
  "components": [{"class": "BenchCopiedScript", "points": 25, "speed": 1.5,
                  "label": "a label long enough to be allocated"}]
}}
)";

SceneObject& makeInCode(Game& game) {
    SceneObject& o = game.createObject("Copied");
    o.setTag("Block");
    o.setLocalScale({0.5f, 0.5f, 0.5f});
    auto& script = game.addComponent<BenchCopiedScript>(o);
    script.points = 25;
    script.speed = 1.5f;
    script.label = "a label long enough to be allocated";
    return o;
}

void destroyAll(Game& game) {
    for (SceneObject* o : game.roots())
        game.destroy(*o);
    game.step(0);
}

void BM_TemplateCopyOverCode1000(benchmark::State& state) {
    const tapfall::bench::ScratchContent content(tapfall::bench::emptySceneOnly());
    std::filesystem::create_directories(content.path() / "templates");
    std::ofstream(content.path() / "templates" / "Copied.json") << kTemplate;
    Game game(tapfall::bench::optionsFor<tapfall::GameOptions>(content));
    game.start("Empty");
    game.time().timeScale = 0;
    const tapfall::ObjectTemplate& from = game.content().objectTemplate("templates/Copied.json");
    bool same = true;
    SceneObject* copied = nullptr;
    const auto [copySeconds, codeSeconds] = tapfall::bench::timeAlternately(
        state,
        [&] {
            for (int i = 0; i < kCopies; ++i)
                copied = &game.instantiate(from, {}, {}, nullptr);
        },
        [&] {
            for (int i = 0; i < kCopies; ++i)
                makeInCode(game);
        },
        [&] {
            const auto* script = copied->getComponent<BenchCopiedScript>();
            same = same && script && script->points == 25 && script->label.size() > 20;
            destroyAll(game);
        });
    destroyAll(game);
    if (!same) state.SkipWithError("a copy does not hold the template's fields");
    const double batches = static_cast<double>(state.iterations());
    state.counters["copy_us"] = copySeconds / batches * 1e6;
    state.counters["code_us"] = codeSeconds / batches * 1e6;
    state.counters["copy_over_code"] = codeSeconds > 0 ? copySeconds / codeSeconds : 0;
}
BENCHMARK(BM_TemplateCopyOverCode1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

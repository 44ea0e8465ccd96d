// Destruction: destroying one object should cost the same among 10,000 objects as among 100,
// and unloading a scene of 10,000 objects with a script each should take at most 5 ms.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=Destroy
//
// BM_DestroyOneObjectAmong/objects:N times, in a game of N objects with a script each, the
// destruction of one more such object: the `destroy` call and the frame that carries it out
// at its end. BM_DestroyUnloadScene10000 times the frame at whose end a scene of 10,000
// objects, each with a script, gives way to an empty one.

#include "bench/bench_content.h"
#include "engine/game.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using tapfall::Game;
using tapfall::Script;

constexpr int kCrowd = 10'000;

// A script with a destroy step, as the game's own scripts have, and no per-frame step.
class BenchDoomedScript : public Script {
public:
    static void describe(tapfall::ClassBuilder<BenchDoomedScript>&) {}
    void onDestroy() override { ++destroyed; }

    static inline std::int64_t destroyed = 0;
};

} // namespace

TAPFALL_REGISTER(BenchDoomedScript)

namespace {

// The empty scene and a scene of kCrowd objects with a BenchDoomedScript each.
const std::vector<std::pair<std::string, std::string>>& crowdContent() {
    static const std::vector<std::pair<std::string, std::string>> scenes = [] {
        std::string crowd = "{\"objects\": [\n";
        for (int i = 0; i < kCrowd; ++i)
            crowd += std::string(i ? ",\n" : "") + "{\"name\": \"Doomed" + std::to_string(i) +
                     "\", \"components\": [{\"class\": \"BenchDoomedScript\"}]}";
        crowd += "\n]}\n";
        return std::vector<std::pair<std::string, std::string>>{{"Empty", "{\"objects\": []}\n"},
                                                                {"Crowd", std::move(crowd)}};
    }();
    return scenes;
}

tapfall::SceneObject& makeDoomed(Game& game, int i) {
    tapfall::SceneObject& o = game.createObject("Doomed" + std::to_string(i));
    game.addComponent<BenchDoomedScript>(o);
    return o;
}

void BM_DestroyOneObjectAmong(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const tapfall::bench::ScratchContent content(crowdContent());
    Game game(tapfall::bench::optionsFor<tapfall::GameOptions>(content));
    game.start("Empty");
    game.time().timeScale = 0; // no physics step: the frame is the destruction's
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        makeDoomed(game, i);
    game.step(0);
    const std::int64_t before = BenchDoomedScript::destroyed;
    for (auto _ : state) {
        tapfall::SceneObject& doomed = makeDoomed(game, count);
        game.step(0); // its start step
        const auto t0 = Clock::now();
        game.destroy(doomed);
        game.step(0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    if (BenchDoomedScript::destroyed - before != static_cast<std::int64_t>(state.iterations()) ||
        game.roots().size() != static_cast<std::size_t>(count))
        state.SkipWithError("not exactly the one object was destroyed");
}
BENCHMARK(BM_DestroyOneObjectAmong)
    ->ArgName("objects")
    ->Arg(100)
    ->Arg(kCrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_DestroyUnloadScene10000(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const tapfall::bench::ScratchContent content(crowdContent());
    Game game(tapfall::bench::optionsFor<tapfall::GameOptions>(content));
    for (auto _ : state) {
        game.start("Crowd");
        game.step(0);
        const std::int64_t before = BenchDoomedScript::destroyed;
        game.scenes().loadScene("Empty");
        const auto t0 = Clock::now();
        game.step(0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (BenchDoomedScript::destroyed - before != kCrowd || !game.roots().empty())
            state.SkipWithError("the scene was not unloaded");
    }
}
BENCHMARK(BM_DestroyUnloadScene10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

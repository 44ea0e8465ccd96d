// Loading a scene of 10,000 objects with one script each, which should take under 50 ms in
// all: reading and checking the scene file, then building the objects from it.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=Scene
//
// Every object has an id, a name, a position and a BenchSceneScript with an int, a reference
// to the next object and a reference to the script of the object half the scene away. The
// file (about 1.8 MB) is in the page cache after the first read, so the figures leave out the
// disk.

#include "bench/bench_content.h"
#include "engine/content.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/json_tree.h"
#include "engine/registry.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using tapfall::ClassBuilder;
using tapfall::Ref;
using tapfall::SceneObject;
using tapfall::Script;

constexpr int kObjects = 10'000;

class BenchSceneScript : public Script {
public:
    static void describe(ClassBuilder<BenchSceneScript>& c) {
        c.field("points", &BenchSceneScript::points);
        c.field("next", &BenchSceneScript::next);
        c.field("partner", &BenchSceneScript::partner);
    }
    void onCreate() override { ++created; }
    void onStart() override { ++started; }

    int points = 0;
    Ref<SceneObject> next;
    Ref<BenchSceneScript> partner;
    int created = 0;
    int started = 0;
};

} // namespace

TAPFALL_REGISTER(BenchSceneScript)

namespace {

std::string crowdScene() {
    std::ostringstream out;
    out << "{\"objects\": [\n";
    for (int i = 0; i < kObjects; ++i) {
        out << (i ? ",\n" : "") << "  {\"id\": \"n" << i << "\", \"name\": \"Node" << i
            << "\", \"position\": [" << i % 100 << ", " << i / 100 << ".5, 0],"
            << " \"components\": [{\"class\": \"BenchSceneScript\", \"points\": " << i * 10
            << ", \"next\": {\"ref\": \"n" << (i + 1) % kObjects
            << "\"}, \"partner\": {\"ref\": \"n" << (i + kObjects / 2) % kObjects << "\"}}]}";
    }
    out << "\n]}\n";
    return out.str();
}

const tapfall::bench::ScratchContent& crowdContent() {
    static const tapfall::bench::ScratchContent content({{"Crowd", crowdScene()}});
    return content;
}

tapfall::GameOptions options() {
    tapfall::GameOptions o;
    o.contentDirectory = crowdContent().path();
    return o;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Checks that the scene was built whole, with its references in place.
void checkBuilt(benchmark::State& state, tapfall::Game& game) {
    const auto roots = game.roots();
    if (roots.size() != kObjects) {
        state.SkipWithError("the scene was not built whole");
        return;
    }
    const auto* last = roots.back()->getComponent<BenchSceneScript>();
    if (!last || last->points != (kObjects - 1) * 10 || last->next.get() != roots.front() ||
        last->partner.get() != roots[kObjects / 2 - 1]->getComponent<BenchSceneScript>() ||
        last->created != 1)
        state.SkipWithError("the scene's fields were not assigned");
}

// Reading and checking: the file read, parsed and checked whole, on a fresh Content.
void BM_ReadScene10000(benchmark::State& state) {
    const int index = tapfall::Content(crowdContent().path()).sceneIndex("Crowd");
    for (auto _ : state) {
        tapfall::Content content(crowdContent().path());
        const auto start = std::chrono::steady_clock::now();
        const tapfall::SceneData& scene = content.scene(index);
        state.SetIterationTime(secondsSince(start));
        if (scene.roots.size() != kObjects) state.SkipWithError("the scene was not read whole");
    }
}
BENCHMARK(BM_ReadScene10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Building: Game::start with the scene already read, which makes the objects and their
// scripts, assigns the fields and runs the creation steps. "first_frame_ms" is the frame that
// follows, which runs the 10,000 start steps.
void BM_BuildScene10000(benchmark::State& state) {
    double firstFrame = 0;
    for (auto _ : state) {
        tapfall::Game game(options());
        game.content().scene(game.content().sceneIndex("Crowd"));
        const auto start = std::chrono::steady_clock::now();
        const bool built = game.start("Crowd");
        state.SetIterationTime(secondsSince(start));
        const auto frameStart = std::chrono::steady_clock::now();
        game.step(0);
        firstFrame += secondsSince(frameStart);
        if (!built) state.SkipWithError("the scene did not load");
        checkBuilt(state, game);
    }
    state.counters["first_frame_ms"] = firstFrame / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_BuildScene10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole load: Game::start on a fresh game reads, checks and builds the scene.
void BM_LoadScene10000(benchmark::State& state) {
    for (auto _ : state) {
        tapfall::Game game(options());
        const auto start = std::chrono::steady_clock::now();
        const bool built = game.start("Crowd");
        state.SetIterationTime(secondsSince(start));
        if (!built) state.SkipWithError("the scene did not load");
        checkBuilt(state, game);
    }
}
BENCHMARK(BM_LoadScene10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parse's share of reading: the file's text into a JsonTree, as reading does it; "teardown_ms"
// is freeing the tree afterwards, which reading also pays once the objects have been taken out
// of it.
void BM_ParseSceneJson10000(benchmark::State& state) {
    std::ifstream in(crowdContent().path() / "scenes" / "Crowd.json", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    double teardown = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto doc = std::make_unique<tapfall::JsonTree>(text);
        state.SetIterationTime(secondsSince(start));
        benchmark::DoNotOptimize(doc.get());
        const auto freeing = std::chrono::steady_clock::now();
        doc.reset();
        teardown += secondsSince(freeing);
    }
    state.counters["teardown_ms"] = teardown / static_cast<double>(state.iterations()) * 1e3;
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSceneJson10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

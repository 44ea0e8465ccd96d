// The frame with many scripts: 10,000 active scripts whose per-frame step adds to a counter,
// against a plain loop making the same virtual calls on the same objects. The frame's share
// of the work should stay within twice the plain loop.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter='Frame10000|PlainLoop10000'
//
// BM_FrameOverPlainLoop10000 times the two alternately on the same objects and reports the
// ratio ("ratio") with both times per call ("frame_ns_per_script", "loop_ns_per_script").
//
// The cost per object as the scene grows: at 100,000 scripted objects a frame should cost at
// most 1.3 times as much per object as at 1,000.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=FramePerObject
//
// BM_FramePerObject/objects:N reports the frame's cost per object at N objects beside the
// plain loop's over the same scripts; BM_FramePerObject100000Over1000 times a frame of 100,000
// and a hundred frames of 1,000 alternately and reports the ratio of their costs per object.

#include "bench/bench_content.h"
#include "bench/bench_timing.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/registry.h"
#include "engine/time.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tapfall::ClassBuilder;
using tapfall::Game;
using tapfall::Script;

constexpr int kScripts = 10'000;
constexpr double kFrameSeconds = 1.0 / 60;

class BenchScript : public Script {
public:
    static void describe(ClassBuilder<BenchScript>& c) { c.field("step", &BenchScript::step); }
    void onFrame() override { count += step; }

    int step = 1;
    std::int64_t count = 0;
};

} // namespace

TAPFALL_REGISTER(BenchScript)

namespace {

// A game on an empty scene with `count` objects made at run time, one BenchScript each, past
// its first frame (every script has started).
class ScriptedFrame {
public:
    explicit ScriptedFrame(int count)
        : content_(tapfall::bench::emptySceneOnly()), game_(options(content_)) {
        game_.start("Empty");
        scripts_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            tapfall::SceneObject& object = game_.createObject("Scripted" + std::to_string(i));
            scripts_.push_back(&game_.addComponent<BenchScript>(object));
        }
        game_.step(0);
    }

    Game& game() { return game_; }
    // The same scripts, in creation order, as the plain loop sees them.
    const std::vector<Script*>& scripts() const { return scripts_; }
    // The sum of the counters, to check that every step ran.
    std::int64_t total() const {
        std::int64_t sum = 0;
        for (Script* s : scripts_)
            sum += static_cast<BenchScript*>(s)->count;
        return sum;
    }

private:
    static tapfall::GameOptions options(const tapfall::bench::ScratchContent& content) {
        tapfall::GameOptions o;
        o.contentDirectory = content.path();
        return o;
    }

    tapfall::bench::ScratchContent content_;
    Game game_;
    std::vector<Script*> scripts_;
};

[[gnu::noinline]] void plainLoop(const std::vector<Script*>& scripts) {
    for (Script* s : scripts)
        s->onFrame();
}

void checkCalls(benchmark::State& state, const ScriptedFrame& frame, std::int64_t before,
                std::int64_t calls) {
    if (frame.total() - before != calls) state.SkipWithError("not every per-frame step ran");
}

// The baseline: the per-frame steps called directly, in creation order.
void BM_PlainLoop10000(benchmark::State& state) {
    ScriptedFrame frame(kScripts);
    const std::int64_t before = frame.total();
    for (auto _ : state) {
        plainLoop(frame.scripts());
        benchmark::ClobberMemory();
    }
    checkCalls(state, frame, before, static_cast<std::int64_t>(state.iterations()) * kScripts);
}
BENCHMARK(BM_PlainLoop10000)->Unit(benchmark::kMicrosecond);

// One Game::step. physics:0 is a frame in which no physics step falls due (time scale 0, so
// the per-frame steps are the only calls into scripts); physics:1 is a 60 Hz frame at time
// scale 1, where five frames in six also run one physics step over every script.
void BM_Frame10000(benchmark::State& state) {
    ScriptedFrame frame(kScripts);
    if (state.range(0) == 0) frame.game().time().timeScale = 0;
    const std::int64_t before = frame.total();
    for (auto _ : state) {
        frame.game().step(kFrameSeconds);
    }
    checkCalls(state, frame, before, static_cast<std::int64_t>(state.iterations()) * kScripts);
}
BENCHMARK(BM_Frame10000)->ArgName("physics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame (no physics step due) and the plain loop, timed alternately on the same objects.
void BM_FrameOverPlainLoop10000(benchmark::State& state) {
    ScriptedFrame frame(kScripts);
    frame.game().time().timeScale = 0;
    const std::int64_t before = frame.total();
    const auto [frameSeconds, loopSeconds] = tapfall::bench::timeAlternately(
        state, [&] { frame.game().step(kFrameSeconds); }, [&] { plainLoop(frame.scripts()); });
    checkCalls(state, frame, before, 2 * static_cast<std::int64_t>(state.iterations()) * kScripts);
    const double calls = static_cast<double>(state.iterations()) * kScripts;
    state.counters["frame_ns_per_script"] = frameSeconds / calls * 1e9;
    state.counters["loop_ns_per_script"] = loopSeconds / calls * 1e9;
    state.counters["ratio"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0;
}
BENCHMARK(BM_FrameOverPlainLoop10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame (no physics step due) of N scripted objects, alternately with the plain loop over
// the same scripts: what each costs per object as N grows.
void BM_FramePerObject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ScriptedFrame frame(count);
    frame.game().time().timeScale = 0;
    const std::int64_t before = frame.total();
    const auto [frameSeconds, loopSeconds] = tapfall::bench::timeAlternately(
        state, [&] { frame.game().step(kFrameSeconds); }, [&] { plainLoop(frame.scripts()); });
    const auto calls = static_cast<std::int64_t>(state.iterations()) * count;
    checkCalls(state, frame, before, 2 * calls);
    state.counters["frame_ns_per_object"] = frameSeconds / static_cast<double>(calls) * 1e9;
    state.counters["loop_ns_per_object"] = loopSeconds / static_cast<double>(calls) * 1e9;
}
BENCHMARK(BM_FramePerObject)
    ->ArgName("objects")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A frame of 100,000 scripted objects against a hundred frames of 1,000, timed alternately in
// the same run, so that both sides make the same 100,000 calls: the ratio of their costs per
// object ("ratio").
void BM_FramePerObject100000Over1000(benchmark::State& state) {
    constexpr int kLarge = 100'000;
    constexpr int kSmall = 1'000;
    ScriptedFrame large(kLarge);
    ScriptedFrame small(kSmall);
    large.game().time().timeScale = 0;
    small.game().time().timeScale = 0;
    const std::int64_t largeBefore = large.total();
    const std::int64_t smallBefore = small.total();
    const auto [largeSeconds, smallSeconds] = tapfall::bench::timeAlternately(
        state, [&] { large.game().step(kFrameSeconds); },
        [&] {
            for (int i = 0; i < kLarge / kSmall; ++i)
                small.game().step(kFrameSeconds);
        });
    const auto calls = static_cast<std::int64_t>(state.iterations()) * kLarge;
    checkCalls(state, large, largeBefore, calls);
    checkCalls(state, small, smallBefore, calls);
    state.counters["ns_per_object_100000"] = largeSeconds / static_cast<double>(calls) * 1e9;
    state.counters["ns_per_object_1000"] = smallSeconds / static_cast<double>(calls) * 1e9;
    state.counters["ratio"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
}
BENCHMARK(BM_FramePerObject100000Over1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

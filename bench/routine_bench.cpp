// Timed routines: starting one, and each wait it makes (suspending at a `co_await` and being
// resumed by the frame), which should cost under 200 ns.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=Routine
//
// BM_RoutineWait/routines:N runs frames of a game whose one script owns N routines that each
// loop `co_await nextFrame()` (BM_RoutineWaitSeconds: `co_await seconds(0)`), alternately with
// frames of the same game shape without routines, and reports the difference per wait
// ("wait_ns"): the scheduler's due check, the resumption, the routine's own step (adding to a
// counter), the suspension that records the next wait, and the sweep of the waiting list at
// the end of the step. One iteration is 256 frames of each game, so read the counters rather
// than the time column.
//
// BM_RoutineStartWaitEnd starts 1,000 routines that each wait one frame and end, then runs
// the frame that resumes and ends them: "start_ns" is startRoutine per routine (the coroutine
// frame's allocation, the waiting-list entry, the first step up to the first wait);
// "resume_end_ns" is that routine's share of the next frame (resumption to its end, freeing
// the coroutine frame, removal from the waiting list).

#include "bench/bench_content.h"
#include "engine/clock.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/registry.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

namespace {

using tapfall::ClassBuilder;
using tapfall::Game;
using tapfall::Routine;
using tapfall::Script;

constexpr double kFrameSeconds = 1.0 / 60;

class BenchRoutineScript : public Script {
public:
    static void describe(ClassBuilder<BenchRoutineScript>& c) {
        c.field("routines", &BenchRoutineScript::routines);
    }
    void onStart() override {
        for (int i = 0; i < routines; ++i)
            startRoutine(waitSeconds ? everyZeroSeconds() : everyFrame());
    }
    Routine everyFrame() {
        for (;;) {
            ++resumes;
            co_await tapfall::nextFrame();
        }
    }
    // A wait of game time that ends in the next frame.
    Routine everyZeroSeconds() {
        for (;;) {
            ++resumes;
            co_await tapfall::seconds(0);
        }
    }
    Routine oneFrame() {
        co_await tapfall::nextFrame();
        ++resumes;
    }

    int routines = 0;
    bool waitSeconds = false;
    std::int64_t resumes = 0;
};

} // namespace

TAPFALL_REGISTER(BenchRoutineScript)

namespace {

// A game on an empty scene with one object whose BenchRoutineScript starts `routines`
// routines in its start step, past that first frame.
class RoutineGame {
public:
    explicit RoutineGame(int routines, bool waitSeconds = false)
        : content_(tapfall::bench::emptySceneOnly()), game_(options(content_)) {
        game_.start("Empty");
        script_ = &game_.addComponent<BenchRoutineScript>(game_.createObject("Ticker"));
        script_->routines = routines;
        script_->waitSeconds = waitSeconds;
        game_.step(0);
    }
    Game& game() { return game_; }
    BenchRoutineScript& script() { return *script_; }

private:
    static tapfall::GameOptions options(const tapfall::bench::ScratchContent& content) {
        tapfall::GameOptions o;
        o.contentDirectory = content.path();
        return o;
    }

    tapfall::bench::ScratchContent content_;
    Game game_;
    BenchRoutineScript* script_ = nullptr;
};

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One iteration is a batch of frames of each game, so that the clock is read seldom.
constexpr int kFramesPerBatch = 256;

void runWaits(benchmark::State& state, bool waitSeconds) {
    const int routines = static_cast<int>(state.range(0));
    RoutineGame withRoutines(routines, waitSeconds);
    RoutineGame without(0);
    const std::int64_t before = withRoutines.script().resumes;
    double withSeconds = 0;
    double withoutSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int f = 0; f < kFramesPerBatch; ++f)
            withRoutines.game().step(kFrameSeconds);
        const auto t1 = Clock::now();
        for (int f = 0; f < kFramesPerBatch; ++f)
            without.game().step(kFrameSeconds);
        const auto t2 = Clock::now();
        withSeconds += secondsOf(t1 - t0);
        withoutSeconds += secondsOf(t2 - t1);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerBatch;
    if (withRoutines.script().resumes - before !=
        static_cast<std::int64_t>(frames) * static_cast<std::int64_t>(routines))
        state.SkipWithError("not every routine was resumed once per frame");
    state.counters["frame_ns"] = withSeconds / frames * 1e9;
    state.counters["empty_frame_ns"] = withoutSeconds / frames * 1e9;
    state.counters["wait_ns"] = (withSeconds - withoutSeconds) / (frames * routines) * 1e9;
}

// Each routine loops `co_await nextFrame()`.
void BM_RoutineWait(benchmark::State& state) {
    runWaits(state, false);
}
BENCHMARK(BM_RoutineWait)->ArgName("routines")->Arg(1)->Arg(1000);

// Each routine loops `co_await seconds(0)`, a wait of game time.
void BM_RoutineWaitSeconds(benchmark::State& state) {
    runWaits(state, true);
}
BENCHMARK(BM_RoutineWaitSeconds)->ArgName("routines")->Arg(1)->Arg(1000);

constexpr int kStartsPerBatch = 1000;

void BM_RoutineStartWaitEnd(benchmark::State& state) {
    RoutineGame game(0);
    BenchRoutineScript& script = game.script();
    const std::int64_t before = script.resumes;
    double startSeconds = 0;
    double resumeSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kStartsPerBatch; ++i)
            game.game().startRoutine(script, script.oneFrame());
        const auto t1 = Clock::now();
        game.game().step(kFrameSeconds);
        const auto t2 = Clock::now();
        startSeconds += secondsOf(t1 - t0);
        resumeSeconds += secondsOf(t2 - t1);
        state.SetIterationTime(secondsOf(t2 - t0));
    }
    const double started = static_cast<double>(state.iterations()) * kStartsPerBatch;
    if (script.resumes - before != static_cast<std::int64_t>(started))
        state.SkipWithError("not every routine ran to its end");
    state.counters["start_ns"] = startSeconds / started * 1e9;
    state.counters["resume_end_ns"] = resumeSeconds / started * 1e9;
}
BENCHMARK(BM_RoutineStartWaitEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

// The player's reload of an edited scene (`tapfall --watch`, or F5), from the moment the
// watch sees the saved file to the frame that shows the new scene: the content check of the
// whole folder, the content read again and the scene entered anew, for each scene of the
// game. Saving to the new picture is this, plus up to one look of the watch
// (ContentWatch::kInterval, 250 ms), plus the drawing of one frame; it should stay under a
// second.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=SceneReload
//
// Run from the source folder, on the game's content. The files are in the page cache after the
// first run, so the figures leave out the disk.

#include "app/options.h"
#include "engine/content.h"
#include "engine/game.h"
#include "platform/player_reload.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_SceneReload(benchmark::State& state) {
    using namespace tapfall;
    const GameOptions options = gameOptions(SharedOptions{}, {}, [](const LogEntry&) {});
    Game game(options);
    const auto scene = static_cast<int>(state.range(0));
    const std::string name = game.content().sceneNames().at(static_cast<std::size_t>(scene));
    state.SetLabel(name);
    if (!game.start(name)) {
        state.SkipWithError("the scene cannot be loaded");
        return;
    }
    SceneReloader reloader(game, options.builtAssetsDirectory, false);
    for (auto _ : state) {
        reloader.beforeStep(std::chrono::steady_clock::now(), true);
        game.step(1.0 / 60);
        reloader.afterStep();
        if (!reloader.problem().empty()) {
            state.SkipWithError(reloader.problem().c_str());
            return;
        }
    }
    game.shutdown();
}
BENCHMARK(BM_SceneReload)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

} // namespace

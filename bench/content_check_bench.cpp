// The content check of the game's whole content folder (`tapfall-run --check`), which should
// take well under a second so that an editor can run it on every save: every scene, template
// and sky read whole, every mistake looked for.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=ContentCheck
//
// The files are in the page cache after the first run, so the figure leaves out the disk.

#include "app/runner.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

void BM_ContentCheckOfTheGame(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream out, err;
        if (tapfall::runRunner({"--check"}, out, err) != 0) {
            state.SkipWithError(("the game's content has mistakes:\n" + out.str()).c_str());
            return;
        }
    }
}
BENCHMARK(BM_ContentCheckOfTheGame)->Unit(benchmark::kMillisecond);

} // namespace

// The preferences store: the part of a save that runs on the game's thread must cost the frame
// at most a millisecond for a store of 1,000 entries; the data folder's own thread makes it
// durable (sync, rename, sync of the folder) behind it.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=Store --benchmark_repetitions=5
//
// Each benchmark also reports "median_us" and "max_us", of the individually timed saves.

#include "engine/disk_data_folder.h"
#include "engine/preferences_store.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A directory of its own under the system temporary directory, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        path_ = fs::temp_directory_path() /
                ("tapfall-store-bench-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// 1,000 entries shaped like the game's: counters, dates kept as tick strings, Chinese names.
void fill(tapfall::PreferencesStore& store) {
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "Level" + std::to_string(i) + (i % 2 ? ".BestScore" : ".签到");
        if (i % 2)
            store.setInt(key, 1500 + i * 37);
        else
            store.setString(key, "6384" + std::to_string(12345678901234 + i));
    }
}

class SaveTimes {
public:
    template <typename F>
    void time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        samples_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        const auto middle = samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2);
        std::nth_element(samples_.begin(), middle, samples_.end());
        state.counters["median_us"] = *middle;
        state.counters["max_us"] = *std::max_element(samples_.begin(), samples_.end());
    }

private:
    std::vector<double> samples_;
};

// What a save costs the frame in a game that saves every frame at 60 frames a second, while the
// folder's thread makes the save of the frame before durable. Only the save is timed.
void BM_SaveStore1000EveryFrame(benchmark::State& state) {
    ScratchDirectory dir;
    tapfall::Log log;
    tapfall::DiskDataFolder folder(dir.path());
    tapfall::PreferencesStore store(folder, log);
    fill(store);
    SaveTimes times;
    std::int32_t coins = 0;
    auto frame = std::chrono::steady_clock::now();
    for (auto _ : state) {
        store.setInt("PlayerCoins", ++coins); // a save follows a change
        const auto start = std::chrono::steady_clock::now();
        times.time([&] {
            if (!store.save()) state.SkipWithError("save failed");
        });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        frame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(frame);
    }
    if (!folder.takeProblems().empty()) state.SkipWithError("a save did not reach the disk");
    times.report(state);
}
BENCHMARK(BM_SaveStore1000EveryFrame)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The CPU part of a save alone: building the file's text.
void BM_SerializeStore1000(benchmark::State& state) {
    tapfall::PreferencesStore store;
    fill(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tapfall::serializePreferences(store.entries()));
    }
}
BENCHMARK(BM_SerializeStore1000)->Unit(benchmark::kMicrosecond);

// Opening, once at start: reading and checking the file of a 1,000-entry store.
void BM_OpenStore1000(benchmark::State& state) {
    ScratchDirectory dir;
    tapfall::Log log;
    tapfall::DiskDataFolder folder(dir.path());
    {
        tapfall::PreferencesStore store(folder, log);
        fill(store);
        if (!store.save()) state.SkipWithError("save failed");
        folder.finish();
    }
    for (auto _ : state) {
        tapfall::PreferencesStore store(folder, log);
        benchmark::DoNotOptimize(store.entries().size());
    }
}
BENCHMARK(BM_OpenStore1000)->Unit(benchmark::kMicrosecond);

// The whole of a save, until it has reached the disk: what the folder's thread spends, off the
// frame, on each save that it carries out.
void BM_SaveStore1000ToTheDisk(benchmark::State& state) {
    ScratchDirectory dir;
    tapfall::Log log;
    tapfall::DiskDataFolder folder(dir.path());
    tapfall::PreferencesStore store(folder, log);
    fill(store);
    SaveTimes times;
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.setInt("PlayerCoins", ++coins);
        times.time([&] {
            if (!store.save()) state.SkipWithError("save failed");
            folder.finish();
        });
    }
    if (!folder.takeProblems().empty()) state.SkipWithError("a save did not reach the disk");
    times.report(state);
}
BENCHMARK(BM_SaveStore1000ToTheDisk)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

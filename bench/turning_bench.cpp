// The turning frame: 10,000 objects whose AutoRotate turns them about their vertical axis
// every frame, against a bare loop doing the same arithmetic on plain structs, and against a
// peer engine's frame of the same scene (a node per object whose script turns it about y),
// all in one run so that the ratios compare like with like on a shared machine.
//
//     ./build/dev/bench/tapfall_bench --benchmark_filter=Turning
//
// The peer is a headless project of the other engine, run with its server build
// (`godot3-server`, Debian's package of that name). It is looked for in the folder named by
// the environment variable TAPFALL_TURNING_PEER, else in ../shared/peers/godot-update beside
// the source tree. Without the program or the folder the peer is skipped and the label says
// why; the other two figures are still taken.

#include "bench/bench_content.h"
#include "bench/bench_timing.h"
#include "engine/game.h"
#include "movers/AutoRotate.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using tapfall::Game;
using tapfall::Quat;

constexpr int kObjects = 10'000;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kDegreesPerSecond = 30;
constexpr int kWarmUpFrames = 30; // as the peer warms up

// A game on an empty scene with `count` objects made at run time, each with an AutoRotate,
// past its first frame.
class TurningScene {
public:
    explicit TurningScene(int count)
        : content_(tapfall::bench::emptySceneOnly()),
          game_(tapfall::bench::optionsFor<tapfall::GameOptions>(content_)) {
        game_.start("Empty");
        objects_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            tapfall::SceneObject& object = game_.createObject("Turning" + std::to_string(i));
            game_.addComponent<tapfall::AutoRotate>(object).rotationSpeed = kDegreesPerSecond;
            objects_.push_back(&object);
        }
        game_.step(0);
    }

    Game& game() { return game_; }
    bool allTurned() const {
        for (const tapfall::SceneObject* o : objects_)
            if (o->localRotation() == Quat{}) return false;
        return true;
    }

private:
    tapfall::bench::ScratchContent content_;
    Game game_;
    std::vector<tapfall::SceneObject*> objects_;
};

// What the bare loop turns: a rotation and a speed, side by side in one array.
struct BareTurner {
    Quat rotation;
    float degreesPerSecond = kDegreesPerSecond;
};

[[gnu::noinline]] void bareTurningLoop(std::vector<BareTurner>& turners, float seconds) {
    for (BareTurner& t : turners)
        t.rotation = t.rotation * Quat::axisAngle({0, 1, 0}, t.degreesPerSecond * seconds);
}

std::filesystem::path peerFolder() {
    if (const char* named = std::getenv("TAPFALL_TURNING_PEER")) return named;
    return std::filesystem::path(TAPFALL_SOURCE_DIR) / ".." / "shared" / "peers" / "godot-update";
}

// Runs the peer's frame of `count` turning nodes and returns its time per node, or nothing
// with `why` saying what was missing. The program is started with its arguments as they are,
// no shell between.
std::optional<double> peerNanosecondsPerObject(int count, std::string& why) {
    const std::filesystem::path folder = peerFolder();
    if (!std::filesystem::is_regular_file(folder / "project.godot")) {
        why = "peer skipped: no peer project in " + folder.string();
        return std::nullopt;
    }
    int out[2];
    if (::pipe(out) != 0) {
        why = "peer skipped: no pipe";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "godot3-server", pathFlag = "--path", folderArg = folder.string(),
                fpsFlag = "--fixed-fps", fps = "1000", end = "--",
                countArg = "--n=" + std::to_string(count);
    char* argv[] = {program.data(), pathFlag.data(), folderArg.data(), fpsFlag.data(),
                    fps.data(),     end.data(),      countArg.data(),  nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "godot3-server", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        why = "peer skipped: godot3-server is not installed";
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::size_t line = text.find("godot3 n=");
    double usPerFrame = 0, nsPerScript = 0;
    int n = 0;
    if (line == std::string::npos ||
        std::sscanf(text.c_str() + line, "godot3 n=%d us_per_frame=%lf ns_per_script=%lf", &n,
                    &usPerFrame, &nsPerScript) != 3 ||
        n != count) {
        why = "peer skipped: it printed no frame time";
        return std::nullopt;
    }
    return nsPerScript;
}

// The engine's turning frame and the bare loop, timed alternately on the same machine state,
// then the peer's frame of the same scene. Counters: nanoseconds per object of each, and
// "peer_over_frame", how many times the engine's frame is faster than the peer's.
void BM_TurningFrame10000(benchmark::State& state) {
    TurningScene scene(kObjects);
    std::vector<BareTurner> bare(kObjects);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        scene.game().step(kFrameSeconds);
        bareTurningLoop(bare, static_cast<float>(kFrameSeconds));
    }
    const auto [frameSeconds, loopSeconds] = tapfall::bench::timeAlternately(
        state, [&] { scene.game().step(kFrameSeconds); },
        [&] { bareTurningLoop(bare, static_cast<float>(kFrameSeconds)); });
    if (!scene.allTurned()) state.SkipWithError("not every object turned");
    const double turns = static_cast<double>(state.iterations()) * kObjects;
    const double frameNs = frameSeconds / turns * 1e9;
    state.counters["frame_ns_per_object"] = frameNs;
    state.counters["loop_ns_per_object"] = loopSeconds / turns * 1e9;
    state.counters["frame_over_loop"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0;
    std::string why;
    if (const std::optional<double> peer = peerNanosecondsPerObject(kObjects, why)) {
        state.counters["peer_ns_per_object"] = *peer;
        state.counters["peer_over_frame"] = frameNs > 0 ? *peer / frameNs : 0;
    } else {
        state.SetLabel(why);
    }
}
// As many frames as the peer times, so that the peer runs once per repetition.
BENCHMARK(BM_TurningFrame10000)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

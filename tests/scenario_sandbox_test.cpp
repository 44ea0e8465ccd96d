// The game's three destruction sandbox scenes, played through the headless runner.

#include "engine/math.h"
#include "tests/expect_near.h"
#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace tapfall::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A run's dumps, read by object path.
struct SceneRun : RunResult {
    explicit SceneRun(RunResult run) : RunResult(std::move(run)) {}

    // The dumped objects whose path is `path`, in tree order.
    std::vector<json> all(const std::string& path) const {
        std::vector<json> found;
        for (const json& o : tree.at("objects"))
            if (o.at("path") == path) found.push_back(o);
        return found;
    }
    json at(const std::string& path) const { return objectAt(tree, path); }
    std::string text(const std::string& path) const { return at(path).at("text"); }
    bool active(const std::string& path) const { return at(path).at("active"); }
    bool drawn(const std::string& path) const { return at(path).at("renderer").at("enabled"); }
    Vec3 position(const std::string& path) const {
        const json p = at(path).at("position");
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
};

// Plays a scene of the game's own content for a number of frames on the data folder `data`.
SceneRun play(const fs::path& data, const std::string& scene, int frames,
              const std::string& input) {
    return SceneRun(testing::play(data, input,
                                  {"--content", TAPFALL_TEST_DATA_DIR "/../../content", "--scene",
                                   scene, "--frames", std::to_string(frames)}));
}

TEST(SandboxScenario, TapsAreCountedStoredShownAgainAtTheNextLaunchAndReset) {
    TempDir data;
    // Red is pressed twice (both count; one shrink hides it), Blue once; the hint button shows
    // the message line.
    const SceneRun first = play(data.path(), "TapSandbox", 100, R"([
        {"frame": 10, "press": "Targets/Red"},
        {"frame": 12, "press": "Targets/Red"},
        {"frame": 30, "press": "Targets/Blue"},
        {"frame": 40, "click": "Canvas/HintButton"}
    ])");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.prefs, (json{{"ClickCount_0", 2}, {"ClickCount_1", 1}}));
    EXPECT_EQ(first.text("Canvas/Count0"), "2");
    EXPECT_EQ(first.text("Canvas/Count1"), "1");
    EXPECT_EQ(first.text("Canvas/Count2"), "0");
    EXPECT_EQ(first.text("Canvas/Message"), "点方块，看它碎掉！ Tap a block to break it");

    EXPECT_FALSE(first.active("Targets/Red"));
    EXPECT_EQ(first.at("Targets/Red").at("localScale"), json::array({0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(first.at("Targets/Red").at("sounds"),
              json::parse(R"([{"clip": "sounds/break.wav", "frame": 10, "oneShot": true},
                              {"clip": "sounds/break.wav", "frame": 12, "oneShot": true}])"));
    EXPECT_FALSE(first.active("Targets/Blue"));
    EXPECT_TRUE(first.active("Targets/Orange"));
    const auto bursts = first.all("TapBurst");
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0].at("position"), first.at("Targets/Red").at("position"));
    EXPECT_EQ(bursts[1].at("position"), first.at("Targets/Blue").at("position"));
    // 99 frames of 1/60 s: the feather drifts down at 0.3, the turned leaf to the right at 0.5.
    expectNear(first.position("Drifters/Feather"), {0, 2.8f - 0.3f * 99 / 60, 0}, 1e-3f);
    expectNear(first.position("Drifters/Leaf"), {-2.5f + 0.5f * 99 / 60, -3, 0}, 1e-3f);

    const SceneRun relaunch = play(data.path(), "TapSandbox", 1, "[]");
    ASSERT_EQ(relaunch.status, 0) << relaunch.err;
    EXPECT_EQ(relaunch.text("Canvas/Count0"), "2");
    EXPECT_EQ(relaunch.text("Canvas/Count1"), "1");
    EXPECT_TRUE(relaunch.active("Targets/Red"));

    // The message shown in frame 0 is cleared 2 s later, in frame 120.
    const SceneRun reset = play(data.path(), "TapSandbox", 121, R"([
        {"frame": 0, "click": "Canvas/HintButton"},
        {"frame": 5, "click": "Canvas/ResetButton"}
    ])");
    ASSERT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(reset.out, "");
    EXPECT_EQ(reset.prefs, (json{{"ClickCount_0", 0}, {"ClickCount_1", 0}, {"ClickCount_2", 0}}));
    for (const char* label : {"Canvas/Count0", "Canvas/Count1", "Canvas/Count2"})
        EXPECT_EQ(reset.text(label), "0") << label;
    EXPECT_EQ(reset.text("Canvas/Message"), "");
}

TEST(SandboxScenario, ATapOnTheScreenReachesTheTargetUnderIt) {
    // Orange, at (1.5, 1.5) under the orthographic camera of half height 5, is under the
    // screen point (828, 1248).
    TempDir data;
    const SceneRun run =
        play(data.path(), "TapSandbox", 20, R"([{"frame": 10, "tap": [828, 1248]}])");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.prefs, (json{{"ClickCount_0", 1}}));
    EXPECT_EQ(run.at("Targets/Orange").at("sounds").size(), 1u);
}

TEST(SandboxScenario, ProximityDestroyersClearTheirSetsAndTheWatchersRevealWhatComesNext) {
    TempDir data;
    // Let go at once: crates drift into the Huei from 1.1 s on, one every 1.5 s; the balls fall
    // into the XiaoHuei within the first second; the gem drifts through the HueiMod from 1 s
    // to 3 s.
    const std::string letGo = R"([{"frame": 0, "click": "Canvas/LetGoButton"}])";
    const SceneRun early = play(data.path(), "ProximitySandbox", 90, letGo);
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(early.out, "");
    EXPECT_TRUE(early.active("Crate3"));
    EXPECT_TRUE(early.active("CrateWatcher"));
    EXPECT_TRUE(early.active("Canvas/CratesHint"));
    EXPECT_FALSE(early.active("Canvas/CratesDone"));
    EXPECT_TRUE(early.at("Ball1").is_null());
    EXPECT_TRUE(early.at("Ball2").is_null());
    EXPECT_TRUE(early.active("Trophy"));
    EXPECT_TRUE(early.active("BallWatcher"));
    EXPECT_FALSE(early.all("Sparkle").empty());
    for (const json& sparkle : early.all("Sparkle"))
        EXPECT_EQ(sparkle.at("position")[0], 3.0);
    expectNear(early.position("XiaoHuei"), {0, -3, 0}, 1e-3f);

    const SceneRun late = play(data.path(), "ProximitySandbox", 360, letGo);
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(late.out, "");
    for (const char* crate : {"Crate1", "Crate2", "Crate3"})
        EXPECT_TRUE(late.at(crate).is_null()) << crate;
    EXPECT_FALSE(late.active("CrateWatcher"));
    EXPECT_TRUE(late.active("Canvas/CratesDone"));
    EXPECT_FALSE(late.active("Canvas/CratesHint"));
    EXPECT_TRUE(late.active("Gem"));
    EXPECT_TRUE(late.active("Pebble"));
    EXPECT_TRUE(late.all("Debris").empty()); // each copy removed itself
}

TEST(SandboxScenario, BreakablesHitByFallingAndPushedBodiesAreTalliedByKind) {
    TempDir data;
    // Let go at once, the rocks enter the vases and the bottle within the first second, the
    // pusher enters the crate at 1 s; each breaks 2 s after its hit.
    const std::string letGo = R"([{"frame": 0, "click": "Canvas/LetGoButton"}])";
    const SceneRun hit = play(data.path(), "ContactSandbox", 100, letGo);
    ASSERT_EQ(hit.status, 0) << hit.err;
    EXPECT_EQ(hit.out, "");
    for (const char* name : {"Vase1", "Vase2", "Bottle", "Crate"})
        EXPECT_FALSE(hit.drawn(std::string("Breakables/") + name)) << name;
    EXPECT_EQ(hit.all("Debris").size(), 4u);
    EXPECT_EQ(hit.text("Canvas/Item1Count"), "0");
    EXPECT_EQ(hit.text("Canvas/Item2Count"), "0");

    const SceneRun broken = play(data.path(), "ContactSandbox", 240, letGo);
    ASSERT_EQ(broken.status, 0) << broken.err;
    EXPECT_EQ(broken.out, "");
    for (const char* name : {"Vase1", "Vase2", "Bottle", "Crate"})
        EXPECT_TRUE(broken.at(std::string("Breakables/") + name).is_null()) << name;
    EXPECT_EQ(broken.text("Canvas/Item1Count"), "2");
    EXPECT_EQ(broken.text("Canvas/Item2Count"), "1");
    EXPECT_EQ(broken.prefs, json::object());
}

TEST(SandboxScenario, TheSignZoneShowsItsSignWhileARockFallsThroughIt) {
    TempDir data;
    const std::string letGo = R"([{"frame": 0, "click": "Canvas/LetGoButton"}])";
    EXPECT_FALSE(play(data.path(), "ContactSandbox", 30, letGo).active("Canvas/ZoneSign"));
    EXPECT_TRUE(play(data.path(), "ContactSandbox", 45, letGo).active("Canvas/ZoneSign"));
    EXPECT_FALSE(play(data.path(), "ContactSandbox", 60, letGo).active("Canvas/ZoneSign"));
}

} // namespace
} // namespace tapfall::testing

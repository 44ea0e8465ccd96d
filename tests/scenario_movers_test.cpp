// The movers, the sky cycle and the device settings in the game's own scenes, played through
// the headless runner.

#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

namespace tapfall::testing {
namespace {

using nlohmann::json;

RunResult playScene(const std::string& scene, int frames, const std::string& input,
                    std::vector<std::string> extra = {}) {
    TempDir data;
    std::vector<std::string> args{"--content", TAPFALL_TEST_DATA_DIR "/../../content",
                                  "--scene",   scene,
                                  "--frames",  std::to_string(frames)};
    args.insert(args.end(), extra.begin(), extra.end());
    return play(data.path(), input, args);
}

void expectAt(const RunResult& run, const std::string& path, std::vector<float> expected,
              float tolerance = 0.02f) {
    const json o = objectAt(run.tree, path);
    ASSERT_FALSE(o.is_null()) << path;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(o.at("position")[i].get<float>(), expected[i], tolerance) << path << " " << i;
}

TEST(MoversScenario, TheCharacterWalksWithTheArrowsIntoTheZoneAndTheBoxThenJumpsBackToItsStart) {
    // Held on the screen from frame 10 to 40, the left arrow walks it 2.5 units left; the keys'
    // axis then walks it right through the walk zone (x 0.9 to 3.1) into the box at 4.5,
    // which breaks and is counted 2 s later. The jump drifts it ahead until its animation has
    // raised it 2 units, and puts it back where it started. The rocks and the pusher are let
    // go at once (the pusher breaks the crate).
    const std::string input = R"([
        {"frame": 0, "click": "Canvas/LetGoButton"},
        {"frame": 10, "down": [130, 192]},
        {"frame": 40, "up": [130, 192]},
        {"frame": 50, "axis": {"Horizontal": 1}},
        {"frame": 150, "axis": {"Horizontal": 0}},
        {"frame": 200, "click": "Canvas/JumpButton"}
    ])";
    const RunResult arrow = playScene("ContactSandbox", 45, input);
    ASSERT_EQ(arrow.status, 0) << arrow.err;
    expectAt(arrow, "Player", {-2.5f, -5.48f, -2.5f});

    const RunResult inZone = playScene("ContactSandbox", 100, input);
    EXPECT_TRUE(objectAt(inZone.tree, "Canvas/WalkSign").at("active"));

    const RunResult jumping = playScene("ContactSandbox", 205, input);
    const json midJump = objectAt(jumping.tree, "Player").at("position");
    EXPECT_GT(midJump[1].get<float>(), -5.3f);
    EXPECT_GT(midJump[2].get<float>(), -2.5f);

    const RunResult done = playScene("ContactSandbox", 300, input);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "");
    EXPECT_EQ(done.err, "");
    EXPECT_FALSE(objectAt(done.tree, "Canvas/WalkSign").at("active"));
    EXPECT_TRUE(objectAt(done.tree, "Breakables/Box").is_null());
    EXPECT_EQ(objectAt(done.tree, "Canvas/Item2Count").at("text"), "2"); // the box and the crate
    expectAt(done, "Player", {0, -5.48f, -2.5f});
}

TEST(MoversScenario, BoxesAreDraggedIntoADestroyerAndTheBallAndTheFrogHop) {
    // From the centre of the screen to (440, 1087) the pointer's ground point moves by
    // (-1.5, 0, 3.5): the right box goes from (1.5, -3, -3.5) into the XiaoHuei at (0, -3, 0).
    // The ball hops to the right pad in a second, 2 units up halfway; the frog, tapped, hops
    // to where the ball is, at its own height.
    const std::string input = R"([
        {"frame": 5, "move": [540, 960]},
        {"frame": 5, "press": "DragBox2"},
        {"frame": 6, "move": [440, 1087]},
        {"frame": 8, "release": "DragBox2"},
        {"frame": 10, "click": "Canvas/HopRightButton"},
        {"frame": 80, "press": "Frog"},
        {"frame": 81, "click": "Canvas/SpinButton"}
    ])";
    const RunResult halfway = playScene("ProximitySandbox", 40, input);
    ASSERT_EQ(halfway.status, 0) << halfway.err;
    EXPECT_TRUE(objectAt(halfway.tree, "DragBox2").is_null());
    expectAt(halfway, "DragBox1", {-1.5f, -3, -3.5f}, 1e-4f);
    expectAt(halfway, "Hopper", {0, 6, 4});

    const RunResult landed = playScene("ProximitySandbox", 150, input);
    ASSERT_EQ(landed.status, 0) << landed.err;
    EXPECT_EQ(landed.out, "");
    EXPECT_EQ(landed.err, "");
    // Sixty frames of 1/60 s add up to just under 1: a hop ends in its 61st frame, where the
    // arc's sine, which takes t itself, has gone a little past π and dips below the target.
    const float dip = std::sin(std::numbers::pi_v<float> / 60);
    expectAt(landed, "Hopper", {3, 4 - 2 * dip, 4}, 1e-4f);
    expectAt(landed, "Frog", {3, 1 - 1.5f * dip, 4}, 1e-4f);
}

TEST(MoversScenario, TheStartMenuCyclesItsSkyAndWritesItsDeviceSettings) {
    const RunResult first = playScene("StartMenu", 1, "[]");
    const RunResult second = playScene("StartMenu", 2 * 60 + 6, "[]");
    const RunResult third = playScene("StartMenu", 9 * 60 + 6, "[]");
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(first.tree.at("sky").at("path"), "skies/dawn.json");
    EXPECT_EQ(second.tree.at("sky").at("path"), "skies/day.json");
    EXPECT_EQ(third.tree.at("sky").at("path"), "skies/dusk.json");
    EXPECT_NE(second.tree.at("sky").at("top"), third.tree.at("sky").at("top"));
    EXPECT_EQ(third.out, "0 info Frame rate set to: 120\n0 info Connected via Wi-Fi\n");

    const struct {
        const char* reachability;
        const char* line;
    } cases[] = {{"none", "0 info No internet connection\n"},
                 {"mobile", "0 info Connected via mobile data\n"},
                 {"lan", "0 info Connected via Wi-Fi\n"}};
    for (const auto& c : cases) {
        const RunResult run = playScene("StartMenu", 1, "[]", {"--reachability", c.reachability});
        EXPECT_EQ(run.out, std::string("0 info Frame rate set to: 120\n") + c.line)
            << c.reachability;
    }
}

} // namespace
} // namespace tapfall::testing

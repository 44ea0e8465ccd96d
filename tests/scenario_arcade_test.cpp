// The arcade scene of the game's content, played through the headless runner: the pipe parked
// under the green spawn point catches animals until the pace quickens past a score of 10, then
// a slide under the bomb ends the game, and Retry starts a new game that keeps the score.

#include "tests/runner_play.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tapfall::testing {
namespace {

// With seed 1: the round's lives are set aside (no animal is ever below the miss line), a tap
// right of the middle slides the pipe from 0 to 1.5, under the green spawn point, where the
// bomb never falls; a tap left of it in frame 5600 slides it back to 0 just
// before the bomb falls there (94.4 s into the game); frame 5760 taps Retry.
constexpr int kSlideUnderBomb = 5600;
constexpr int kRetry = 5760;

std::string taps(bool retry) {
    std::string events =
        R"([{"frame": 1, "set": {"object": "Lives", "script": "ArcadeLives",)"
        R"( "field": "missLine", "value": -100}}, {"frame": 5, "tap": [800, 960]},)"
        R"( {"frame": )" +
        std::to_string(kSlideUnderBomb) + R"(, "tap": [280, 960]})";
    if (retry)
        events += R"(, {"frame": )" + std::to_string(kRetry) +
                  R"(, "tap": [540, 864]}, {"frame": )" + std::to_string(kRetry + 2) +
                  R"(, "set": {"object": "Lives", "script": "ArcadeLives",)"
                  R"( "field": "missLine", "value": -100}})";
    return events + "]";
}

RunResult playArcade(const std::string& input, int frames) {
    TempDir data("arcade");
    return play(data.path(), input,
                {"--content", TAPFALL_TEST_DATA_DIR "/../../content", "--scene", "Arcade", "--seed",
                 "1", "--frames", std::to_string(frames)});
}

std::vector<int> frames(const nlohmann::json& object) {
    std::vector<int> out;
    for (const nlohmann::json& sound : object.at("sounds"))
        out.push_back(sound.at("frame"));
    return out;
}

// The waits between spawns, in frames; with a score of 10 or less each is the scene's 2 s.
std::vector<int> waits(const nlohmann::json& tree) {
    const std::vector<int> spawns = frames(objectAt(tree, "Spawner"));
    std::vector<int> out;
    for (std::size_t i = 1; i < spawns.size(); ++i)
        out.push_back(spawns[i] - spawns[i - 1]);
    return out;
}

bool active(const nlohmann::json& tree, const std::string& path) {
    return objectAt(tree, path).at("active");
}

TEST(ArcadeScenario, CatchesQuickenThePaceAndTheBombEndsTheGame) {
    const RunResult run = playArcade(taps(false), kRetry - 40);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");

    // Every sound of the pipe before the slide is a catch; the one after it is the bomb.
    const std::vector<int> pipe = frames(objectAt(run.tree, "Pipe"));
    ASSERT_GE(pipe.size(), 12u);
    EXPECT_LT(pipe[pipe.size() - 2], kSlideUnderBomb);
    EXPECT_GT(pipe.back(), kSlideUnderBomb);
    EXPECT_FALSE(active(run.tree, "Canvas/InGame"));
    EXPECT_TRUE(active(run.tree, "Canvas/GameOver"));
    EXPECT_NE(objectAt(run.tree, "Main Camera").at("position"),
              (nlohmann::json{0.0, 0.0, -10.0})); // shaken

    // Until the eleventh catch every wait is 2 s; after it some are 0.8 s.
    const int eleventh = pipe[10];
    int spawn = 0; // the first spawn is in frame 0
    bool quickened = false;
    for (const int wait : waits(run.tree)) {
        spawn += wait;
        if (spawn <= eleventh) {
            EXPECT_EQ(wait, 120) << "the spawn of frame " << spawn;
        }
        quickened |= wait == 48;
    }
    EXPECT_TRUE(quickened);
}

TEST(ArcadeScenario, RetryStartsANewGameThatKeepsTheScore) {
    const RunResult run = playArcade(taps(true), kRetry + 840);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.tree.at("scene"), "Arcade");
    EXPECT_TRUE(active(run.tree, "Canvas/InGame"));
    EXPECT_FALSE(active(run.tree, "Canvas/GameOver"));
    EXPECT_EQ(objectAt(run.tree, "Pipe").at("position"), (nlohmann::json{0.0, -6.5, 0.0}));
    EXPECT_TRUE(objectAt(run.tree, "Pipe").at("sounds").empty());
    int managers = 0;
    for (const nlohmann::json& o : run.tree.at("objects"))
        managers += o.at("path") == "GameManager";
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(objectAt(run.tree, "GameManager").at("keptAlive"));

    // The new spawner starts at once; its first wait is the scene's 2 s, read before its first
    // frame; then the kept score, above 10, makes every wait shorter.
    ASSERT_EQ(frames(objectAt(run.tree, "Spawner")).front(), kRetry + 1);
    const std::vector<int> after = waits(run.tree);
    ASSERT_GE(after.size(), 6u);
    EXPECT_EQ(after[0], 120);
    bool quick = false;
    for (std::size_t i = 1; i < after.size(); ++i) {
        EXPECT_LT(after[i], 120);
        quick |= after[i] == 48;
    }
    EXPECT_TRUE(quick);
}

} // namespace
} // namespace tapfall::testing

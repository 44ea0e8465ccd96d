// The game's own content plays with the art the build makes: every scene of the list loads
// (so every sprite and sound it names is found) and runs a second without an error line.

#include "tests/runner_play.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tapfall::testing {
namespace {

const std::string kContent = TAPFALL_TEST_DATA_DIR "/../../content";

TEST(GameContent, EverySceneLoadsWithTheBuiltArtAndRunsWithoutErrors) {
    std::ifstream list(kContent + "/scenes.json");
    const nlohmann::json scenes = nlohmann::json::parse(list).at("scenes");
    ASSERT_FALSE(scenes.empty());
    for (const nlohmann::json& scene : scenes) {
        TempDir data("content");
        const RunResult run =
            play(data.path(), "[]",
                 {"--content", kContent, "--scene", scene.get<std::string>(), "--frames", "60"});
        EXPECT_EQ(run.status, 0) << scene << ": " << run.err;
        EXPECT_EQ(run.out.find(" error "), std::string::npos) << scene << ": " << run.out;
    }
}

// A thumb can hit every button of the game, shown or hidden: at least 120 x 120 on the
// 1080 x 1920 screen.
TEST(GameContent, EveryButtonIsBigEnoughForAThumb) {
    std::ifstream list(kContent + "/scenes.json");
    const nlohmann::json scenes = nlohmann::json::parse(list).at("scenes");
    int buttons = 0;
    for (const nlohmann::json& scene : scenes) {
        TempDir data("content");
        const RunResult run =
            play(data.path(), "[]",
                 {"--scene", scene.get<std::string>(), "--frames", "1", "--content", kContent});
        ASSERT_EQ(run.status, 0) << scene << ": " << run.err;
        for (const nlohmann::json& o : run.tree.at("objects")) {
            const auto& classes = o.at("components");
            if (std::find(classes.begin(), classes.end(), "Button") == classes.end()) continue;
            ++buttons;
            const nlohmann::json& rect = o.at("rect");
            EXPECT_GE(rect[2].get<float>(), 120) << scene << ": " << o.at("path");
            EXPECT_GE(rect[3].get<float>(), 120) << scene << ": " << o.at("path");
        }
    }
    EXPECT_GT(buttons, 20);
}

} // namespace
} // namespace tapfall::testing

// The game's own content plays with the art the build makes: every scene of the list loads
// (so every sprite and sound it names is found) and runs a second without an error line.

#include "tests/runner_play.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tapfall::testing

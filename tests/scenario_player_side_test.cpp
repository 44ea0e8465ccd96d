// The game as a player meets it, through the headless runner on three screen shapes: a 9:16
// phone (the canvas's own), a 19.5:9 phone and a 4:3 tablet. Buttons are tapped at the centre
// of their rectangle on that screen, as a finger would, so the screen anchoring is played too.

#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tapfall::testing {
namespace {

using nlohmann::json;

const std::string kContent = TAPFALL_TEST_DATA_DIR "/../../content";
const char* const kShapes[] = {"1080x1920", "1080x2340", "1440x1920"};

struct Shot {
    RunResult run;
    json at(const std::string& path) const { return objectAt(run.tree, path); }
    bool shown(const std::string& path) const {
        const json o = at(path);
        return o.is_object() && o.at("activeInHierarchy").get<bool>();
    }
    std::string text(const std::string& path) const { return at(path).at("text"); }
};

// One run of `scene` on the screen `shape` for `frames` frames, on the data folder `data`.
Shot playOn(const std::filesystem::path& data, const std::string& shape, const std::string& scene,
            int frames, const std::string& input = "[]") {
    return {play(data, input,
                 {"--content", kContent, "--scene", scene, "--frames", std::to_string(frames),
                  "--screen", shape, "--now", "2026-12-23 08:00:00"})};
}

// A tap at the centre of the element at `path` as it lies on the screen of `shot`.
std::string tapOn(const Shot& shot, const std::string& path, int frame) {
    const json o = shot.at(path);
    EXPECT_TRUE(o.is_object()) << path;
    if (!o.is_object()) return "";
    const json r = o.at("rect");
    const double x = r[0].get<double>() + r[2].get<double>() / 2;
    const double y = r[1].get<double>() + r[3].get<double>() / 2;
    return R"({"frame": )" + std::to_string(frame) + R"(, "tap": [)" + std::to_string(x) + ", " +
           std::to_string(y) + "]}";
}

TEST(PlayerSide, APanelThatPopsUpClosesByItsButtonAndOnItsOwn) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        // A payment the empty wallet refuses pops up the "not enough coins" panel.
        const std::string refused = R"([{"frame": 10, "click": "Canvas/Pay10000Button"})";
        const Shot up = playOn(data.path(), shape, "ATE1", 30, refused + "]");
        ASSERT_EQ(up.run.status, 0) << up.run.err;
        EXPECT_TRUE(up.shown("Canvas/PoorPanel"));
        // On its own a moment later...
        EXPECT_FALSE(
            playOn(data.path(), shape, "ATE1", 200, refused + "]").shown("Canvas/PoorPanel"));
        // ...or at once by its close button, tapped where it is drawn.
        const Shot closed =
            playOn(data.path(), shape, "ATE1", 40,
                   refused + ", " + tapOn(up, "Canvas/PoorPanel/CloseButton", 30) + "]");
        EXPECT_EQ(closed.run.err, "");
        EXPECT_FALSE(closed.shown("Canvas/PoorPanel"));
    }
}

} // namespace
} // namespace tapfall::testing

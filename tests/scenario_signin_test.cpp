// The sign-in scene of the game's own content, played through the headless runner: sign-ins
// on two days in a row, then a relaunch on the same data folder.

#include "app/runner.h"
#include "engine/clock.h"
#include "tests/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tapfall::testing::TempDir;
using tapfall::testing::writeFile;

struct RunResult {
    int status = -1;
    std::string out, err;
    json prefs, tree;
};

// One run of the sign-in scene on `data`, with the clock at `now` and the given input events.
RunResult play(const fs::path& data, const std::string& now, int frames, const std::string& input) {
    TempDir files;
    const fs::path inputFile = files.path() / "input.json";
    const fs::path prefsFile = files.path() / "prefs.json";
    const fs::path treeFile = files.path() / "tree.json";
    writeFile(inputFile, input);
    const std::vector<std::string> args = {"--content",    TAPFALL_TEST_DATA_DIR "/../../content",
                                           "--scene",      "SignIn",
                                           "--data",       data.string(),
                                           "--now",        now,
                                           "--frames",     std::to_string(frames),
                                           "--input",      inputFile.string(),
                                           "--dump-prefs", prefsFile.string(),
                                           "--dump-tree",  treeFile.string()};
    std::ostringstream out, err;
    RunResult run;
    run.status = runRunner(args, out, err);
    run.out = out.str();
    run.err = err.str();
    if (fs::exists(prefsFile)) run.prefs = json::parse(std::ifstream(prefsFile));
    if (fs::exists(treeFile)) run.tree = json::parse(std::ifstream(treeFile));
    return run;
}

json objectAt(const json& tree, const std::string& path) {
    for (const json& o : tree.at("objects"))
        if (o.at("path") == path) return o;
    return nullptr;
}

std::string midnightTicks(const char* date) {
    return std::to_string(ticksFromDateTime(*parseDateTime(std::string(date) + " 00:00:00")));
}

TEST(ScenarioSignIn, TwoDaysInARowThenARelaunchOnTheSameDay) {
    TempDir data;
    // The first start counts 23 December as signed in. A minute past midnight the button
    // signs in (and starts the countdown); on the 25th a bound call signs in again, since the
    // button is hidden by then.
    const RunResult first = play(data.path(), "2026-12-23 23:59:00", 200, R"([
        {"frame": 10, "click": "Canvas/Main/SignInButton"},
        {"frame": 20, "click": "Canvas/Main/RewardsButton"},
        {"frame": 100, "clock": "2026-12-24 00:01:00"},
        {"frame": 110, "click": "Canvas/Main/SignInButton"},
        {"frame": 150, "clock": "2026-12-25 08:00:00"},
        {"frame": 160, "call": {"object": "SignInManager", "script": "SignInManager", "op": "SignIn"}},
        {"frame": 170, "call": {"object": "SignInManager", "script": "SignInManager", "op": "SignIn"}}
    ])");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, "10 info 今天已经签到过了！\n170 info 今天已经签到过了！\n");
    EXPECT_EQ(first.prefs, (json{{"LastSignInDate", midnightTicks("2026-12-25")}, {"签到", 1}}));
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/SuccessPanel").at("active"), true);
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/SignInButton").at("active"), false);
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/RewardsPanel").at("active"), true);
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/RewardsButton/NewBadge").at("active"), false);
    // Counting since frame 110: 90 frames, a second and a half.
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/CountdownPanel/Timer").at("text"), "23:59:58");
    EXPECT_EQ(objectAt(first.tree, "SignInManager").at("keptAlive"), true);

    // Relaunched later on the 25th: already signed in today. The rewards panel is on again from
    // the stored flag; closing it turns the flag off. Then back to ATE1, tracker and all.
    const RunResult again = play(data.path(), "2026-12-25 12:00:00", 200, R"([
        {"frame": 10, "click": "Canvas/Main/SignInButton"},
        {"frame": 15, "click": "Canvas/Main/RewardsPanel/CloseButton"},
        {"frame": 20, "click": "Canvas/Main/BackButton"}
    ])");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, "10 info 今天已经签到过了！\n");
    EXPECT_EQ(again.prefs, (json{{"LastSignInDate", midnightTicks("2026-12-25")}, {"签到", 0}}));
    EXPECT_EQ(again.tree.at("scene"), "ATE1");
    EXPECT_EQ(objectAt(again.tree, "SignInManager").at("keptAlive"), true);
}

} // namespace
} // namespace tapfall

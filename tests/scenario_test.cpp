// The game's own content, played through the headless runner as a designer or an acceptance
// suite would play it.

#include "app/runner.h"
#include "tests/temp_dir.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using tapfall::testing::TempDir;
using tapfall::testing::writeFile;

json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return json::parse(in);
}

struct RunResult {
    int status = -1;
    std::string out, err;
    json prefs, tree;
};

// One run of the runner on `data`, with the given input events, dumping the store and the
// object tree at the end.
RunResult play(const fs::path& data, const std::string& input, std::vector<std::string> args) {
    TempDir files;
    const fs::path inputFile = files.path() / "input.json";
    const fs::path prefsFile = files.path() / "prefs.json";
    const fs::path treeFile = files.path() / "tree.json";
    writeFile(inputFile, input);
    for (const std::string& a : {std::string("--data"), data.string(), std::string("--input"),
                                 inputFile.string(), std::string("--dump-prefs"),
                                 prefsFile.string(), std::string("--dump-tree"), treeFile.string()})
        args.push_back(a);
    std::ostringstream out, err;
    RunResult run;
    run.status = runRunner(args, out, err);
    run.out = out.str();
    run.err = err.str();
    if (fs::exists(prefsFile)) run.prefs = readJson(prefsFile);
    if (fs::exists(treeFile)) run.tree = readJson(treeFile);
    return run;
}

// The dumped entry of the object at `path`, or null.
json objectAt(const json& tree, const std::string& path) {
    for (const json& o : tree.at("objects"))
        if (o.at("path") == path) return o;
    return nullptr;
}

const char* const kStartClick = R"([{"frame": 30, "click": "Canvas/MenuPanel/StartButton"}])";
// What the start menu's device settings write as it opens.
const std::string kStartMenuLines = "0 info Frame rate set to: 120\n0 info Connected via Wi-Fi\n";

TEST(Scenario, StartMenuPlaysIntoAte1BehindTheLoadingScreen) {
    // The start click in frame 30 starts the background load, which is ready by the end of
    // that frame; the loading screen sees it in frame 31 and lets the scene in 0.3 s later, at
    // the end of frame 49.
    struct Case {
        int frames;
        std::string scene;
        bool loadingShown;
    };
    const Case cases[] = {
        {30, "StartMenu", false},
        {31, "StartMenu", true},
        {49, "StartMenu", true},
        {50, "ATE1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        TempDir data;
        const RunResult run =
            play(data.path(), kStartClick, {"--frames", std::to_string(c.frames)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, kStartMenuLines);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.tree.at("scene"), c.scene);
        EXPECT_EQ(run.tree.at("frame"), c.frames - 1);
        if (c.scene == "StartMenu") {
            EXPECT_EQ(objectAt(run.tree, "Canvas/LoadingScreen").at("active"), c.loadingShown);
            EXPECT_EQ(objectAt(run.tree, "Canvas/MenuPanel").at("active"), !c.loadingShown);
        } else {
            EXPECT_TRUE(objectAt(run.tree, "Canvas/LoadingScreen").is_null());
            EXPECT_EQ(objectAt(run.tree, "Canvas/CoinsText").at("text"), "0");
        }
    }
}

TEST(Scenario, APaymentInAte1IsStoredAndShownAgainAtTheNextLaunch) {
    TempDir data;
    // The designer's tools open by a long press on the title (from frame 51, once the hub is
    // in, for 1.5 s); +1000 is tapped on the screen there (its centre, 330 across and 1220 up
    // from the bottom); "pay 500" is clicked by its object path. The tip closes one second
    // after the payment, in frame 218.
    const std::string input = R"([
        {"frame": 30, "click": "Canvas/MenuPanel/StartButton"},
        {"frame": 51, "down": [540, 1836]},
        {"frame": 143, "up": [540, 1836]},
        {"frame": 148, "tap": [330, 1220]},
        {"frame": 158, "click": "Canvas/Pay500Button"}
    ])";
    const RunResult first = play(data.path(), input, {"--frames", "228"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, kStartMenuLines + "158 info 成功扣除 500 金币！\n");
    // "Pay 500" buys the board, kept as owned.
    EXPECT_EQ(first.prefs, (json{{"OwnedBoard", 1}, {"PlayerCoins", 500}}));
    EXPECT_EQ(first.tree.at("scene"), "ATE1");
    EXPECT_EQ(objectAt(first.tree, "Canvas/CoinsText").at("text"), "500");
    EXPECT_EQ(objectAt(first.tree, "Canvas/PaidPanel").at("active"), true);
    EXPECT_EQ(objectAt(first.tree, "Canvas/TipPanel").at("active"), false);
    EXPECT_EQ(objectAt(first.tree, "Canvas/PoorPanel").at("active"), false);

    const RunResult again = play(data.path(), "[]", {"--scene", "ATE1", "--frames", "1"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(objectAt(again.tree, "Canvas/CoinsText").at("text"), "500");
    EXPECT_EQ(again.prefs, (json{{"OwnedBoard", 1}, {"PlayerCoins", 500}}));
}

TEST(Scenario, BadArgumentsAndInputFilesEndWithStatus2AndSayWhy) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* input; // written to a file given with --input, when set
        std::string said;
    };
    const Case cases[] = {
        {"unknown flag", {"--fast"}, nullptr, "unknown argument \"--fast\""},
        {"negative frames", {"--frames", "-1"}, nullptr, "--frames"},
        {"frames not a number", {"--frames", "ten"}, nullptr, "--frames"},
        {"malformed clock", {"--now", "2024-02-30 12:00:00"}, nullptr, "--now"},
        {"clock without a time", {"--now", "2024-02-01"}, nullptr, "--now"},
        {"zero-width screen", {"--screen", "0x5"}, nullptr, "--screen"},
        {"event without a frame", {}, R"([{"tap": [10, 10]}])", "\"frame\""},
        {"unknown event", {}, R"([{"frame": 3, "jump": [10, 10]}])", "unknown event \"jump\""},
        {"call to an unknown class",
         {},
         R"([{"frame": 3, "call": {"object": "Menu", "script": "Wizard", "op": "Fly"}}])",
         "\"Wizard\" is not a script class"},
        {"call to an unknown operation",
         {},
         R"([{"frame": 3, "call": {"object": "Menu", "script": "StartMenuManager", "op": "Fly"}}])",
         "StartMenuManager has no operation \"Fly\""},
        {"input not JSON", {}, R"([{"frame": 3, "click": )", "not valid JSON"},
        // Values the game cannot play: a frame of 1e300 seconds never ends its physics steps,
        // and 1e300 seconds are more frames than a count holds.
        {"a frame time of many minutes",
         {"--dt", "1e300"},
         nullptr,
         "--dt: a frame can last at most 60 seconds\nusage: tapfall-run"},
        {"more seconds than frames can count",
         {"--seconds", "1e300"},
         nullptr,
         "--seconds: more frames than a run can count (at most 2^53)\nusage: tapfall-run"},
        {"an input folder", {"--input", "."}, nullptr, "--input: . is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir files;
        std::vector<std::string> args = c.args;
        if (c.input) {
            writeFile(files.path() / "input.json", c.input);
            args.push_back("--input");
            args.push_back((files.path() / "input.json").string());
        }
        args.push_back("--data");
        args.push_back((files.path() / "data").string());
        std::ostringstream out, err;
        EXPECT_EQ(runRunner(args, out, err), 2);
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

} // namespace
} // namespace tapfall

// The sign-in scene of the game's own content, played through the headless runner: sign-ins
// on two days in a row, then a relaunch on the same data folder; a stored week that is no week.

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
    // The tracker counts the first start, 23 December, as signed in and refuses the first tap;
    // the week claims its day 1 on it all the same. A minute past midnight the button is back
    // and signs in on both; on the 25th a bound call signs in on the tracker only, since the
    // week counts the button's taps.
    const RunResult first = play(data.path(), "2026-12-23 23:59:00", 200, R"([
        {"frame": 10, "click": "Canvas/Main/SignInButton"},
        {"frame": 100, "clock": "2026-12-24 00:01:00"},
        {"frame": 110, "click": "Canvas/Main/SignInButton"},
        {"frame": 150, "clock": "2026-12-25 08:00:00"},
        {"frame": 160, "call": {"object": "SignInManager", "script": "SignInManager", "op": "SignIn"}},
        {"frame": 170, "call": {"object": "SignInManager", "script": "SignInManager", "op": "SignIn"}}
    ])");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, "10 info 今天已经签到过了！\n170 info 今天已经签到过了！\n");
    EXPECT_EQ(first.prefs, (json{{"LastSignInDate", midnightTicks("2026-12-25")},
                                 {"PlayerCoins", 50 + 60},
                                 {"SignInWeek", "2026-12-23,2026-12-24"}}));
    // The week's day 3 is open on the 25th: the button is back, the success panel gone.
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/SuccessPanel").at("active"), false);
    EXPECT_EQ(objectAt(first.tree, "Canvas/Main/SignInButton").at("active"), true);
    EXPECT_EQ(objectAt(first.tree, "SignInManager").at("keptAlive"), true);

    // Relaunched later on the 25th: the tracker refuses, the week claims day 3. Then back to
    // ATE1, tracker and all, where the wallet has the coins.
    const RunResult again = play(data.path(), "2026-12-25 12:00:00", 200, R"([
        {"frame": 10, "click": "Canvas/Main/SignInButton"},
        {"frame": 20, "click": "Canvas/Main/BackButton"}
    ])");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, "10 info 今天已经签到过了！\n");
    EXPECT_EQ(again.prefs, (json{{"LastSignInDate", midnightTicks("2026-12-25")},
                                 {"PlayerCoins", 50 + 60 + 70},
                                 {"SignInWeek", "2026-12-23,2026-12-24,2026-12-25"}}));
    EXPECT_EQ(again.tree.at("scene"), "ATE1");
    EXPECT_EQ(objectAt(again.tree, "SignInManager").at("keptAlive"), true);
}

// Where today stands in the week, from the stored week and the clock on 23 December, and what a
// tap then stores.
TEST(ScenarioSignIn, TheStoredWeekAndTheClockSayWhichDayTodayIs) {
    const std::string open = "现在可以签到！ Sign-in is open now";
    const std::string missed = "错过一天，新的一周 Missed a day: a new week\n" + open;
    struct Case {
        const char* week;
        const char* streak;
        std::string status;
        const char* stored; // after a tap
    };
    const Case cases[] = {
        {"2026-12-22", "Day 2 of 7", open, "2026-12-22,2026-12-23"},
        {"2026-12-17,2026-12-18,2026-12-19,2026-12-20,2026-12-21,2026-12-22", "Day 7 of 7", open,
         "2026-12-17,2026-12-18,2026-12-19,2026-12-20,2026-12-21,2026-12-22,2026-12-23"},
        // After a finished week, a missed day, or a clock set back: a new week.
        {"2026-12-16,2026-12-17,2026-12-18,2026-12-19,2026-12-20,2026-12-21,2026-12-22",
         "Day 1 of 7", open, "2026-12-23"},
        {"2026-12-20,2026-12-21", "Day 1 of 7", missed, "2026-12-23"},
        {"2026-12-25", "Day 1 of 7", open, "2026-12-23"},
        // Signed in today already: the tap changes nothing.
        {"2026-12-22,2026-12-23", "Day 2 of 7",
         "今天已签到 ✓ Signed in today\n下次签到 Next sign-in in 16:00:00",
         "2026-12-22,2026-12-23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.week);
        TempDir data;
        writeFile(data.path() / "preferences.json",
                  json{{"tapfall-preferences", 1}, {"entries", {{"SignInWeek", c.week}}}}.dump());
        const RunResult before = play(data.path(), "2026-12-23 08:00:00", 1, "[]");
        ASSERT_EQ(before.status, 0) << before.err;
        const std::string streak =
            objectAt(before.tree, "Canvas/Main/StatusPanel/StreakText").at("text");
        EXPECT_NE(streak.find(c.streak), std::string::npos) << streak;
        EXPECT_EQ(objectAt(before.tree, "Canvas/Main/StatusPanel/StatusText").at("text"), c.status);
        const RunResult after = play(data.path(), "2026-12-23 08:00:00", 20,
                                     R"([{"frame": 10, "click": "Canvas/Main/SignInButton"}])");
        EXPECT_EQ(after.prefs.at("SignInWeek"), c.stored);
    }
}

// A week entry that is not a run of dates is reported once, the calendar starts at day 1, and
// the next sign-in replaces it; nothing else in the store is touched.
TEST(ScenarioSignIn, AStoredWeekThatIsNoWeekIsReportedAndReplaced) {
    const char* const bad[] = {"",
                               "yesterday",
                               "2026-12-20,2026-12-22",
                               "2026-12-24,2026-12-23",
                               "2026-02-30",
                               "2026-12-14,2026-12-15,2026-12-16,2026-12-17,2026-12-18,2026-12-19,"
                               "2026-12-20,2026-12-21"};
    for (const char* entry : bad) {
        SCOPED_TRACE(entry);
        TempDir data;
        TempDir files;
        const fs::path store = files.path() / "store.json";
        writeFile(store, json{{"PlayerCoins", 7}, {"SignInWeek", entry}}.dump());
        TempDir in;
        writeFile(in.path() / "input.json",
                  R"([{"frame": 10, "click": "Canvas/Main/SignInButton"}])");
        std::ostringstream out, err;
        const int status = runRunner(
            {"--content", TAPFALL_TEST_DATA_DIR "/../../content", "--scene", "SignIn", "--data",
             data.path().string(), "--now", "2026-12-23 08:00:00", "--frames", "20", "--store",
             store.string(), "--input", (in.path() / "input.json").string(), "--dump-prefs",
             (files.path() / "prefs.json").string()},
            out, err);
        ASSERT_EQ(status, 0) << err.str();
        EXPECT_EQ(out.str().find("0 error SignInWeek: \"SignInWeek\" holds \"" +
                                 std::string(entry) + "\", which is not one to seven dates"),
                  0u)
            << out.str();
        const json prefs = json::parse(std::ifstream(files.path() / "prefs.json"));
        EXPECT_EQ(prefs.at("SignInWeek"), "2026-12-23");
        EXPECT_EQ(prefs.at("PlayerCoins"), 7 + 50);
    }
}

} // namespace
} // namespace tapfall

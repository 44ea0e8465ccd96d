// The game as a player meets it, through the headless runner on three screen shapes: a 9:16
// phone (the canvas's own), a 19.5:9 phone and a 4:3 tablet. Buttons are tapped at the centre
// of their rectangle on that screen, as a finger would, so the screen anchoring is played too.

#include "tests/runner_play.h"
#include "tests/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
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

// "[x, y]", the middle of the element at `path` as it lies on the screen of `shot`; "" (and a
// failure) when there is none.
std::string middleOf(const Shot& shot, const std::string& path) {
    const json o = shot.at(path);
    EXPECT_TRUE(o.is_object()) << path;
    if (!o.is_object()) return "";
    const json r = o.at("rect");
    const double x = r[0].get<double>() + r[2].get<double>() / 2;
    const double y = r[1].get<double>() + r[3].get<double>() / 2;
    return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

// A tap at the centre of the element at `path` as it lies on the screen of `shot`.
std::string tapOn(const Shot& shot, const std::string& path, int frame) {
    const std::string at = middleOf(shot, path);
    return at.empty() ? "" : R"({"frame": )" + std::to_string(frame) + R"(, "tap": )" + at + "}";
}

TEST(PlayerSide, TheHubCountsDownToTheTimersNextCredit) {
    const std::string label = "Canvas/TimerPanel/Caption";
    TempDir data;
    // The first credit at 5 s, the next 7 s later (2 s of the "+10" flash, then 5 s).
    EXPECT_EQ(playOn(data.path(), "1080x1920", "ATE1", 61).text(label),
              "下次 +10 还有 4.0 秒\nNext +10 in 4.0 s");
    EXPECT_EQ(playOn(data.path(), "1080x1920", "ATE1", 271).text(label),
              "下次 +10 还有 0.5 秒\nNext +10 in 0.5 s");
    EXPECT_EQ(playOn(data.path(), "1080x1920", "ATE1", 361).text(label),
              "下次 +10 还有 6.0 秒\nNext +10 in 6.0 s");
}

// The mapping of docs/runner.md: an anchored element in the screen's corner, one that is not
// in its letterboxed place on the canvas.
TEST(PlayerSide, AnchoredElementsReachTheScreensEdgesAndTheRestKeepsTheLetterbox) {
    struct Case {
        const char* shape;
        double width, height, canvasX, canvasY; // the canvas's lower-left corner on the screen
    };
    const Case cases[] = {{"1080x1920", 1080, 1920, 0, 0},
                          {"1080x2340", 1080, 2340, 0, 210},
                          {"1440x1920", 1440, 1920, 180, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        TempDir data;
        const Shot hub = playOn(data.path(), c.shape, "ATE1", 1);
        ASSERT_EQ(hub.run.status, 0) << hub.run.err;
        EXPECT_EQ(hub.at("Canvas/HomeButton").at("rect"), (json{24, c.height - 156, 210, 132}));
        EXPECT_EQ(hub.at("Canvas/Background").at("rect"), (json{0, 0, c.width, c.height}));
        const json gift = hub.at("Canvas/LockCoinButton").at("rect");
        EXPECT_NEAR(gift[0].get<double>() + gift[2].get<double>() / 2, c.canvasX + 291.6, 1e-3);
        EXPECT_NEAR(gift[1].get<double>() + gift[3].get<double>() / 2, c.canvasY + 1344, 1e-3);

        // A notch 100 pixels deep and rounded corners of 30: the corner buttons stay clear of
        // them, the background still fills the screen.
        const Shot notched = Shot{play(data.path(), "[]",
                                       {"--content", kContent, "--scene", "ATE1", "--frames", "1",
                                        "--screen", c.shape, "--safe-area", "30,30,30,100"})};
        ASSERT_EQ(notched.run.status, 0) << notched.run.err;
        EXPECT_EQ(notched.at("Canvas/HomeButton").at("rect"), (json{54, c.height - 256, 210, 132}));
        EXPECT_EQ(notched.at("Canvas/SettingsButton").at("rect"),
                  (json{c.width - 264, c.height - 256, 210, 132}));
        EXPECT_EQ(notched.at("Canvas/Background").at("rect"), (json{0, 0, c.width, c.height}));
    }
}

TEST(PlayerSide, ASafeAreaThatIsNotFourInsetsIsRefused) {
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "0,0,0,-1", "0,0,x,0"}) {
        SCOPED_TRACE(bad);
        TempDir data;
        const RunResult run = play(data.path(), "[]", {"--safe-area", bad});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("tapfall-run: --safe-area: "), std::string::npos) << run.err;
    }
}

// Every scene is reached from the start menu or the coins hub, and every scene leads back: a
// tap on each button where it is drawn, then the loading screen, then the scene it names.
TEST(PlayerSide, EveryWayFromTheStartMenuToEverySceneAndBackIsATapAway) {
    struct Way {
        const char* from;
        const char* button;
        const char* to;
    };
    const Way ways[] = {
        {"StartMenu", "Canvas/MenuPanel/StartButton", "ATE1"},
        {"StartMenu", "Canvas/MenuPanel/TapSandboxButton", "TapSandbox"},
        {"StartMenu", "Canvas/MenuPanel/ProximitySandboxButton", "ProximitySandbox"},
        {"StartMenu", "Canvas/MenuPanel/ContactSandboxButton", "ContactSandbox"},
        {"ATE1", "Canvas/ArcadeButton", "Arcade"},
        {"ATE1", "Canvas/SignInButton", "SignIn"},
        {"ATE1", "Canvas/NextSceneButton", "NextScene"},
        {"ATE1", "Canvas/HomeButton", "StartMenu"},
        {"Arcade", "Canvas/BackButton", "ATE1"},
        {"Arcade", "Canvas/HomeButton", "StartMenu"},
        {"SignIn", "Canvas/Main/BackButton", "ATE1"},
        {"SignIn", "Canvas/Main/HomeButton", "StartMenu"},
        {"NextScene", "Canvas/BackButton", "ATE1"},
        {"NextScene", "Canvas/HomeButton", "StartMenu"},
        {"TapSandbox", "Canvas/HomeButton", "StartMenu"},
        {"ProximitySandbox", "Canvas/HomeButton", "StartMenu"},
        {"ContactSandbox", "Canvas/HomeButton", "StartMenu"},
    };
    for (const char* shape : kShapes)
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(shape) + " " + w.from + " -> " + w.to);
            TempDir data;
            const Shot before = playOn(data.path(), shape, w.from, 2);
            ASSERT_EQ(before.run.status, 0) << before.run.err;
            const Shot after =
                playOn(data.path(), shape, w.from, 200, "[" + tapOn(before, w.button, 2) + "]");
            EXPECT_EQ(after.run.err, "");
            EXPECT_EQ(after.run.tree.at("scene"), w.to);
        }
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

TEST(PlayerSide, TheTapSandboxIsPlayedToItsGoalAndAgain) {
    // Each of the four shapes pressed and released in turn breaks it after its shrink (the
    // capsule's takes a second).
    const auto breakAll = [](int frame) {
        std::string events;
        for (const char* shape : {"Red", "Orange", "Blue", "Green"})
            for (const char* step : {"press", "release"})
                events += R"(, {"frame": )" + std::to_string(frame++) + R"(, ")" + step +
                          R"(": "Targets/)" + shape + R"("})";
        return events;
    };
    const auto input = [](const std::string& events) { return "[" + events.substr(2) + "]"; };
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const std::string first = breakAll(5);
        const Shot done = playOn(data.path(), shape, "TapSandbox", 100, input(first));
        ASSERT_EQ(done.run.status, 0) << done.run.err;
        EXPECT_TRUE(done.shown("Canvas/GoalPanel"));
        EXPECT_EQ(done.text("Canvas/Goal/Text"),
                  "目标：打碎四个形状，还剩 0 个 Goal: break the four shapes, 0 left");

        // Play again: the shapes are back and the goal is there to reach once more.
        const std::string again =
            first + ", " + tapOn(done, "Canvas/GoalPanel/PlayAgainButton", 100);
        const Shot fresh = playOn(data.path(), shape, "TapSandbox", 110, input(again));
        EXPECT_EQ(fresh.run.err, "");
        EXPECT_FALSE(fresh.shown("Canvas/GoalPanel"));
        for (const char* target :
             {"Targets/Red", "Targets/Orange", "Targets/Blue", "Targets/Green"})
            EXPECT_TRUE(fresh.shown(target)) << target;
        EXPECT_EQ(fresh.text("Canvas/Goal/Text"),
                  "目标：打碎四个形状，还剩 4 个 Goal: break the four shapes, 4 left");
        EXPECT_TRUE(playOn(data.path(), shape, "TapSandbox", 220, input(again + breakAll(110)))
                        .shown("Canvas/GoalPanel"));
    }
}

TEST(PlayerSide, TheSoundSettingsAreKeptAcrossARelaunch) {
    const auto clicks = [](const Shot& shot) {
        int n = 0;
        const json audio = shot.at("Audio");
        for (const json& sound : audio.at("sounds"))
            n += sound.at("clip") == "sounds/click.wav";
        return n;
    };
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot menu = playOn(data.path(), shape, "StartMenu", 2);
        ASSERT_EQ(menu.run.status, 0) << menu.run.err;
        EXPECT_EQ(menu.text("Canvas/MenuPanel/SettingsPanel/MusicButton/Label"),
                  "音乐 Music: 开 On");
        // Settings, then music off and sound off: three clicks, the last one silent.
        const Shot set =
            playOn(data.path(), shape, "StartMenu", 40,
                   "[" + tapOn(menu, "Canvas/MenuPanel/SettingsButton", 5) + ", " +
                       tapOn(menu, "Canvas/MenuPanel/SettingsPanel/MusicButton", 10) + ", " +
                       tapOn(menu, "Canvas/MenuPanel/SettingsPanel/SoundButton", 15) + "]");
        EXPECT_EQ(set.run.err, "");
        EXPECT_EQ(set.run.prefs, (json{{"MusicOn", 0}, {"SoundOn", 0}}));
        EXPECT_EQ(clicks(set), 2);

        // The next launch starts with both off, and the hub's settings say so too.
        const Shot again = playOn(data.path(), shape, "ATE1", 30,
                                  R"([{"frame": 5, "click": "Canvas/SettingsButton"}])");
        EXPECT_EQ(again.text("Canvas/SettingsPanel/MusicButton/Label"), "音乐 Music: 关 Off");
        EXPECT_EQ(again.text("Canvas/SettingsPanel/SoundButton/Label"), "音效 Sound: 关 Off");
        EXPECT_EQ(clicks(again), 0);
    }
}

// With seed 1 the pipe, slid under the green spawn point, catches 14 animals before a slide
// back to the middle meets the bomb (see scenario_arcade_test.cpp).
TEST(PlayerSide, TheArcadeShowsTheScoreWhilePlayingAndTheScoreAndTheBestAtGameOver) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const double width = std::stod(shape);
        // The round's lives set aside: no animal is ever below the miss line.
        const std::string slides = R"([{"frame": 1, "set": {"object": "Lives", "script":)"
                                   R"( "ArcadeLives", "field": "missLine", "value": -100}},)"
                                   R"( {"frame": 5, "tap": [)" +
                                   std::to_string(width * 0.74) +
                                   R"(, 960]}, {"frame": 5600, "tap": [)" +
                                   std::to_string(width * 0.26) + R"(, 960]}])";
        const auto arcade = [&](int frames, const std::string& input) {
            return Shot{play(data.path(), input,
                             {"--content", kContent, "--scene", "Arcade", "--seed", "1", "--frames",
                              std::to_string(frames), "--screen", shape})};
        };
        const Shot playing = arcade(3000, slides);
        ASSERT_EQ(playing.run.status, 0) << playing.run.err;
        const std::string midway = playing.text("Canvas/InGame/Score");
        EXPECT_NE(midway, "得分 Score 0");
        EXPECT_FALSE(playing.shown("Canvas/GameOver"));

        const Shot over = arcade(5720, slides);
        EXPECT_TRUE(over.shown("Canvas/GameOver"));
        EXPECT_EQ(over.text("Canvas/GameOver/Reason"), "管子接到了炸弹 The pipe caught a bomb");
        EXPECT_EQ(over.text("Canvas/GameOver/Result"),
                  "得分 Score 14\n最高 Best 14  新纪录！ New best!");
        EXPECT_EQ(over.run.prefs.at("ArcadeBestScore"), 14);

        // The next launch: the pipe stays in the middle and meets the first bomb early; the
        // best of the last launch is still there.
        const Shot again = arcade(1500, "[]");
        EXPECT_TRUE(again.shown("Canvas/GameOver"));
        EXPECT_EQ(again.text("Canvas/GameOver/Result"), "得分 Score 0\n最高 Best 14");
    }
}

TEST(PlayerSide, TheArcadeShopHoldsTheGameAndAnswersEveryTap) {
    TempDir data;
    const Shot shop = playOn(data.path(), "1080x1920", "Arcade", 400, R"([
        {"frame": 5, "click": "Canvas/InGame/ShopButton"},
        {"frame": 300, "click": "Canvas/ShopPanel/FootballButton"},
        {"frame": 340, "click": "Canvas/ShopPanel/AnimalButton"}
    ])");
    ASSERT_EQ(shop.run.status, 0) << shop.run.err;
    EXPECT_TRUE(shop.shown("Canvas/ShopPanel"));
    // Only the spawn of frame 0: no animal is thrown while the shop is open.
    EXPECT_EQ(shop.at("Spawner").at("sounds").size(), 1u);
    EXPECT_TRUE(shop.shown("Canvas/ShopPanel/NeedPointsMessage"));
    EXPECT_TRUE(shop.shown("Canvas/ShopPanel/InUseMessage"));
}

// The sign-in week: a week of sign-ins across relaunches, one launch a day on one data folder,
// to the day-7 prize, with the coins each day pays and the calendar's marks; the new week after
// it and after a missed day; a refused second tap of a day, which moves no clock.
struct SignInDay {
    Shot shot;
    int coins() const { return shot.run.prefs.value("PlayerCoins", 0); }
    std::string status() const { return shot.text("Canvas/Main/StatusPanel/StatusText"); }
    std::string streak() const { return shot.text("Canvas/Main/StatusPanel/StreakText"); }
    // The days of the calendar marked as signed in, as "1234": the marks must be those days.
    std::string marked() const {
        std::string days;
        for (int d = 1; d <= 7; ++d)
            if (shot.shown("Canvas/Main/Calendar/Day" + std::to_string(d) + "/Mark"))
                days += std::to_string(d);
        return days;
    }
    json cellColor(int day) const {
        return shot.at("Canvas/Main/Calendar/Day" + std::to_string(day))
            .at("details")[0]
            .at("fields")
            .at("color");
    }
};

SignInDay signInOn(const std::filesystem::path& data, const std::string& shape,
                   const std::string& now, int frames, const std::string& input = "[]") {
    return {Shot{play(data, input,
                      {"--content", kContent, "--scene", "SignIn", "--frames",
                       std::to_string(frames), "--screen", shape, "--now", now})}};
}

const json kTodayColor = {0.96, 0.62, 0.04, 1.0};
const json kSignedColor = {0.08, 0.5, 0.24, 1.0};

void expectColor(const json& actual, const json& expected) {
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i].get<double>(), expected[i].get<double>(), 1e-6);
}

TEST(PlayerSide, AWeekOfSignInsPaysMoreEachDayAndTheSeventhPaysThePrize) {
    const int rewards[] = {50, 60, 70, 80, 100, 120, 500};
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const auto date = [](int day) { return "2026-12-" + std::to_string(20 + day); };
        // The first visit: day 1 is open at once, highlighted, nothing marked yet.
        const SignInDay first = signInOn(data.path(), shape, date(1) + " 09:00:00", 2);
        ASSERT_EQ(first.shot.run.status, 0) << first.shot.run.err;
        EXPECT_EQ(first.status(), "现在可以签到！ Sign-in is open now");
        EXPECT_EQ(first.streak(), "第 1 天，共 7 天 Day 1 of 7");
        EXPECT_EQ(first.marked(), "");
        expectColor(first.cellColor(1), kTodayColor);
        for (int d = 1; d <= 7; ++d)
            EXPECT_EQ(first.shot.text("Canvas/Main/Calendar/Day" + std::to_string(d) + "/Reward"),
                      "+" + std::to_string(rewards[d - 1]));
        const std::string tap = "[" + tapOn(first.shot, "Canvas/Main/SignInButton", 10) + "]";

        int coins = 0;
        std::string marks;
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE(day);
            const SignInDay d = signInOn(data.path(), shape, date(day) + " 09:00:00", 30, tap);
            ASSERT_EQ(d.shot.run.status, 0) << d.shot.run.err;
            EXPECT_EQ(d.shot.run.err, "");
            coins += rewards[day - 1];
            marks += std::to_string(day);
            EXPECT_EQ(d.coins(), coins);
            EXPECT_EQ(d.shot.text("Canvas/Main/Calendar/Wallet/Coins"), std::to_string(coins));
            EXPECT_EQ(d.marked(), marks);
            expectColor(d.cellColor(day), kTodayColor);
            if (day > 1) expectColor(d.cellColor(day - 1), kSignedColor);
            EXPECT_TRUE(d.shot.shown("Canvas/Main/SuccessPanel"));
            EXPECT_FALSE(d.shot.shown("Canvas/Main/SignInButton"));
            const std::string n = std::to_string(rewards[day - 1]);
            if (day < 7) {
                EXPECT_EQ(d.status(),
                          "今天已签到 ✓ Signed in today\n下次签到 Next sign-in in 15:00:00");
                EXPECT_EQ(d.streak(), "第 " + std::to_string(day) + " 天，共 7 天 Day " +
                                          std::to_string(day) + " of 7");
                EXPECT_EQ(d.shot.text("Canvas/Main/SuccessPanel/Message"),
                          "签到成功！+" + n + " 金币\nSigned in: +" + n + " coins");
            } else {
                EXPECT_EQ(d.status(),
                          "一周签满 ✓ Week complete\n下次签到 Next sign-in in 15:00:00");
                EXPECT_EQ(d.streak(), "明天开始新的一周 A new week starts tomorrow");
                EXPECT_EQ(d.shot.text("Canvas/Main/SuccessPanel/Message"),
                          "第 7 天大奖！+500 金币\nDay 7 prize: +500 coins!");
            }
        }
        EXPECT_EQ(coins, 980);

        // Day 8 is day 1 of a new week, not "Day 8 of 7".
        const SignInDay eighth = signInOn(data.path(), shape, date(8) + " 09:00:00", 2);
        EXPECT_EQ(eighth.streak(), "第 1 天，共 7 天 Day 1 of 7");
        EXPECT_EQ(eighth.status(), "现在可以签到！ Sign-in is open now");
        EXPECT_EQ(eighth.marked(), "");
        const SignInDay newWeek = signInOn(data.path(), shape, date(8) + " 09:00:00", 30, tap);
        EXPECT_EQ(newWeek.coins(), 980 + 50);
        EXPECT_EQ(newWeek.marked(), "1");
        EXPECT_EQ(newWeek.shot.run.prefs.at("SignInWeek"), date(8));

        // The 29th is missed: on the 30th the week starts again at day 1, and the screen says why.
        const SignInDay missed = signInOn(data.path(), shape, date(10) + " 09:00:00", 2);
        EXPECT_EQ(
            missed.status(),
            "错过一天，新的一周 Missed a day: a new week\n现在可以签到！ Sign-in is open now");
        EXPECT_EQ(missed.streak(), "第 1 天，共 7 天 Day 1 of 7");
        EXPECT_EQ(missed.marked(), "");
        const SignInDay again = signInOn(data.path(), shape, date(10) + " 09:00:00", 30, tap);
        EXPECT_EQ(again.coins(), 980 + 50 + 50);
        EXPECT_EQ(again.marked(), "1");
    }
}

TEST(PlayerSide, ASecondTapOfTheDayIsRefusedOnScreenAndMovesNoClock) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const SignInDay open = signInOn(data.path(), shape, "2026-12-23 20:30:00", 2);
        const std::string tap = tapOn(open.shot, "Canvas/Main/SignInButton", 20);
        ASSERT_EQ(signInOn(data.path(), shape, "2026-12-23 20:30:00", 30, "[" + tap + "]").coins(),
                  50);
        // Relaunched the same day: the button is there, and a tap on it is refused on screen.
        const SignInDay untouched = signInOn(data.path(), shape, "2026-12-23 20:30:00", 130);
        const SignInDay refused =
            signInOn(data.path(), shape, "2026-12-23 20:30:00", 130, "[" + tap + "]");
        ASSERT_EQ(refused.shot.run.status, 0) << refused.shot.run.err;
        EXPECT_EQ(refused.shot.run.out, "20 info 今天已经签到过了！\n");
        EXPECT_TRUE(refused.shot.shown("Canvas/Main/RefusedMessage"));
        EXPECT_EQ(refused.coins(), 50);
        EXPECT_EQ(refused.marked(), "1");
        // One clock, to midnight, 2 s and a sixth on: the tap did not set it back.
        EXPECT_EQ(refused.status(),
                  "今天已签到 ✓ Signed in today\n下次签到 Next sign-in in 03:29:58");
        EXPECT_EQ(refused.status(), untouched.status());
        for (const json& o : refused.shot.run.tree.at("objects"))
            for (const json& c : o.at("details")) {
                if (c.at("class") != "TextLabel") continue;
                EXPECT_EQ(c.at("fields").at("text").get<std::string>().find("23:59:"),
                          std::string::npos)
                    << o.at("path");
            }
    }
}

// One economy earned by play, and nothing in the player's way: what the shop sells is bought
// once, kept and seen; the earning buttons are paced; the designer's tools open by a long press
// on the hub's title; sandbox goals and the next level pay coins.

// The pointer held on the element at `path` from `frame` for `frames` frames.
std::string holdOn(const Shot& shot, const std::string& path, int frame, int frames) {
    const std::string at = middleOf(shot, path);
    return R"({"frame": )" + std::to_string(frame) + R"(, "down": )" + at + R"(}, {"frame": )" +
           std::to_string(frame + frames) + R"(, "up": )" + at + "}";
}

// A press and a release of each object at `paths`, one after the other from `frame`, as
// events of an input file, each led by ", ".
std::string pressEach(const std::vector<std::string>& paths, int frame) {
    std::string events;
    for (const std::string& path : paths)
        for (const char* step : {"press", "release"})
            events += R"(, {"frame": )" + std::to_string(frame++) + R"(, ")" + step + R"(": ")" +
                      path + R"("})";
    return events;
}

int coinsOf(const Shot& shot) {
    return shot.run.prefs.value("PlayerCoins", 0);
}

TEST(PlayerSide, WhatTheShopSellsIsBoughtOnceAndSeenInTheHubAfterARelaunch) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot hub = playOn(data.path(), shape, "ATE1", 2);
        ASSERT_EQ(hub.run.status, 0) << hub.run.err;
        EXPECT_FALSE(hub.shown("Canvas/HatSlot/Hat"));
        // +100 twice (the button rests 2 s between), then the hat (200), then the hat again.
        const std::string buy = "[" + tapOn(hub, "Canvas/LockCoinButton", 5) + ", " +
                                tapOn(hub, "Canvas/LockCoinButton", 140) + ", " +
                                tapOn(hub, "Canvas/Pay200Button", 200) + ", " +
                                tapOn(hub, "Canvas/Pay200Button", 260) + "]";
        const Shot bought = playOn(data.path(), shape, "ATE1", 280, buy);
        EXPECT_EQ(bought.run.err, "");
        EXPECT_EQ(bought.run.prefs.value("OwnedHat", 0), 1);
        // The timer paid 10 at 5 s; the second tap on the hat charged nothing.
        EXPECT_EQ(coinsOf(bought), 10);
        EXPECT_EQ(bought.run.out, "200 info 成功扣除 200 金币！\n");

        // A relaunch on the same data folder: the hat is on the shelf, the button says it is
        // owned and takes no click, and the contact sandbox's character wears it.
        const Shot again = playOn(data.path(), shape, "ATE1", 2);
        EXPECT_TRUE(again.shown("Canvas/HatSlot/Hat"));
        EXPECT_FALSE(again.shown("Canvas/DrinkSlot/Drink"));
        EXPECT_EQ(again.at("Canvas/Pay200Button").at("interactable"), false);
        EXPECT_EQ(again.text("Canvas/Pay200Button/Label"), "帽子 Hat ✓ 已有 Owned");
        EXPECT_EQ(again.at("Canvas/Pay500Button").at("interactable"), true);
        EXPECT_TRUE(playOn(data.path(), shape, "ContactSandbox", 2).shown("Player/Hat"));
    }
}

TEST(PlayerSide, TheRockIsSeenToGoAndTheBadgeAndTheRockAreNotOfferedOnceOwned) {
    TempDir data;
    const std::string start = R"([{"frame": 1, "call": {"object": "CoinsManager",
        "script": "CoinsManager", "op": "AddCoins", "arg": 500}},
        {"frame": 10, "click": "Canvas/RemoveRockButton"},
        {"frame": 20, "click": "Canvas/BuyBadgeButton"})";
    const Shot going = playOn(data.path(), "1080x1920", "ATE1", 70, start + "]");
    ASSERT_EQ(going.run.status, 0) << going.run.err;
    // Halfway through its two seconds the rock has shrunk to about half its size.
    const json rock = going.at("Canvas/Rock").at("rect");
    EXPECT_NEAR(rock[2].get<double>(), 150, 8);
    const Shot gone = playOn(data.path(), "1080x1920", "ATE1", 2);
    EXPECT_TRUE(gone.at("Canvas/Rock").is_null());
    for (const char* owned : {"Canvas/RemoveRockButton", "Canvas/BuyBadgeButton"})
        EXPECT_EQ(gone.at(owned).at("interactable"), false) << owned;
    EXPECT_EQ(coinsOf(gone), 0);
}

TEST(PlayerSide, TenTapsOfTheEarningButtonsDoNotBuyEverything) {
    TempDir data;
    const Shot hub = playOn(data.path(), "1080x1920", "ATE1", 2);
    std::string taps;
    for (int i = 0; i < 10; ++i)
        for (const char* button : {"Canvas/LockCoinButton", "Canvas/SpawnButton"})
            taps += (taps.empty() ? "" : ", ") + tapOn(hub, button, 5 + 10 * i);
    const Shot tapped = playOn(data.path(), "1080x1920", "ATE1", 110, "[" + taps + "]");
    ASSERT_EQ(tapped.run.status, 0) << tapped.run.err;
    // The first tap of each pays; the others fall on a resting button.
    EXPECT_EQ(coinsOf(tapped), 200);
    EXPECT_EQ(tapped.text("Canvas/SpawnButton/Label"), "请稍候 2 Wait");
    EXPECT_TRUE(tapped.at("Canvas/Add1000Button").is_null());
}

TEST(PlayerSide, TheDesignersToolsOpenByALongPressOnTheTitleNotByATap) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot hub = playOn(data.path(), shape, "ATE1", 2);
        ASSERT_EQ(hub.run.status, 0) << hub.run.err;
        EXPECT_TRUE(hub.at("Canvas/MoreButton").is_null());
        const auto toolsAfter = [&](const std::string& events) {
            return playOn(data.path(), shape, "ATE1", 200, "[" + events + "]")
                .shown("Canvas/MorePanel");
        };
        EXPECT_FALSE(toolsAfter(tapOn(hub, "Canvas/Title", 5)));
        EXPECT_FALSE(toolsAfter(holdOn(hub, "Canvas/Title", 5, 60)));
        EXPECT_TRUE(toolsAfter(holdOn(hub, "Canvas/Title", 5, 100)));
    }
}

TEST(PlayerSide, ThePoorPanelSaysNotEnoughCoinsOnlyWhenTheCoinsRanShort) {
    TempDir data;
    const Shot hub = playOn(data.path(), "1080x1920", "ATE1", 2);
    const std::string message = "Canvas/PoorPanel/Message";
    // The tools open, the gift gives 1000, and the tools' "Poor panel" is a preview.
    const Shot tools = playOn(data.path(), "1080x1920", "ATE1", 100,
                              "[" + holdOn(hub, "Canvas/Title", 5, 95) + "]");
    ASSERT_TRUE(tools.shown("Canvas/MorePanel"));
    const Shot preview = playOn(data.path(), "1080x1920", "ATE1", 140,
                                "[" + holdOn(hub, "Canvas/Title", 5, 95) + ", " +
                                    tapOn(tools, "Canvas/MorePanel/Add1000Button", 110) + ", " +
                                    tapOn(tools, "Canvas/MorePanel/ShowPoorButton", 120) + "]");
    EXPECT_EQ(coinsOf(preview), 1000);
    EXPECT_TRUE(preview.shown("Canvas/PoorPanel"));
    EXPECT_EQ(preview.text(message).find("金币不足！"), std::string::npos) << preview.text(message);

    // A payment the balance cannot cover says so.
    const Shot refused = playOn(data.path(), "1080x1920", "ATE1", 20,
                                R"([{"frame": 10, "click": "Canvas/Pay10000Button"}])");
    EXPECT_TRUE(refused.shown("Canvas/PoorPanel"));
    EXPECT_EQ(refused.text(message), "金币不足！ Not enough coins");
}

TEST(PlayerSide, EachTimeASandboxGoalIsReachedItPaysItsCoins) {
    const auto breakAll = [](int frame) {
        return pressEach({"Targets/Red", "Targets/Orange", "Targets/Blue", "Targets/Green"}, frame);
    };
    TempDir data;
    const std::string first = breakAll(5);
    const Shot done =
        playOn(data.path(), "1080x1920", "TapSandbox", 140, "[" + first.substr(2) + "]");
    ASSERT_EQ(done.run.status, 0) << done.run.err;
    EXPECT_EQ(coinsOf(done), 30);
    EXPECT_EQ(done.text("Canvas/Coins/Balance"), "30");
    // Staying on the goal pays nothing more; reaching it again after "play again" pays again.
    const std::string again =
        first + ", " + tapOn(done, "Canvas/GoalPanel/PlayAgainButton", 100) + breakAll(110);
    EXPECT_EQ(
        coinsOf(playOn(data.path(), "1080x1920", "TapSandbox", 220, "[" + again.substr(2) + "]")),
        30 + 60);
}

TEST(PlayerSide, TheNextSceneIsALevelPlayedToItsRewardAndBackToTheCoins) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot hub = playOn(data.path(), shape, "ATE1", 2);
        const std::string go = tapOn(hub, "Canvas/NextSceneButton", 5);
        // The loading screen holds the level for a second, then nothing waits for the player.
        const Shot level = playOn(data.path(), shape, "ATE1", 80, "[" + go + "]");
        ASSERT_EQ(level.run.tree.at("scene"), "NextScene") << level.run.err;
        EXPECT_FALSE(level.shown("Canvas/GoalPanel"));
        const std::string crates =
            pressEach({"Crates/Crate0", "Crates/Crate1", "Crates/Crate2"}, 100);
        const Shot won = playOn(data.path(), shape, "ATE1", 200, "[" + go + crates + "]");
        EXPECT_EQ(won.run.err, "");
        EXPECT_TRUE(won.shown("Canvas/GoalPanel"));
        EXPECT_EQ(coinsOf(won), 80);
        TempDir fresh; // the same play from the start, on to the way back
        const Shot back = playOn(fresh.path(), shape, "ATE1", 350,
                                 "[" + go + crates + ", " +
                                     tapOn(won, "Canvas/GoalPanel/CoinsButton", 200) + "]");
        EXPECT_EQ(back.run.tree.at("scene"), "ATE1");
        EXPECT_EQ(back.text("Canvas/CoinsText"), "80");
    }
}

TEST(PlayerSide, TheHubsBalanceCountsUpAndCoinsFlyToIt) {
    TempDir data;
    const Shot hub = playOn(data.path(), "1080x1920", "ATE1", 2);
    const std::string tap = "[" + tapOn(hub, "Canvas/LockCoinButton", 5) + "]";
    // Two frames after the tap the balance is on its way; the wallet's own label is exact.
    const Shot counting = playOn(data.path(), "1080x1920", "ATE1", 8, tap);
    const int shown = std::stoi(counting.text("Canvas/Balance"));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 100);
    EXPECT_EQ(counting.text("Canvas/CoinsText"), "100");
    EXPECT_TRUE(counting.shown("Canvas/FlyingCoins/Coin0"));
    TempDir fresh;
    const Shot settled = playOn(fresh.path(), "1080x1920", "ATE1", 100, tap);
    EXPECT_EQ(settled.text("Canvas/Balance"), "100");
    EXPECT_FALSE(settled.shown("Canvas/FlyingCoins/Coin5"));
}

// The arcade with stakes: hearts that go with misses, taps on buttons that leave the pipe where
// it is, the wrap onto the lanes, the coins of a round in the hub's balance, the points in the
// shop.

// The state `name` of the script `cls` on the object at `path`.
json arcadeState(const Shot& shot, const std::string& path, const std::string& cls,
                 const std::string& name) {
    const json object = shot.at(path);
    for (const json& d : object.at("details"))
        if (d.at("class") == cls) return d.at("state").at(name);
    return nullptr;
}

Shot playArcadeOn(const std::filesystem::path& data, const std::string& shape, int frames,
                  const std::string& input = "[]") {
    return {play(data, input,
                 {"--content", kContent, "--scene", "Arcade", "--seed", "1", "--frames",
                  std::to_string(frames), "--screen", shape})};
}

TEST(PlayerSide, AnArcadeRoundIsLostByMissesAsTheHeartsGo) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        // The pipe stays in the middle, between the spawn points: every animal gets past it.
        const Shot start = playArcadeOn(data.path(), shape, 60);
        EXPECT_EQ(arcadeState(start, "Lives", "ArcadeLives", "livesLeft"), 3);
        for (const char* heart : {"Heart0", "Heart1", "Heart2"})
            EXPECT_TRUE(start.shown(std::string("Canvas/InGame/Hearts/") + heart));

        const Shot one = playArcadeOn(data.path(), shape, 300);
        EXPECT_EQ(arcadeState(one, "Lives", "ArcadeLives", "livesLeft"), 2);
        EXPECT_TRUE(one.at("Canvas/InGame/Hearts/Heart1").at("active"));
        EXPECT_FALSE(one.at("Canvas/InGame/Hearts/Heart2").at("active"));
        EXPECT_FALSE(one.shown("Canvas/GameOver"));

        // Long before the bomb first reaches the middle (22 s).
        const Shot over = playArcadeOn(data.path(), shape, 900);
        EXPECT_EQ(arcadeState(over, "Lives", "ArcadeLives", "livesLeft"), 0);
        EXPECT_FALSE(over.at("Canvas/InGame/Hearts/Heart0").at("active"));
        EXPECT_TRUE(over.shown("Canvas/GameOver"));
        EXPECT_EQ(over.text("Canvas/GameOver/Reason"), "漏接了三只小动物 Three animals got away");
        EXPECT_TRUE(over.at("Pipe").at("sounds").empty()); // no bomb
    }
}

TEST(PlayerSide, ATapOnTheShopOrThePauseButtonDoesNotMoveThePipe) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot layout = playArcadeOn(data.path(), shape, 1);
        for (const char* button : {"Canvas/InGame/PauseButton", "Canvas/InGame/ShopButton"}) {
            SCOPED_TRACE(button);
            // Left, then right of the middle: the shop's button is on the left, pause's on the
            // right, and a tap beside either would slide the pipe.
            const Shot tapped =
                playArcadeOn(data.path(), shape, 40, "[" + tapOn(layout, button, 10) + "]");
            EXPECT_EQ(tapped.at("Pipe").at("position"), (json{0.0, -6.5, 0.0}));
        }
        const Shot paused = playArcadeOn(
            data.path(), shape, 40, "[" + tapOn(layout, "Canvas/InGame/PauseButton", 10) + "]");
        EXPECT_TRUE(paused.shown("Canvas/Blackout"));
    }
}

TEST(PlayerSide, ThePipeStaysOnALaneWhenItWrapsAtEitherEdge) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        const double width = std::stod(shape);
        for (const double side : {1.0, -1.0}) {
            TempDir data;
            const double x = side > 0 ? width * 0.8 : width * 0.2;
            std::string taps = "[";
            for (int i = 0; i < 5; ++i) // 1.5, 3, 4.5, 6 (round to -4.5), -3
                taps += std::string(i ? ", " : "") + R"({"frame": )" + std::to_string(10 + 20 * i) +
                        R"(, "tap": [)" + std::to_string(x) + ", 1500]}";
            const Shot run = playArcadeOn(data.path(), shape, 150, taps + "]");
            EXPECT_EQ(run.at("Pipe").at("position"), (json{-3.0 * side, -6.5, 0.0}));
        }
    }
}

TEST(PlayerSide, TheCoinsOfArcadeRoundsReachTheHubsBalanceAndThePointsTheShop) {
    TempDir data;
    const std::string store = (data.path() / "start.json").string();
    { std::ofstream(store) << R"({"PlayerCoins": 500})"; }
    // A round with the pipe under the green spawn point, lost by misses; back to the hub, where
    // 100 coins are added; the arcade again from the hub's button (its CoinManager, kept alive
    // with the manager, still holds the balance of the first round), a second round under the
    // blue spawn point, and back.
    // The visits to the hub are shorter than its timer's first credit.
    const std::string input = R"([
        {"frame": 5, "tap": [800, 1500]},
        {"frame": 1000, "click": "Canvas/GameOver/HubButton"},
        {"frame": 1080, "call": {"object": "CoinsManager", "script": "CoinsManager", "op": "AddCoins", "arg": 100}},
        {"frame": 1090, "click": "Canvas/ArcadeButton"},
        {"frame": 1350, "tap": [280, 1500]},
        {"frame": 2600, "click": "Canvas/GameOver/HubButton"}
    ])";
    const Shot run{play(data.path(), input,
                        {"--content", kContent, "--scene", "Arcade", "--seed", "1", "--frames",
                         "2700", "--screen", "1080x1920", "--store", store})};
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ASSERT_EQ(run.run.tree.at("scene"), "ATE1");
    const int points = run.run.prefs.at("ArcadePoints");
    EXPECT_GE(points, 2); // a catch in each round at least
    // Two coins a catch, one more a point at each round's end.
    EXPECT_EQ(run.run.prefs.at("PlayerCoins"), 600 + 3 * points);
    EXPECT_EQ(arcadeState(run, "CoinsManager", "CoinsManager", "playerCoins"),
              run.run.prefs.at("PlayerCoins"));

    // The next launch: the shop says how many points there are and what each look needs.
    const std::string shop = R"([{"frame": 5, "click": "Canvas/InGame/ShopButton"},
        {"frame": 20, "click": "Canvas/ShopPanel/FootballButton"}])";
    const Shot open = playOn(data.path(), "1080x1920", "Arcade", 40, shop);
    EXPECT_EQ(open.text("Canvas/ShopPanel/Points"), "积分 Points " + std::to_string(points));
    EXPECT_EQ(open.text("Canvas/ShopPanel/FootballButton/Label"), "足球 Football · 100 分 pts");
    EXPECT_EQ(open.text("Canvas/ShopPanel/NeedPointsMessage"),
              "还差 " + std::to_string(100 - points) + " 分 " + std::to_string(100 - points) +
                  " more points needed");
}

TEST(PlayerSide, ALookBoughtWithPointsIsOwnedAndComesBackAtTheNextLaunch) {
    TempDir data;
    const std::string store = (data.path() / "start.json").string();
    { std::ofstream(store) << R"({"ArcadePoints": 150})"; }
    const std::string buy = R"([{"frame": 5, "click": "Canvas/InGame/ShopButton"},
        {"frame": 20, "click": "Canvas/ShopPanel/FootballButton"},
        {"frame": 30, "click": "Canvas/ShopPanel/StarballButton"}])";
    const Shot bought{
        play(data.path(), buy,
             {"--content", kContent, "--scene", "Arcade", "--frames", "40", "--store", store})};
    ASSERT_EQ(bought.run.status, 0) << bought.run.err;
    EXPECT_EQ(bought.run.prefs.at("ArcadePoints"), 50);
    EXPECT_EQ(bought.text("Canvas/ShopPanel/Points"), "积分 Points 50");
    EXPECT_EQ(bought.text("Canvas/ShopPanel/FootballButton/Label"),
              "足球 Football · 使用中 In use");
    EXPECT_EQ(bought.text("Canvas/ShopPanel/AnimalButton/Label"), "动物 Animals · 免费 Free");
    EXPECT_EQ(bought.text("Canvas/ShopPanel/StarballButton/Label"),
              "星星球 Star ball · 200 分 pts");
    EXPECT_TRUE(bought.shown("Canvas/ShopPanel/NeedPointsMessage")); // the star ball: 150 short

    // The next launch: the football is on the animals; the animals' own look costs nothing and
    // the football, owned, is put on again at no cost.
    const Shot next = playOn(data.path(), "1080x1920", "Arcade", 40, R"([
        {"frame": 5, "click": "Canvas/InGame/ShopButton"},
        {"frame": 10, "click": "Canvas/ShopPanel/AnimalButton"},
        {"frame": 20, "click": "Canvas/InGame/ShopButton"},
        {"frame": 25, "click": "Canvas/ShopPanel/FootballButton"}])");
    EXPECT_EQ(next.run.prefs.at("ArcadePoints"), 50);
    EXPECT_EQ(next.run.prefs.at("ArcadeLook"), 1);
    EXPECT_EQ(next.text("Canvas/ShopPanel/FootballButton/Label"), "足球 Football · 使用中 In use");
}

// The desktop's keys: the arrows slide the pipe, one slide a press; Space is the contact
// sandbox's jump button.
TEST(PlayerSide, TheArrowKeysSlideThePipeAndSpaceJumpsInTheContactSandbox) {
    TempDir data;
    const Shot slid = playArcadeOn(data.path(), "1080x1920", 80, R"([
        {"frame": 10, "key": "Right"}, {"frame": 30, "key": "Right"}, {"frame": 50, "key": "Left"}])");
    EXPECT_EQ(slid.at("Pipe").at("position"), (json{1.5, -6.5, 0.0}));

    const RunResult jumped =
        play(data.path(), R"([{"frame": 10, "key": "Space"}])",
             {"--content", kContent, "--scene", "ContactSandbox", "--frames", "12", "--trace"});
    ASSERT_EQ(jumped.status, 0) << jumped.err;
    EXPECT_NE(jumped.out.find("10 trace PlayerController3D_SimpleJump.click listener \"Player\""),
              std::string::npos);
}

// Home and Back work over the pause and the game-over screens; from the pause the game runs
// on again, or the loading screen would wait for ever.
TEST(PlayerSide, HomeAndBackLeaveThePauseAndTheGameOverScreens) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot layout = playArcadeOn(data.path(), shape, 1);
        const std::string pause = tapOn(layout, "Canvas/InGame/PauseButton", 10);
        const Shot home =
            playArcadeOn(data.path(), shape, 300,
                         "[" + pause + ", " + tapOn(layout, "Canvas/HomeButton", 30) + "]");
        EXPECT_EQ(home.run.tree.at("scene"), "StartMenu");
        // Lost by misses by frame 900, then back to the hub from the corner.
        const Shot back = playArcadeOn(data.path(), shape, 1200,
                                       "[" + tapOn(layout, "Canvas/BackButton", 950) + "]");
        EXPECT_EQ(back.run.tree.at("scene"), "ATE1");
    }
}

// One economy across the scenes: coins earned in the arcade buy, in the hub, what the hub then
// shows after a relaunch. The starting balance of 98 cannot buy the drink (100) until the round's
// catch has paid its three coins.
TEST(PlayerSide, CoinsEarnedInTheArcadeBuyWhatTheHubThenShowsAfterARelaunch) {
    TempDir data;
    const std::string store = (data.path() / "start.json").string();
    { std::ofstream(store) << R"({"PlayerCoins": 98})"; }
    // A round under the green spawn point, lost by misses, then back to the hub by the game-over
    // screen's button; once the hub is built, a tap on the drink.
    const Shot hub = playOn(data.path(), "1080x1920", "ATE1", 1);
    const std::string input = R"([{"frame": 5, "tap": [800, 1500]},
        {"frame": 1000, "click": "Canvas/GameOver/HubButton"}, )" +
                              tapOn(hub, "Canvas/Pay100Button", 1100) + "]";
    const Shot run{play(data.path(), input,
                        {"--content", kContent, "--scene", "Arcade", "--seed", "1", "--frames",
                         "1130", "--screen", "1080x1920", "--store", store})};
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ASSERT_EQ(run.run.tree.at("scene"), "ATE1");
    const int points = run.run.prefs.at("ArcadePoints");
    ASSERT_GE(points, 1); // a catch: three coins
    EXPECT_EQ(run.run.prefs.value("OwnedDrink", 0), 1);
    EXPECT_EQ(run.run.prefs.at("PlayerCoins"), 98 + 3 * points - 100);

    const Shot again = playOn(data.path(), "1080x1920", "ATE1", 2);
    EXPECT_TRUE(again.shown("Canvas/DrinkSlot/Drink"));
    EXPECT_EQ(again.text("Canvas/Pay100Button/Label"), "饮料 Drink ✓ 已有 Owned");
}

// Panels are modal: while one is open, a dimmed backdrop under it takes every tap that misses
// it, so a tap on a button behind it does nothing and the panel stays open. And from every
// scene's settings the music can be switched off, the switch's icon showing it.
struct BehindPanel {
    const char* scene;
    const char* open;    // the button that opens the panel
    const char* panel;   // the panel, open after it
    const char* dim;     // its backdrop
    const char* behind;  // a button behind the panel, outside its card
    const char* unmoved; // what that button shows when it is tapped
};

TEST(PlayerSide, ATapBehindAnOpenPanelDoesNothing) {
    const BehindPanel cases[] = {
        {"ATE1", "Canvas/SettingsButton", "Canvas/SettingsPanel", "Canvas/SettingsPanelBackdrop",
         "Canvas/LockCoinButton", "Canvas/LockCoinButton/LockPanel"},
        {"Arcade", "Canvas/InGame/ShopButton", "Canvas/ShopPanel", "Canvas/ShopPanelBackdrop",
         "Canvas/InGame/PauseButton", "Canvas/Blackout"},
        // The settings of our own are their backdrop, the card inside it.
        {"TapSandbox", "Canvas/SettingsButton", "Canvas/Settings/Card", "Canvas/Settings",
         "Canvas/HintButton", "Canvas/HintBacking"},
    };
    for (const char* shape : kShapes) {
        for (const BehindPanel& c : cases) {
            SCOPED_TRACE(std::string(shape) + " " + c.scene);
            TempDir data;
            const Shot layout = playOn(data.path(), shape, c.scene, 2);
            // The button behind works while no panel is open.
            TempDir free;
            const Shot unblocked =
                playOn(free.path(), shape, c.scene, 12, "[" + tapOn(layout, c.behind, 5) + "]");
            EXPECT_TRUE(unblocked.shown(c.unmoved));
            const Shot blocked =
                playOn(data.path(), shape, c.scene, 30,
                       "[" + tapOn(layout, c.open, 5) + ", " + tapOn(layout, c.behind, 20) + "]");
            EXPECT_TRUE(blocked.shown(c.panel));
            EXPECT_TRUE(blocked.shown(c.dim));
            EXPECT_FALSE(blocked.shown(c.unmoved));
            EXPECT_EQ(blocked.run.prefs.value("PlayerCoins", 0), 0);
        }
    }
}

TEST(PlayerSide, EveryScenesSettingsSwitchTheMusicOff) {
    struct Way {
        const char* scene;
        std::vector<const char*> taps; // to the settings
    };
    const Way ways[] = {
        {"TapSandbox", {"Canvas/SettingsButton"}},
        {"ContactSandbox", {"Canvas/SettingsButton"}},
        {"ProximitySandbox", {"Canvas/SettingsButton"}},
        {"NextScene", {"Canvas/SettingsButton"}},
        {"SignIn", {"Canvas/SettingsButton"}},
        {"Arcade", {"Canvas/InGame/PauseButton", "Canvas/Blackout/SettingsButton"}},
    };
    const std::string music = "Canvas/Settings/Card/MusicButton";
    for (const Way& w : ways) {
        SCOPED_TRACE(w.scene);
        TempDir data;
        const Shot layout = playOn(data.path(), "1080x2340", w.scene, 2);
        std::string input = "[";
        int frame = 5;
        for (const char* path : w.taps)
            input += tapOn(layout, path, frame += 5) + ", ";
        input += tapOn(layout, music, frame += 5) + "]";
        const Shot off = playOn(data.path(), "1080x2340", w.scene, frame + 5, input);
        EXPECT_EQ(off.run.prefs.value("MusicOn", 1), 0);
        EXPECT_EQ(off.text(music + "/Label"), "音乐 Music: 关 Off");
        EXPECT_TRUE(off.shown(music + "/OffIcon"));
        EXPECT_FALSE(off.shown(music + "/OnIcon"));
    }
}

// A refused payment shakes its panel from side to side, and then the panel rests where it is
// laid out.
TEST(PlayerSide, ARefusedPaymentShakesItsPanel) {
    const std::string refused = R"([{"frame": 5, "click": "Canvas/Pay10000Button"}])";
    TempDir data;
    const json rest = playOn(data.path(), "1080x1920", "ATE1", 2).at("Canvas/PoorPanel").at("rect");
    const auto xAt = [&](int frames) {
        TempDir fresh;
        return playOn(fresh.path(), "1080x1920", "ATE1", frames, refused)
            .at("Canvas/PoorPanel")
            .at("rect")[0]
            .get<double>();
    };
    double widest = 0;
    for (int frames = 6; frames <= 12; ++frames)
        widest = std::max(widest, std::abs(xAt(frames) - rest[0].get<double>()));
    EXPECT_GT(widest, 10);
    EXPECT_EQ(xAt(60), rest[0].get<double>());
}

// The timer's "+10" flash shows beside the balance, clear of the timer's caption, on every shape.
TEST(PlayerSide, TheTimersFlashLeavesItsCaptionInSight) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        TempDir data;
        const Shot credited = playOn(data.path(), shape, "ATE1", 320);
        ASSERT_TRUE(credited.shown("Canvas/TimerPanel/FlashPanel"));
        const json flash = credited.at("Canvas/TimerPanel/FlashPanel").at("rect");
        const json caption = credited.at("Canvas/TimerPanel/Caption").at("rect");
        const auto apart = [](const json& a, const json& b, int axis) {
            return a[axis].get<double>() + a[axis + 2].get<double>() <= b[axis].get<double>() ||
                   b[axis].get<double>() + b[axis + 2].get<double>() <= a[axis].get<double>();
        };
        EXPECT_TRUE(apart(flash, caption, 0) || apart(flash, caption, 1));
    }
}

} // namespace
} // namespace tapfall::testing

// The coin economy of the game's own "ATE1" scene, played through the headless runner:
// earning by timer, button, spawner and pickup, buying the badges and the rock's removal, a
// plain payment, and a relaunch on the same data directory.

#include "tests/runner_play.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tapfall::testing {
namespace {

using nlohmann::json;

const std::string kContent = TAPFALL_TEST_DATA_DIR "/../../content";

RunResult playAte1(const std::filesystem::path& data, const std::string& input, int frames) {
    return play(data, input,
                {"--content", kContent, "--scene", "ATE1", "--frames", std::to_string(frames)});
}

// With no coins, the plain payment fails (its own panel, the wallet's line) and so does the
// badge (the wallet's panel, no line). Then: +1000 from the designer's tools; the locking button
// (+100) clicked, and clicked again while locked; the badges bought (300); the rock's removal
// bought (200) and clicked again while it waits; the plain payment (100); the spawner (+100).
// The ball of the 2D corner falls into its pickup (+10) about 4 s in, the timer pays 10 at 5 s.
const std::string kPlay = R"([
    {"frame": 10, "click": "Canvas/Pay100Button"},
    {"frame": 20, "click": "Canvas/BuyBadgeButton"},
    {"frame": 30, "call": {"object": "CoinsManager", "script": "CoinsManager", "op": "OnButtonClick1000"}},
    {"frame": 60, "click": "Canvas/LockCoinButton"},
    {"frame": 90, "click": "Canvas/LockCoinButton"},
    {"frame": 120, "click": "Canvas/BuyBadgeButton"},
    {"frame": 150, "click": "Canvas/RemoveRockButton"},
    {"frame": 160, "click": "Canvas/RemoveRockButton"},
    {"frame": 200, "click": "Canvas/Pay100Button"},
    {"frame": 250, "click": "Canvas/SpawnButton"}
])";

TEST(ScenarioCoins, EarningAndBuyingInAte1AreStoredAndTheBuysComeBackAtTheNextLaunch) {
    {
        // Frame 99: the button is locked (from frame 60 to 180); nothing is bought yet.
        TempDir data;
        const RunResult run = playAte1(data.path(), kPlay, 100);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "10 info 金币不足，无法扣除！\n");
        EXPECT_EQ(run.prefs, (json{{"PlayerCoins", 1100}}));
        EXPECT_EQ(objectAt(run.tree, "Canvas/CoinsText").at("text"), "1100");
        EXPECT_EQ(objectAt(run.tree, "Canvas/LockCoinButton/LockPanel").at("active"), true);
        EXPECT_EQ(objectAt(run.tree, "Canvas/LockCoinButton").at("interactable"), false);
        EXPECT_EQ(objectAt(run.tree, "Canvas/PayPoorPanel").at("active"), true);
        EXPECT_EQ(objectAt(run.tree, "Canvas/PoorPanel").at("active"), true);
        EXPECT_EQ(objectAt(run.tree, "Canvas/VipBadge").at("active"), false);
    }

    // Frame 329: the rock went in frame 270, the timer paid in frame 300 and shows its panel.
    TempDir data;
    const RunResult run = playAte1(data.path(), kPlay, 330);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "10 info 金币不足，无法扣除！\n");
    const json stored = {{"ObjectDestroyed_Rock", 1},
                         {"OwnedDrink", 1},
                         {"PlayerCoins", 620},
                         {"PurchaseUIState", 1}};
    EXPECT_EQ(run.prefs, stored);
    EXPECT_EQ(objectAt(run.tree, "Canvas/CoinsText").at("text"), "620");
    EXPECT_EQ(objectAt(run.tree, "Canvas/LockCoinButton/LockPanel").at("active"), false);
    EXPECT_EQ(objectAt(run.tree, "Canvas/LockCoinButton").at("interactable"), true);
    EXPECT_TRUE(objectAt(run.tree, "Canvas/Rock").is_null());
    EXPECT_EQ(objectAt(run.tree, "Canvas/TimerPanel/FlashPanel").at("active"), true);
    EXPECT_EQ(objectAt(run.tree, "Canvas/TimerPanel/IntervalText").at("text"),
              "Next increment in: 5.0 seconds");
    for (const char* shown : {"Canvas/VipBadge", "Canvas/BoughtBadge", "Canvas/PayDonePanel"})
        EXPECT_EQ(objectAt(run.tree, shown).at("active"), true) << shown;
    const json crate = objectAt(run.tree, "Crate");
    ASSERT_TRUE(crate.is_object());
    EXPECT_EQ(crate.at("position"), objectAt(run.tree, "SpawnPoint").at("position"));
    EXPECT_EQ(crate.at("tag"), "Block");

    // A relaunch: the badges are shown and the rock removed as the scene starts, without a
    // charge; buying the removal again does nothing.
    const RunResult again =
        playAte1(data.path(), R"([{"frame": 10, "click": "Canvas/RemoveRockButton"}])", 200);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.prefs, stored);
    EXPECT_EQ(objectAt(again.tree, "Canvas/CoinsText").at("text"), "620");
    EXPECT_EQ(objectAt(again.tree, "Canvas/VipBadge").at("active"), true);
    EXPECT_EQ(objectAt(again.tree, "Canvas/BoughtBadge").at("active"), true);
    EXPECT_TRUE(objectAt(again.tree, "Canvas/Rock").is_null());
    EXPECT_EQ(objectAt(again.tree, "Canvas/PayDonePanel").at("active"), false);
}

} // namespace
} // namespace tapfall::testing

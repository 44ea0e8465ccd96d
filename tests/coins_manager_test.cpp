/*
 * Runs a CoinsManager inside a real Game on small test scenes and compares four views of the same
 * coins: the label's text, the balance in memory, the stored value and the log. The fixture's
 * open() builds the game, frames() steps it at a fixed rate, and scripts start only in the first
 * step, so a test that wants a starting balance writes it to the store between the two. Log
 * entries pile up in the fixture until takeLog() hands them over, which lets each check see just
 * the messages since the previous one.
 */
#include "app/dumps.h"
#include "coins/CoinsManager.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "tests/temp_dir.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;

// Holds the level as well as the message, because takeLog() puts the level's name in front; the
// comparison is exact, so the text must match the wallet's message byte for byte.
const std::string kMissingLabel = "error Coins Text 未在检视面板中赋值！";
// Sixty steps make one second of game time, and frame n runs at n/60 s.
constexpr double kFrame = 1.0 / 60.0;

using tapfall::testing::TempDir;

// The scenes of tests/data/coins: "Wallet" (a wallet with its label and three panels, and
// objects tagged "Block" in every state), "TwoWallets" and "NoWallet".
class CoinsManagerTest : public ::testing::Test {
protected:
    // Loads the scene without running a frame, so its scripts have not started on return. The log
    // is not emptied here. A failed ASSERT leaves only this helper, not the test that called it.
    void open(const std::string& scene, const fs::path& data = {}) {
        GameOptions options;
        options.contentDirectory = fs::path(TAPFALL_TEST_DATA_DIR) / "coins";
        options.dataDirectory = data;
        options.logSink = [this](const LogEntry& e) { log_.push_back(e); };
        game_ = std::make_unique<Game>(std::move(options));
        ASSERT_TRUE(game_->start(scene));
    }
    // Runs frames of 1/60 s; the first one is frame 0, where the scene's scripts start.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game_->step(kFrame);
    }

    Game& game() { return *game_; }
    PreferencesStore& store() { return game_->store(); }
    // The fallback of -1 tells a missing key from a stored balance of 0.
    int stored() { return store().getInt(CoinsManager::kCoinsKey, -1); }
    SceneObject* at(const std::string& path) { return game_->findByPath(path); }
    // Looks at the object's own active flag. A path that leads nowhere also gives false, so a
    // false result alone does not prove that the object exists and is hidden.
    bool shown(const std::string& path) {
        SceneObject* o = at(path);
        return o && o->activeSelf();
    }
    // Dereferences without a check: the path must exist and its object must carry the component.
    CoinsManager& wallet(const std::string& path = "Wallet") {
        return *at(path)->getComponent<CoinsManager>();
    }
    std::string label(const std::string& path = "Coins") {
        return at(path)->getComponent<TextLabel>()->text;
    }
    // The log since the last call, as "LEVEL MESSAGE" lines.
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        for (const auto& e : log_)
            out.push_back(std::string(levelName(e.level)) + " " + e.message);
        // Emptying the list is what makes the next call return only newer messages.
        log_.clear();
        return out;
    }
    // The "Wallet" scene with a stored balance, its wallet started.
    void walletWith(int coins) {
        open("Wallet");
        // Must come before the first frame, because the wallet picks up the stored balance when it
        // starts.
        store().setInt(CoinsManager::kCoinsKey, coins);
        frames(1);
        ASSERT_EQ(label(), std::to_string(coins));
        takeLog();
    }

private:
    std::unique_ptr<Game> game_;
    std::vector<LogEntry> log_;
};

TEST_F(CoinsManagerTest, EmptyStoreShowsZeroAndWritesNothing) {
    open("Wallet");
    frames(1);
    EXPECT_EQ(label(), "0");
    EXPECT_EQ(wallet().balance(), 0);
    EXPECT_FALSE(store().hasKey(CoinsManager::kCoinsKey));
    EXPECT_TRUE(takeLog().empty());
}

// The pair 600 and 601 pins the boundary: a payment equal to the balance succeeds and leaves 0,
// one coin more is refused.
TEST_F(CoinsManagerTest, DeductCoinsAtTheBalanceAndOneOver) {
    struct Case {
        int amount;
        bool paid;
        std::string shown;
        int stored;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {600, true, "0", 0, {}},
        {601, false, "600", 12345, {"info 金币不足，无法扣除！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        walletWith(600);
        // Another writer of the key (the arcade's coin class) has stored something else since
        // the wallet started: only a payment that is made may overwrite it.
        store().setInt(CoinsManager::kCoinsKey, 12345);
        EXPECT_EQ(wallet().DeductCoins(c.amount), c.paid);
        EXPECT_EQ(label(), c.shown);
        // The paid case stores 600 - 600 = 0, counted from the wallet's own balance and not from
        // the 12345 in the store; the refused case leaves 12345 alone.
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(takeLog(), c.log);
    }
}

TEST_F(CoinsManagerTest, F500WithEnoughCoinsPaysShowsThePanelAndClosesTheTipOneSecondLater) {
    walletWith(600);
    wallet().F500(); // in frame 0, at game time 0
    EXPECT_EQ(label(), "100");
    EXPECT_EQ(stored(), 100);
    EXPECT_TRUE(shown("Paid"));
    EXPECT_FALSE(shown("Poor"));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"info 成功扣除 500 金币！"});

    // Frame 59 runs at 59/60 s, just short of the second, so the tip must still be open; frame 60
    // is the first that may close it.
    frames(59); // frames 1..59
    EXPECT_TRUE(shown("Tip"));
    frames(1); // frame 60: one second
    EXPECT_FALSE(shown("Tip"));
    EXPECT_TRUE(shown("Paid"));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(CoinsManagerTest, F10000WithTooFewCoinsShowsThePoorPanelAndChangesNothing) {
    walletWith(600);
    wallet().F10000();
    // Two messages for one click: the first is the one a refused DeductCoins logs by itself, the
    // second is added by the button operation and names the price.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"info 金币不足，无法扣除！",
                                                   "info 金币不足，无法扣除 10000 金币！"}));
    EXPECT_TRUE(shown("Poor"));
    EXPECT_FALSE(shown("Paid"));
    EXPECT_EQ(label(), "600");
    EXPECT_EQ(stored(), 600);
    EXPECT_EQ(wallet().balance(), 600);
    // Two seconds, twice the delay after which a successful payment closes the tip.
    frames(120); // no closing routine was started
    EXPECT_TRUE(shown("Tip"));
}

// Both wallets start at 600. The calls go to the second, yet the first moves, 600 + 1000 = 1600
// and then 1600 - 500 = 1100, while the second keeps its balance and label.
TEST_F(CoinsManagerTest, ButtonOperationsActOnTheRememberedWalletNotTheOneCalled) {
    open("TwoWallets");
    store().setInt(CoinsManager::kCoinsKey, 600);
    frames(1);
    CoinsManager& first = wallet("First");
    CoinsManager& second = wallet("Second");
    ASSERT_EQ(&CoinsManager::Instance(game()), &first);

    second.OnButtonClick1000();
    EXPECT_EQ(label("FirstCoins"), "1600");
    EXPECT_EQ(label("SecondCoins"), "600");
    second.F500();
    EXPECT_EQ(first.balance(), 1100);
    EXPECT_EQ(second.balance(), 600);
    EXPECT_EQ(label("SecondCoins"), "600");
    EXPECT_EQ(stored(), 1100);
}

TEST_F(CoinsManagerTest, ClearAllStatesThenSaveCoinsLeavesOnlyTheBalance) {
    open("Wallet");
    store().setInt(CoinsManager::kCoinsKey, 600);
    // Keys that are not the wallet's own, to show that clearing empties the whole store and not
    // just the balance.
    store().setInt("ClickCount_0", 3);
    store().setString("LastSignInDate", "638412345678901234");
    frames(1);
    takeLog();

    wallet().ClearAllStates();
    EXPECT_TRUE(store().entries().empty());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"info 所有状态已清空！"});
    EXPECT_EQ(label(), "600");
    EXPECT_EQ(wallet().balance(), 600);

    // The balance in memory outlived the clearing, so saving writes 600 back, and nothing else
    // returns with it.
    wallet().SaveCoins();
    EXPECT_EQ(preferencesJson(store()), (nlohmann::json{{"PlayerCoins", 600}}));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(CoinsManagerTest, InstanceCreatesAWalletWhereThereIsNoneAndFindsTheNextScenesWallet) {
    open("NoWallet");
    store().setInt(CoinsManager::kCoinsKey, 700);
    frames(1);
    // GetInstance only looks: it yields an unset reference here, whereas Instance below creates an
    // object for the wallet.
    EXPECT_FALSE(CoinsManager::GetInstance(game()).isSet());

    CoinsManager& made = CoinsManager::Instance(game());
    SceneObject* object = at("CoinsManager");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getComponent<CoinsManager>(), &made);
    EXPECT_EQ(CoinsManager::GetInstance(game()).get(), &made);
    EXPECT_EQ(&CoinsManager::Instance(game()), &made);
    // Not started yet, and still the stored balance is what a change builds on.
    made.AddCoins(5);
    // 700 + 5: building on an unread balance of 0 would have stored 5 and lost the player's coins.
    EXPECT_EQ(stored(), 705);
    EXPECT_EQ(takeLog(), std::vector<std::string>{kMissingLabel});

    frames(1); // its start, in frame 1
    ASSERT_EQ(takeLog(), std::vector<std::string>{kMissingLabel});

    game().scenes().loadScene("Wallet");
    // The load is carried out during this step; the new scene's wallet exists afterwards but needs
    // one more frame to start.
    frames(1);
    ASSERT_EQ(game().scenes().activeSceneName(), "Wallet");
    EXPECT_EQ(at("CoinsManager"), nullptr);
    const Ref<CoinsManager> old = CoinsManager::GetInstance(game());
    // A reference whose target is destroyed still counts as set but tests false, which differs
    // from one that was never set. Instance must notice this and look for the new scene's wallet.
    EXPECT_TRUE(old.isSet());
    EXPECT_FALSE(old);
    EXPECT_EQ(&CoinsManager::Instance(game()), &wallet());
    frames(1); // the new wallet's start
    EXPECT_EQ(label(), "705");
}

TEST_F(CoinsManagerTest, OnGameCompletedDestroysOnlyActiveObjectsOfTheTag) {
    walletWith(0);
    wallet().OnGameCompleted();
    frames(1);
    EXPECT_EQ(at("Block"), nullptr);
    EXPECT_EQ(at("Holder/Block"), nullptr);
    EXPECT_NE(at("Holder"), nullptr);
    EXPECT_NE(at("HiddenBlock"), nullptr);
    EXPECT_NE(at("HiddenHolder/Block"), nullptr);
    EXPECT_NE(at("Crate"), nullptr);

    // Counting the roots catches a second call that removes something not looked up by name here.
    const std::size_t left = game().roots().size();
    wallet().OnGameCompleted(); // no active "Block" is left
    frames(1);
    EXPECT_EQ(game().roots().size(), left);
    EXPECT_NE(at("HiddenHolder/Block"), nullptr);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(CoinsManagerTest, EachPaymentClosesTheTipAfterItsOwnSecond) {
    walletWith(1200);
    wallet().F500(); // game time 0
    frames(30);
    wallet().F500(); // game time 0.5
    EXPECT_EQ(label(), "200");
    frames(30); // frame 60
    EXPECT_FALSE(shown("Tip"));
    // The first payment's closing has just hidden the tip at frame 60. Showing it again makes the
    // second closing visible, due at 0.5 s + 1 s, which is frame 90.
    at("Tip")->setActive(true);
    frames(29); // frame 89
    EXPECT_TRUE(shown("Tip"));
    frames(1); // frame 90
    EXPECT_FALSE(shown("Tip"));
}

TEST_F(CoinsManagerTest, MissingLabelIsReportedAtStartAndAtEveryChange) {
    open("NoWallet");
    CoinsManager& bare = game().addComponent<CoinsManager>(game().createObject("Bare"));
    store().setInt(CoinsManager::kCoinsKey, 100);
    frames(1);
    EXPECT_EQ(takeLog(), std::vector<std::string>{kMissingLabel});

    struct Change {
        const char* what;
        std::function<void(CoinsManager&)> run;
        int stored;
        std::vector<std::string> log;
    };
    // The changes run in order on one wallet, so each stored value builds on the last: 100 + 50 =
    // 150, - 20 = 130, a refusal and a save leave 130, - 30 = 100, + 1000 = 1100. The refusal and
    // the plain save do not touch the label, so neither reports it missing.
    const Change changes[] = {
        {"AddCoins(50)", [](CoinsManager& w) { w.AddCoins(50); }, 150, {kMissingLabel}},
        {"DeductCoins(20)", [](CoinsManager& w) { w.DeductCoins(20); }, 130, {kMissingLabel}},
        {"DeductCoins(1000)",
         [](CoinsManager& w) { w.DeductCoins(1000); },
         130,
         {"info 金币不足，无法扣除！"}},
        {"SaveCoins", [](CoinsManager& w) { w.SaveCoins(); }, 130, {}},
        {"DeductCoinsOnClick(30)",
         [](CoinsManager& w) { w.DeductCoinsOnClick(30); },
         100,
         {kMissingLabel, "info 成功扣除 30 金币！"}},
        {"OnButtonClick1000",
         [](CoinsManager& w) { w.OnButtonClick1000(); },
         1100,
         {kMissingLabel}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.run(bare);
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(takeLog(), c.log);
    }
}

TEST_F(CoinsManagerTest, EachChangeIsShownBeforeTheStoreIsSaved) {
    // A store whose file cannot be replaced reports every save; the label's report (this
    // wallet has none) must come first.
    TempDir data;
    // A directory at the store file's path makes saving fail.
    fs::create_directories(data.path() / "preferences.json");
    open("NoWallet", data.path());
    CoinsManager& bare = game().addComponent<CoinsManager>(game().createObject("Bare"));
    frames(1);
    takeLog();

    bare.AddCoins(5);
    const std::vector<std::string> log = takeLog();
    // Must be an ASSERT, since the lines below index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], kMissingLabel);
    // rfind with position 0 matches only at the very start, so this checks the level without
    // fixing the whole message.
    EXPECT_EQ(log[1].rfind("error ", 0), 0u);
    EXPECT_NE(log[1].find("preferences store"), std::string::npos) << log[1];
}

} // namespace
} // namespace tapfall

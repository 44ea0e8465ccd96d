// The spending scripts on the "Shop" scene: a wallet with its not-enough-coins panel "Poor";
// BuyAB (buys PanelA and PanelB for 50, default key) and BuyC (PanelC, default key); BuyD
// (PanelD for 120 under the key "DeckBought"); RockDestroyer (removes Rock for 100 and shows
// Removing); Payer, a button that pays 80 and shows Done or its own PayPoor.

#include "app/dumps.h"
#include "coins/ObjectDestroyer.h"
#include "coins/SpendCoinsButton.h"
#include "coins/SpendCoinsButtonController.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/preferences_store.h"
#include "engine/ui.h"
#include "tests/coins_fixture.h"
#include "tests/temp_dir.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace tapfall::testing {
namespace {

using nlohmann::json;

// The default key, shared by BuyAB and BuyC: a purchase through either one counts for both at the
// next start.
const char* const kPurchaseKey = "PurchaseUIState";
const char* const kRockKey = "ObjectDestroyed_Rock";

// The helpers are public because the tests' case tables call them through a SpendingTest&, which
// protected access from a test's own derived class would not allow.
class SpendingTest : public CoinsTest {
public:
    // The shop with a stored balance, its scripts started.
    void shopWith(int coins, const std::filesystem::path& data = {}) {
        open("Shop", data);
        // Has to precede the first frame, in which the scripts read the store. The same holds for
        // remembered purchases.
        store().setInt(CoinsManager::kCoinsKey, coins);
        frames(1);
        takeLog();
    }
    // Invokes the click handler by name on the script, without going through a Button component.
    void buy(const std::string& button) { call(script<SpendCoinsButton>(button), "OnButtonClick"); }
    void removeRock() { call(script<ObjectDestroyer>("RockDestroyer"), "DestroyObjectOnClick"); }
    // The order is fixed as A, B, C, D; the expected lists in the tests rely on it.
    std::vector<bool> panels() {
        return {shown("PanelA"), shown("PanelB"), shown("PanelC"), shown("PanelD")};
    }
};

TEST_F(SpendingTest, APanelPurchaseIsShownAndRememberedAcrossAReloadAndARelaunch) {
    TempDir data;
    shopWith(100, data.path());
    buy("BuyAB");
    EXPECT_EQ(label(), "50");
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, false, false}));
    buy("BuyAB"); // every click with enough coins charges again; the last coins are enough
    EXPECT_EQ(label(), "0");
    // Compares the whole store: two purchases leave a single flag of 1, not a count, and a balance
    // of 0 is stored rather than dropped.
    EXPECT_EQ(preferencesJson(store()), (json{{"PlayerCoins", 0}, {kPurchaseKey, 1}}));
    EXPECT_FALSE(shown("Poor"));

    // From the next start on, BuyC shows its panel too: it keeps the same default key.
    reload();
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, true, false}));
    // Builds a new game on the same data folder, so what it shows can only come from the saved
    // file.
    open("Shop", data.path());
    frames(1);
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(label(), "0");
    EXPECT_EQ(preferencesJson(store()), (json{{"PlayerCoins", 0}, {kPurchaseKey, 1}}));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpendingTest, APurchaseUnderItsOwnKeyIsRememberedAloneOnlyTheWholeNumberOneCounts) {
    shopWith(120);
    buy("BuyD");
    EXPECT_EQ(label(), "0");
    EXPECT_EQ(store().getInt("DeckBought", 0), 1);
    EXPECT_FALSE(store().hasKey(kPurchaseKey));

    // What the stored keys hold when the scene starts: both the panels' key and the rock's.
    struct Case {
        const char* name;
        std::function<void(PreferencesStore&, const std::string&)> put;
        bool counts;
    };
    // The value must be the integer 1. Neither another number nor a string that reads as 1 counts
    // as bought.
    const Case cases[] = {
        {"absent", [](PreferencesStore&, const std::string&) {}, false},
        {"1", [](PreferencesStore& s, const std::string& k) { s.setInt(k, 1); }, true},
        {"0", [](PreferencesStore& s, const std::string& k) { s.setInt(k, 0); }, false},
        {"2", [](PreferencesStore& s, const std::string& k) { s.setInt(k, 2); }, false},
        {"the string \"1\"", [](PreferencesStore& s, const std::string& k) { s.setString(k, "1"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Shop");
        // Written before any frame runs, so that the starting scripts find both keys.
        c.put(store(), kPurchaseKey);
        c.put(store(), kRockKey);
        frames(2);
        // PanelD stays hidden in each case, because it is kept under DeckBought, which is not set
        // here.
        EXPECT_EQ(panels(), (std::vector<bool>{c.counts, c.counts, c.counts, false}));
        EXPECT_EQ(exists("Rock"), !c.counts);
        // Restoring a removal at start is silent: the Removing panel belongs to the moment of
        // purchase.
        EXPECT_FALSE(shown("Removing"));
    }
}

TEST_F(SpendingTest, TooFewCoinsForARememberedPurchaseShowTheWalletsPanelSilently) {
    struct Case {
        const char* name;
        std::function<void(SpendingTest&)> click;
        int coins;
    };
    // Each balance is one coin short of its price, 50 for the panels and 100 for the rock.
    const Case cases[] = {
        {"panels", [](SpendingTest& t) { t.buy("BuyAB"); }, 49},
        {"the rock's removal", [](SpendingTest& t) { t.removeRock(); }, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shopWith(c.coins);
        c.click(*this);
        EXPECT_TRUE(shown("Poor"));
        // Three seconds outlast the two-second wait of a removal, so one started by mistake would
        // have finished before the checks.
        frames(3 * kSecond);
        EXPECT_EQ(label(), std::to_string(c.coins));
        // An exact match also proves that no purchase key was written for the refused click.
        EXPECT_EQ(preferencesJson(store()), (json{{"PlayerCoins", c.coins}}));
        EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(exists("Rock"));
        EXPECT_FALSE(shown("Removing"));
        EXPECT_TRUE(takeLog().empty());
    }
}

TEST_F(SpendingTest, ARemovalIsChargedAtOnceDoneTwoSecondsLaterAndRememberedAcrossLaunches) {
    TempDir data;
    shopWith(250, data.path());
    removeRock(); // at game time 0
    EXPECT_EQ(label(), "150");
    EXPECT_TRUE(shown("Removing"));
    runThrough(60);
    // A second sale would take the balance from 150 to 50; the check of the whole store below
    // still expects 150.
    removeRock(); // while the bought removal waits: not sold again
    // Frame 119 is the last before two seconds are up, and frame 120 is the one in which the rock
    // goes.
    runThrough(119);
    EXPECT_TRUE(exists("Rock"));
    // Storing the flag at payment, not at destruction, is what keeps the purchase if the scene
    // ends during the wait.
    EXPECT_EQ(store().getInt(kRockKey, 0), 1); // remembered with the payment
    runThrough(120);
    EXPECT_FALSE(exists("Rock"));
    EXPECT_EQ(preferencesJson(store()), (json{{"PlayerCoins", 150}, {kRockKey, 1}}));
    removeRock(); // already removed
    EXPECT_EQ(label(), "150");

    for (const bool relaunch : {false, true}) {
        SCOPED_TRACE(relaunch ? "relaunch" : "reload");
        if (relaunch) {
            open("Shop", data.path());
            frames(1);
        } else {
            reload();
        }
        EXPECT_FALSE(exists("Rock"));
        EXPECT_FALSE(shown("Removing"));
        // With the rock gone since the start, a click must neither charge nor begin another wait.
        removeRock();
        frames(3 * kSecond);
        EXPECT_EQ(label(), "150");
        EXPECT_EQ(preferencesJson(store()), (json{{"PlayerCoins", 150}, {kRockKey, 1}}));
    }
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpendingTest, AReloadDuringTheWaitKeepsThePaidRemoval) {
    TempDir data;
    shopWith(250, data.path());
    removeRock();
    // Half a second in, so a second and a half of the wait is still outstanding when the scene is
    // reloaded.
    runThrough(30);
    reload(); // drops the pending destruction with the old scene
    // The script finds the stored flag when it starts and removes the rock then, without charging
    // again: 250 - 100 stays 150.
    frames(1);
    EXPECT_FALSE(exists("Rock"));
    EXPECT_EQ(label(), "150");
    open("Shop", data.path()); // and a relaunch
    frames(1);
    EXPECT_FALSE(exists("Rock"));
}

TEST_F(SpendingTest, ARockThatIsAlreadyGoneIsNotSoldButAPaidRemovalIsRememberedAnyway) {
    shopWith(250);
    removeRock();
    game().destroy(at("Rock")); // gone some other way during the wait
    runThrough(2 * kSecond);
    EXPECT_EQ(store().getInt(kRockKey, 0), 1);

    shopWith(250);
    game().destroy(at("Rock"));
    // Lets the destruction take effect before the click, so that the script meets a target that no
    // longer exists.
    frames(1);
    removeRock();
    frames(3 * kSecond);
    EXPECT_EQ(label(), "250");
    EXPECT_FALSE(store().hasKey(kRockKey));
    EXPECT_FALSE(shown("Removing"));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SpendingTest, APlainPaymentShowsItsOwnPanelsAndRemembersNothing) {
    shopWith(80);
    Button& payer = *at("Payer").getComponent<Button>();
    // Clicks the Button itself, so this also covers the controller's connection to the button on
    // its own object.
    payer.click();
    EXPECT_EQ(label(), "0");
    EXPECT_TRUE(shown("Done"));
    EXPECT_FALSE(shown("PayPoor"));
    EXPECT_TRUE(takeLog().empty());

    payer.click();
    EXPECT_TRUE(shown("PayPoor"));
    EXPECT_FALSE(shown("Poor"));
    // Unlike the remembered purchases, a refused plain payment does log, and it opens the payer's
    // own panel instead of the wallet's.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"info 金币不足，无法扣除！"});
    EXPECT_EQ(preferencesJson(store()), (json{{"PlayerCoins", 0}}));
}

TEST_F(SpendingTest, MissingReferencesAreReportedAndChargeNothing) {
    open("Shop");
    store().setInt(CoinsManager::kCoinsKey, 500);
    auto& noButton =
        game().addComponent<SpendCoinsButtonController>(game().createObject("NoButton"));
    // With the wallet set, the absent Button is the only thing this controller can complain about.
    noButton.coinsManager = wallet();
    auto& noObject = game().addComponent<ObjectDestroyer>(game().createObject("NoObject"));
    frames(1);
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{
                  "error SpendCoinsButtonController.onStart: MissingReferenceError: the Button on "
                  "its own object: there is none",
                  "error ObjectDestroyer.onStart: MissingReferenceError: a SceneObject reference "
                  "that is not set"}));

    // Adds no message of its own: the log checked below holds just the payer's error.
    call(noObject, "DestroyObjectOnClick");
    auto& payer = script<SpendCoinsButtonController>("Payer");
    // Clears a reference that worked at start, so the error arises at the click. It must come
    // before any charge or panel, which the unchanged 500 and the two hidden panels confirm.
    payer.coinsManager = Ref<CoinsManager>();
    call(payer, "SpendCoinsAndShowUI");
    EXPECT_EQ(label(), "500");
    EXPECT_FALSE(shown("Done"));
    EXPECT_FALSE(shown("PayPoor"));
    EXPECT_EQ(takeLog(), std::vector<std::string>{
                             "error SpendCoinsButtonController.SpendCoinsAndShowUI: "
                             "MissingReferenceError: a CoinsManager reference that is not set"});
}

} // namespace
} // namespace tapfall::testing

// The earning sources: the timer, the locking button, the spawner, the 2D pickup and the 3D
// trigger. Sources are built in code on the wallet scenes, except where real bodies fall into
// the pickup's and the trigger's volumes.

#include "coins/AutoCoinIncrement.h"
#include "coins/CoinButtonController.h"
#include "coins/CoinPickup.h"
#include "coins/CoinTrigger.h"
#include "coins/PrefabSpawner.h"
#include "engine/assets.h"
#include "engine/content.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/math.h"
#include "engine/preferences_store.h"
#include "engine/ui.h"
#include "tests/coins_fixture.h"

#include <functional>

namespace tapfall::testing {
namespace {

// A whole log line as takeLog() returns it, the level and then the message, which says that Coins
// Text is not assigned in the inspector panel.
const std::string kMissingLabel = "error Coins Text 未在检视面板中赋值！";

// Builders for the sources and what they refer to. They are public because the tables below hold
// lambdas that call them on a test passed in.
class EarningTest : public CoinsTest {
public:
    // Puts a T on a new root object. The tests set its fields before they run the next frame, so
    // that the script starts with them.
    template <class T>
    T& make(std::string name) {
        return game().addComponent<T>(game().createObject(std::move(name)));
    }
    // For panels that a source is to show: they begin inactive, so shown() turning true can only
    // come from the script.
    SceneObject& hidden(std::string name) {
        SceneObject& o = game().createObject(std::move(name));
        o.setActive(false);
        return o;
    }
    // Another object entering a trigger volume, as the physics worlds report it.
    SceneObject& visitor(const std::string& tag) {
        SceneObject& o = game().createObject("Visitor");
        o.setTag(tag);
        return o;
    }
    // A locking button wired by hand to the wallet it is to pay. Its delay stays at the default,
    // which the tests below see as 2 seconds.
    CoinButtonController& locker(CoinsManager& paid) {
        auto& c = make<CoinButtonController>("Locker");
        c.coinsManager = paid;
        c.addButton = make<Button>("AddButton");
        c.delayButtonUI = hidden("Lock");
        return c;
    }
    const ObjectTemplate& parcel() {
        return game().content().objectTemplate("templates/Parcel.json");
    }
    // Looks at root objects only, so a copy placed under a parent would be missing from the count.
    // The newest copy is taken to be the last.
    std::vector<SceneObject*> parcels() {
        std::vector<SceneObject*> out;
        for (SceneObject* root : game().roots())
            if (root->name() == "Parcel") out.push_back(root);
        return out;
    }
};

TEST_F(EarningTest, EachSourceCreditsTheWalletItIsMeantTo) {
    // Three wallets of 600: First is what the accessor returned when the sources started; then
    // the accessor is made to return Third and First is hidden, so that the first active
    // wallet is Second. The locking button names Second itself.
    struct Source {
        const char* name;
        // Runs before the wallets are switched round, while `earn` runs after, so a source that
        // looks its wallet up at the start pays another one than a source that looks at the time
        // of earning.
        std::function<void(EarningTest&)> make;
        std::function<void(EarningTest&)> earn;
        std::string paid;
        int amount;
    };
    const Source sources[] = {
        {"the timer: the accessor's wallet when it started",
         [](EarningTest& t) { t.make<AutoCoinIncrement>("Source"); },
         [](EarningTest& t) { t.frames(5 * kSecond); }, "First", 10},
        {"the spawner: the accessor's wallet when it started",
         [](EarningTest& t) {
             auto& s = t.make<PrefabSpawner>("Source");
             s.prefabToSpawn = &t.parcel();
             s.spawnPoint = t.game().createObject("Point");
         },
         [](EarningTest& t) { t.call(t.script<PrefabSpawner>("Source"), "SpawnPrefabOnClick"); },
         "First", 100},
        {"the locking button: the wallet it names",
         [](EarningTest& t) { t.locker(t.wallet("Second")); },
         [](EarningTest& t) { t.at("AddButton").getComponent<Button>()->click(); }, "Second", 100},
        {"the pickup: the accessor's wallet at the entry",
         [](EarningTest& t) { t.make<CoinPickup>("Source"); },
         [](EarningTest& t) { t.script<CoinPickup>("Source").onTriggerEnter(t.visitor("Player")); },
         "Third", 10},
        {"the trigger: the first active wallet at the entry",
         [](EarningTest& t) { t.make<CoinTrigger>("Source"); },
         [](EarningTest& t) { t.script<CoinTrigger>("Source").onTriggerEnter(t.visitor("Item")); },
         "Second", 10},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        open("TwoWallets");
        auto& third = make<CoinsManager>("Third");
        third.coinsText = newLabel("ThirdCoins");
        // Written before the first frame, so that all three wallets read 600 when they start.
        store().setInt(CoinsManager::kCoinsKey, 600);
        s.make(*this);
        // Starts the source while the accessor still returns First. This is frame 0, so the
        // timer's 300 further frames end on frame 300, its first credit and no later one.
        frames(1);
        game().classInstance<CoinsManager>() = third;
        // Hiding a wallet does not stop it from being paid: the timer and the spawner still credit
        // First.
        at("First").setActive(false);

        s.earn(*this);
        // Each wallet keeps its own balance in memory, so the two that were not paid must stay at
        // 600 in both balance and label.
        for (const std::string w : {"First", "Second", "Third"}) {
            const int expected = w == s.paid ? 600 + s.amount : 600;
            EXPECT_EQ(wallet(w).balance(), expected) << w;
            EXPECT_EQ(label(w + "Coins"), std::to_string(expected)) << w;
        }
        // The wallets share one key in the store, which therefore holds the balance of the one
        // that was paid.
        EXPECT_EQ(stored(), 600 + s.amount);
        EXPECT_TRUE(takeLog().empty());
    }
}

// The trigger has to go first: once the pickup has made a wallet, the trigger would find one to
// pay.
TEST_F(EarningTest, WithoutAWalletThePickupMakesOneAndTheTriggerPaysNothing) {
    open("NoWallet");
    store().setInt(CoinsManager::kCoinsKey, 700);
    auto& trigger = make<CoinTrigger>("Trigger");
    auto& pickup = make<CoinPickup>("Pickup");
    frames(1);

    trigger.onTriggerEnter(visitor("Item"));
    EXPECT_FALSE(exists("CoinsManager"));
    EXPECT_EQ(stored(), 700);
    EXPECT_TRUE(takeLog().empty());

    pickup.onTriggerEnter(visitor("Player"));
    EXPECT_TRUE(exists("CoinsManager"));
    // The new wallet took up the stored 700 before it was paid; had it started from nothing, the
    // store would now hold 10.
    EXPECT_EQ(stored(), 710);
    // The wallet made on the spot has no label to write to, and says so once.
    EXPECT_EQ(takeLog(), std::vector<std::string>{kMissingLabel});
}

TEST_F(EarningTest, OnlyTheRightTagPaysAndEveryEntryPaysAgain) {
    struct Case {
        const char* name;
        bool trigger; // the 3D trigger, else the 2D pickup
        std::string playerTag;
        int coinsToAdd;
        std::string visitorTag;
        int paid; // for two entries
    };
    const Case cases[] = {
        {"pickup, the player", false, "Player", 10, "Player", 20},
        {"pickup, another case", false, "Player", 10, "player", 0},
        {"pickup, an item", false, "Player", 10, "Item", 0},
        {"pickup of another tag, that tag", false, "Hero", 30, "Hero", 60},
        {"pickup of another tag, the player", false, "Hero", 30, "Player", 0},
        {"trigger, an item", true, "", 25, "Item", 50},
        {"trigger, another case", true, "", 25, "item", 0},
        {"trigger, the player", true, "", 25, "Player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Wallet");
        // Both kinds are driven through the base class, so the steps after the setup are the same
        // for each.
        Script* source;
        if (c.trigger) {
            auto& t = make<CoinTrigger>("Source");
            t.coinsToAdd = c.coinsToAdd;
            source = &t;
        } else {
            auto& p = make<CoinPickup>("Source");
            p.playerTag = c.playerTag;
            p.coinsToAdd = c.coinsToAdd;
            source = &p;
        }
        frames(1);
        SceneObject& other = visitor(c.visitorTag);
        source->onTriggerEnter(other);
        // The exit pays nothing itself and separates the two entries: two entries at 30 coins make
        // 60, not 90.
        source->onTriggerExit(other);
        source->onTriggerEnter(other);
        EXPECT_EQ(label(), std::to_string(c.paid));
        // stored() returns -1 for a key that was never written, so a wrong tag must not even cause
        // a save of 0.
        EXPECT_EQ(stored(), c.paid == 0 ? -1 : c.paid);
    }
}

TEST_F(EarningTest, TheTimerPaysAfterItsIntervalAndShowsThePanelForItsDisplayTime) {
    open("Wallet");
    auto& timer = make<AutoCoinIncrement>("Timer");
    timer.coinIncrementUI = hidden("Flash");
    timer.intervalText = newLabel("Interval");
    frames(1);
    EXPECT_EQ(label("Interval"), "Next increment in: 5.0 seconds");

    // With the defaults: credits at 5, 12 and 19 seconds, the panel shown for 2 seconds each.
    struct Check {
        int frame;
        int coins;
        bool panel;
    };
    // Frames on both sides of each change. The first credit comes at 5 × 60 = 300 and the panel
    // goes 120 frames later, at 420. Only then does the next wait begin, so credits are 7 seconds
    // apart, not 5: 420 + 300 = 720, then 840 + 300 = 1140.
    const Check checks[] = {{299, 0, false},  {300, 10, true},   {419, 10, true},
                            {420, 10, false}, {719, 10, false},  {720, 20, true},
                            {840, 20, false}, {1139, 20, false}, {1140, 30, true}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.frame);
        // Takes a frame number counted from the opening of the game, not a number of frames to
        // run, so the checks have to be in rising order.
        runThrough(c.frame);
        EXPECT_EQ(label(), std::to_string(c.coins));
        EXPECT_EQ(shown("Flash"), c.panel);
    }
    EXPECT_EQ(stored(), 30);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(EarningTest, TheTimerTakesItsValuesAtEachStepAndWritesTheIntervalAtEachCredit) {
    open("Wallet");
    auto& timer = make<AutoCoinIncrement>("Timer");
    timer.intervalText = newLabel("Interval");
    timer.coinsToAdd = 7;
    frames(1);
    // The wait under way keeps its 5 seconds; the next ones take the new values.
    timer.incrementInterval = 0.75f;
    timer.displayDuration = 0.5f;
    runThrough(299);
    EXPECT_EQ(label("Interval"), "Next increment in: 5.0 seconds");
    runThrough(300);
    EXPECT_EQ(label(), "7");
    // The label is written again at the credit, with one decimal, so 0.75 shows as 0.8 although
    // the wait itself is not rounded.
    EXPECT_EQ(label("Interval"), "Next increment in: 0.8 seconds");
    runThrough(374); // half a second shown, then three quarters: the next credit in frame 375
    EXPECT_EQ(label(), "7");
    // 300, plus 30 frames for the panel, plus 45 for the new interval, makes 375.
    runThrough(375);
    EXPECT_EQ(label(), "14");

    // The text is also written at the start, before any credit. Whole numbers keep their decimal,
    // and an interval of zero is shown like the rest.
    for (const auto& [interval, text] :
         {std::pair{12.5f, "12.5"}, {120.0f, "120.0"}, {0.0f, "0.0"}}) {
        open("Wallet");
        auto& t = make<AutoCoinIncrement>("Timer");
        t.intervalText = newLabel("Interval");
        t.incrementInterval = interval;
        frames(1);
        EXPECT_EQ(label("Interval"), std::string("Next increment in: ") + text + " seconds");
    }
}

TEST_F(EarningTest, AHiddenTimerStopsForGoodAndOneWithoutPanelOrLabelStillPays) {
    open("Wallet");
    make<AutoCoinIncrement>("Bare");
    auto& stopped = make<AutoCoinIncrement>("Stopped");
    stopped.coinsToAdd = 1000;
    runThrough(100);
    // Off and on again with no frame between is enough to end the timer, and being active again
    // does not restart it.
    at("Stopped").setActive(false);
    at("Stopped").setActive(true);
    runThrough(12 * kSecond);
    // By frame 720 the bare timer has paid 10 twice. A single credit from the stopped one would
    // have added 1000.
    EXPECT_EQ(label(), "20");
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(EarningTest, TheLockingButtonPaysThenLocksForTheDelayItHadWhenClicked) {
    open("Wallet");
    CoinButtonController& c = locker(wallet());
    Button& button = *at("AddButton").getComponent<Button>();
    frames(1);

    button.click(); // game time 0
    EXPECT_EQ(label(), "100");
    EXPECT_EQ(stored(), 100);
    EXPECT_TRUE(shown("Lock"));
    EXPECT_FALSE(button.interactable);
    // Changed after the click, so the lock under way keeps its 2 seconds and opens in frame 120.
    // With the new value it would open in frame 30.
    c.delayTime = 0.5f;

    // At frame 60 the click must neither pay nor start the delay again, or the lock would not open
    // at 120 as checked below.
    runThrough(60);
    button.click(); // locked: ignored
    runThrough(119);
    EXPECT_EQ(label(), "100");
    EXPECT_TRUE(shown("Lock"));
    EXPECT_FALSE(button.interactable);
    runThrough(120);
    EXPECT_FALSE(shown("Lock"));
    EXPECT_TRUE(button.interactable);

    button.click(); // now locked for half a second
    EXPECT_EQ(label(), "200");
    // The second click came after frame 120, and half a second is 30 frames, so the lock opens in
    // frame 150.
    runThrough(149);
    EXPECT_FALSE(button.interactable);
    runThrough(150);
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(shown("Lock"));
    EXPECT_TRUE(takeLog().empty());
}

// The point hangs under a turned and shifted parent, so its local and world placement differ. Its
// local offset of 2 along z becomes 2 along x, which puts it at (3, 2, 3) in the world, and a copy
// placed by local values would land elsewhere.
TEST_F(EarningTest, EachSpawnPaysAndPlacesOneTopLevelCopyAtTheSpawnPoint) {
    open("Wallet");
    SceneObject& stand = game().createObject("Stand");
    stand.setPosition({1, 2, 3});
    stand.setRotation(Quat::fromEuler({0, 90, 0}));
    SceneObject& point = game().createObject("Point", &stand);
    point.setLocalPosition({0, 0, 2});
    point.setLocalRotation(Quat::fromEuler({0, 0, 30}));
    auto& spawner = make<PrefabSpawner>("Spawner");
    spawner.prefabToSpawn = &parcel();
    spawner.spawnPoint = point;
    frames(1);

    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        call(spawner, "SpawnPrefabOnClick");
        EXPECT_EQ(label(), std::to_string(100 * click));
        EXPECT_EQ(stored(), 100 * click);
        // Has to hold before back() is used, which is undefined on an empty list.
        ASSERT_EQ(parcels().size(), static_cast<std::size_t>(click));
        const SceneObject& copy = *parcels().back();
        EXPECT_EQ(copy.parent(), nullptr);
        EXPECT_EQ(copy.position(), point.position());
        EXPECT_EQ(copy.rotation(), point.rotation());
        EXPECT_EQ(copy.tag(), "Block");
    }
    EXPECT_TRUE(takeLog().empty());

    // A spawner without a template still pays, then says what is missing.
    spawner.prefabToSpawn = nullptr;
    // The credit is made before the copy, so 300 is stored although nothing was spawned. The error
    // ends up in the log and does not reach the caller.
    call(spawner, "SpawnPrefabOnClick");
    EXPECT_EQ(stored(), 300);
    EXPECT_EQ(parcels().size(), 2u);
    EXPECT_EQ(takeLog(), std::vector<std::string>{
                             "error PrefabSpawner.SpawnPrefabOnClick: MissingReferenceError: "
                             "prefabToSpawn: an object template reference that is not set"});
}

// Real bodies: in "Pickups" a ball tagged Player and a ball tagged Enemy fall onto a floor
// inside the pickup's 2D trigger; in "Triggers" a sphere tagged Item and an untagged one fall
// onto a floor inside the 3D trigger, which pays 25.
TEST_F(EarningTest, BodiesThatFallIntoThePickupOrTheTriggerPayOnlyForTheirTag) {
    struct Case {
        const char* scene;
        const char* payer;
        int amount;
    };
    for (const Case& c : {Case{"Pickups", "Player", 10}, Case{"Triggers", "Gem", 25}}) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        // Time for both bodies to fall in. The one with the wrong tag enters as well, so the exact
        // amount shows that it was not paid for.
        frames(2 * kSecond);
        EXPECT_EQ(label(), std::to_string(c.amount));

        // Out of the volume and back: a new entry pays again.
        SceneObject& payer = at(c.payer);
        const Vec3 rest = payer.position();
        payer.setPosition(rest + Vec3{0, 10, 0});
        // A few frames with the body 10 units up, so that the physics world notices that it left.
        // Moved there and back within one frame, it might never count as out.
        frames(3);
        payer.setPosition(rest);
        frames(kSecond / 2);
        EXPECT_EQ(label(), std::to_string(2 * c.amount));
        EXPECT_EQ(stored(), 2 * c.amount);
    }
}

} // namespace
} // namespace tapfall::testing

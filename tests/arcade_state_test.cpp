/*
 * Checks what the arcade's manager keeps, and where it keeps it, as scenes change and the game is
 * launched again. Scene changes must leave one manager in place with its values in memory, while a
 * new launch gets its settings from the save file or makes a first run. Coins take a separate
 * path: CoinManager holds a copy of the balance, but its changes work from the preferences store.
 * The tests compare the manager's fields, the bytes on disk and the log, so a wrong write or an
 * unexpected message fails as well as a wrong value.
 */
#include "engine/game.h"
#include "engine/preferences_store.h"
#include "engine/scene_manager.h"
#include "tests/arcade_fixture.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace tapfall {
namespace {

namespace fs = std::filesystem;
using namespace tapfall::testing;

class ArcadeStateTest : public ArcadeTest {};

// The cast gives null for a component of another type, and null counts as false, so only coin
// managers are counted.
long coinManagersOn(const SceneObject& object) {
    return std::count_if(object.components().begin(), object.components().end(),
                         [](const auto& c) { return dynamic_cast<CoinManager*>(c.get()); });
}

TEST_F(ArcadeStateTest, TheFirstManagerOutlivesSceneChangesAndAReloadedCopyRemovesItself) {
    open();
    frames(1);
    GameManager& first = manager();
    EXPECT_TRUE(first.object().keptAlive());
    // These are set in memory with no call to Save, so finding them after two scene loads shows
    // that the same object carried on, not that a file was read back.
    first.currentScore = 25;
    first.isGameOver = true;
    first.points = 9;

    game().scenes().loadScene("Elsewhere");
    frames(1);
    ASSERT_NE(game().findByPath("Menu"), nullptr);
    EXPECT_EQ(&manager(), &first);

    game().scenes().loadScene("Arcade");
    frames(2); // the scene's own manager is made, then removes its object
    ASSERT_NE(game().findByPath("Pipe"), nullptr);
    EXPECT_EQ(&manager(), &first);
    // Counted over the roots because a lookup by path gives a single object and would not reveal a
    // second manager.
    const auto roots = game().roots();
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(),
                            [](const SceneObject* o) { return o->name() == "Manager"; }),
              1);
    EXPECT_EQ(first.currentScore, 25);
    EXPECT_TRUE(first.isGameOver);
    EXPECT_EQ(first.points, 9); // not read from the file again
    // The copy that removed itself must not have left another coin manager on the surviving
    // object.
    EXPECT_EQ(coinManagersOn(first.object()), 1);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ArcadeStateTest, TheManagerTakesTheCoinManagerOnItsObjectOrAttachesOne) {
    for (const char* scene : {"Arcade", "OwnCoins"}) {
        SCOPED_TRACE(scene);
        open(scene);
        EXPECT_EQ(coinManagersOn(manager().object()), 1);
    }
}

// The wallet saves its own balance in between (the stored balance before each case): the arcade's
// changes start from that, and never write over it with the copy it read when it was created.
TEST_F(ArcadeStateTest, CoinManagerChangesStartFromTheStoredBalance) {
    // Launching and starting are separate here so that the 600 is in the store before the
    // manager's coin component reads it.
    launch();
    game().store().setInt("PlayerCoins", 600);
    start();
    CoinManager& coins = *manager().object().getComponent<CoinManager>();
    EXPECT_EQ(coins.GetPlayerCoins(), 600);

    struct Case {
        const char* what;
        int storedBefore;
        std::function<void(CoinManager&)> run;
        int copy;
        int stored;
        std::vector<std::string> log;
    };
    // One CoinManager runs all the rows, so its copy carries over while the stored balance is set
    // anew. In the first row the copy is still 600 and would cover 6 coins; the removal is refused
    // because the stored 5 does not, and both numbers stay as they were.
    const Case cases[] = {
        {"RemoveCoins(6) of 5",
         5,
         [](CoinManager& c) { c.RemoveCoins(6); },
         600,
         5,
         {"warning 玩家金币不足."}},
        {"RemoveCoins(5) of 5", 5, [](CoinManager& c) { c.RemoveCoins(5); }, 0, 0, {}},
        {"AddCoins(1) to 100", 100, [](CoinManager& c) { c.AddCoins(1); }, 101, 101, {}},
        {"AddCoins(1) to INT_MAX",
         INT_MAX,
         [](CoinManager& c) { c.AddCoins(1); },
         INT_MIN,
         INT_MIN,
         {}},
        {"SavePlayerCoins(42)", 7, [](CoinManager& c) { c.SavePlayerCoins(42); }, 42, 42, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().store().setInt("PlayerCoins", c.storedBefore);
        game().store().save();
        c.run(coins);
        EXPECT_EQ(coins.GetPlayerCoins(), c.copy);
        EXPECT_EQ(game().store().getInt("PlayerCoins"), c.stored);
        EXPECT_EQ(takeLog(), c.log);
    }
    launch();
    EXPECT_EQ(game().store().getInt("PlayerCoins"), 42); // saved at once
}

TEST_F(ArcadeStateTest, ALaunchRestoresTheSavedSettingsOrMakesAFirstRun) {
    const Values record{.isMusicOn = false,
                        .hiScore = 9,
                        .points = 40,
                        .textureStyle = 3,
                        .canShowAds = true,
                        .showRate = false};
    // Differs from the record in the flag alone, so the flag must be what discards the other saved
    // values.
    Values firstRunAgain = record;
    firstRunAgain.isGameStartedFirstTime = true;
    // hiScore stays the scene's 77: it is never read from the file.
    const Values restored{.isMusicOn = false,
                          .hiScore = 77,
                          .points = 40,
                          .textureStyle = 3,
                          .canShowAds = true,
                          .showRate = false};
    // The first run allows adverts in memory, although the file it writes holds false for them.
    const Values firstRun{.isMusicOn = true, .canShowAds = true, .showRate = true};
    // Still whole here: the cases cut it, once to 100 bytes and once by a single byte, and both
    // must count as damaged.
    const std::string damaged = saveFileBytes(record);
    struct Case {
        const char* what;
        std::optional<std::string> file;
        Values fields;
        std::string fileAfter;
        bool setAside; // with one error line
    };
    const Case cases[] = {
        {"no file", std::nullopt, firstRun, saveFileBytes(), false},
        {"a file marked for a first run", saveFileBytes(firstRunAgain), firstRun, saveFileBytes(),
         false},
        {"a truncated file", damaged.substr(0, 100), firstRun, saveFileBytes(), true},
        {"the last byte cut off", damaged.substr(0, damaged.size() - 1), firstRun, saveFileBytes(),
         true},
        {"a saved record", saveFileBytes(record), restored, saveFileBytes(record), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one data folder. Without this, the copy set aside by a cut file would
        // still be there for the saved record, which expects none.
        fs::remove(saveFile());
        fs::remove(damagedCopy());
        if (c.file) writeSaveFile(*c.file);
        open(); // no frame yet: restored before any script starts
        EXPECT_EQ(fieldsOf(manager()), c.fields);
        EXPECT_EQ(saved(), c.fileAfter);
        const std::vector<std::string> log = takeLog();
        if (c.setAside) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_TRUE(log[0].starts_with("error arcade save file \"" + saveFile().string() +
                                           "\" is damaged"))
                << log[0];
            // The damaged bytes are kept exactly as they were, while a fresh first-run file takes
            // their place.
            EXPECT_EQ(bytesOf(damagedCopy()), *c.file);
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_FALSE(fs::exists(damagedCopy()));
        }
    }
}

TEST_F(ArcadeStateTest, SettingsSavedInOneRunAreThoseOfTheNextLaunch) {
    open();
    frames(1);
    // Both flags are true after a first run, so reading false at the next launch can only come
    // from the saved file.
    manager().isMusicOn = false;
    manager().showRate = false;
    manager().textureStyle = 0; // the shop's animal choice, which saves
    manager().Save();

    open();
    // canShowAds was written false by the first run.
    EXPECT_EQ(fieldsOf(manager()), (Values{.isMusicOn = false, .hiScore = 77, .showRate = false}));
}

} // namespace
} // namespace tapfall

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

long coinManagersOn(const SceneObject& object) {
    return std::count_if(object.components().begin(), object.components().end(),
                         [](const auto& c) { return dynamic_cast<CoinManager*>(c.get()); });
}

TEST_F(ArcadeStateTest, TheFirstManagerOutlivesSceneChangesAndAReloadedCopyRemovesItself) {
    open();
    frames(1);
    GameManager& first = manager();
    EXPECT_TRUE(first.object().keptAlive());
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
    const auto roots = game().roots();
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(),
                            [](const SceneObject* o) { return o->name() == "Manager"; }),
              1);
    EXPECT_EQ(first.currentScore, 25);
    EXPECT_TRUE(first.isGameOver);
    EXPECT_EQ(first.points, 9); // not read from the file again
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

TEST_F(ArcadeStateTest, CoinManagerKeepsTheCopyItReadWhenItWasCreated) {
    launch();
    game().store().setInt("PlayerCoins", 600);
    start();
    CoinManager& coins = *manager().object().getComponent<CoinManager>();
    EXPECT_EQ(coins.GetPlayerCoins(), 600);
    game().store().setInt("PlayerCoins", 5); // the wallet saves its own balance

    struct Case {
        const char* what;
        std::function<void(CoinManager&)> run;
        int copy;
        int stored;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"RemoveCoins(601)",
         [](CoinManager& c) { c.RemoveCoins(601); },
         600,
         5,
         {"warning 玩家金币不足."}},
        {"RemoveCoins(600)", [](CoinManager& c) { c.RemoveCoins(600); }, 0, 0, {}},
        {"AddCoins(INT_MAX)", [](CoinManager& c) { c.AddCoins(INT_MAX); }, INT_MAX, INT_MAX, {}},
        {"AddCoins(1)", [](CoinManager& c) { c.AddCoins(1); }, INT_MIN, INT_MIN, {}},
        {"SavePlayerCoins(42)", [](CoinManager& c) { c.SavePlayerCoins(42); }, 42, 42, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
    Values firstRunAgain = record;
    firstRunAgain.isGameStartedFirstTime = true;
    // hiScore stays the scene's 77: it is never read from the file.
    const Values restored{.isMusicOn = false,
                          .hiScore = 77,
                          .points = 40,
                          .textureStyle = 3,
                          .canShowAds = true,
                          .showRate = false};
    const Values firstRun{.isMusicOn = true, .canShowAds = true, .showRate = true};
    struct Case {
        const char* what;
        std::optional<std::string> file;
        Values fields;
        std::string fileAfter;
    };
    const Case cases[] = {
        {"no file", std::nullopt, firstRun, saveFileBytes()},
        {"a file marked for a first run", saveFileBytes(firstRunAgain), firstRun, saveFileBytes()},
        {"a truncated file", saveFileBytes(record).substr(0, 100), firstRun, saveFileBytes()},
        {"a saved record", saveFileBytes(record), restored, saveFileBytes(record)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(saveFile());
        if (c.file) writeSaveFile(*c.file);
        open(); // no frame yet: restored before any script starts
        EXPECT_EQ(fieldsOf(manager()), c.fields);
        EXPECT_EQ(saved(), c.fileAfter);
        EXPECT_TRUE(takeLog().empty());
    }
}

TEST_F(ArcadeStateTest, SettingsSavedInOneRunAreThoseOfTheNextLaunch) {
    open();
    frames(1);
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

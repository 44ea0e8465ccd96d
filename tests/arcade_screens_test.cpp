// The arcade's screens around the play: game over and Retry, the shop, the pause, the camera
// shake and the service hooks, on the scene "Screens" of tests/data/arcade_screens (build index
// 1, after "Elsewhere"), whose buttons are all at plain paths under "Canvas".

#include "arcade/CameraShake.h"
#include "arcade/FacebookShare.h"
#include "arcade/GameManager.h"
#include "arcade/ScorePop.h"
#include "arcade/ShopScript.h"
#include "arcade/VeltoAdsManager.h"
#include "arcade/save_file.h"
#include "engine/audio.h"
#include "engine/data_folder.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "tests/arcade_fixture.h"
#include "tests/temp_dir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall::testing {
namespace {

// Exact in binary, so that timers run down to exactly 0.
constexpr double kFrame = 1.0 / 64;

class ScreensTest : public ::testing::Test {
protected:
    // Builds the scene; its scripts start in the first frame.
    void open(const std::filesystem::path& data = {}) {
        game.reset();
        log.clear();
        GameOptions options;
        options.contentDirectory = std::filesystem::path(TAPFALL_TEST_DATA_DIR) / "arcade_screens";
        options.dataDirectory = data;
        options.logSink = [this](const LogEntry& e) {
            log.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game = std::make_unique<Game>(std::move(options));
        ASSERT_TRUE(game->start("Screens"));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->step(kFrame);
    }
    // A player's click, played in one frame.
    void click(const std::string& path) {
        game->input().queue(input::Click{path});
        frames(1);
    }
    SceneObject& at(std::string_view path) const {
        SceneObject* o = game->findByPath(path);
        if (!o) throw std::runtime_error("no object at \"" + std::string(path) + "\"");
        return *o;
    }
    bool shown(std::string_view path) const { return at(path).activeSelf(); }
    GameManager& manager() { return *GameManager::instance(*game); }
    CameraShake& shake() { return *CameraShake::instance(*game); }
    Vec3 camera() const { return at("Camera").position(); }
    int rootsNamed(std::string_view name) const {
        int count = 0;
        for (SceneObject* root : game->roots())
            count += root->name() == name;
        return count;
    }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::unique_ptr<Game> game;
    std::vector<std::string> log;
};

TEST_F(ScreensTest, GameOverSwapsTheScreensAndRetryReloadsTheSceneKeepingTheScore) {
    open();
    frames(2);
    GameManager* first = &manager();
    first->currentScore = 25;
    EXPECT_TRUE(shown("Canvas/InGame"));
    EXPECT_FALSE(shown("Canvas/GameOver"));

    first->isGameOver = true; // as the pipe does
    frames(1);
    EXPECT_FALSE(shown("Canvas/InGame"));
    EXPECT_TRUE(shown("Canvas/GameOver"));
    at("Canvas/InGame").setActive(true); // hidden again in every frame of the game-over state
    frames(1);
    EXPECT_FALSE(shown("Canvas/InGame"));

    const Ref<SceneObject> oldScreens = &at("Screens");
    const SoundPlayer& retrySound = *at("Screens").getComponent<SoundPlayer>();
    ASSERT_TRUE(retrySound.played().empty());
    game->input().queue(input::Click{"Canvas/GameOver/Retry"});
    game->step(kFrame);
    // The scene came back at the end of the click's frame: fresh objects, the same manager.
    EXPECT_FALSE(oldScreens);
    EXPECT_EQ(game->scenes().activeSceneName(), "Screens");
    EXPECT_EQ(game->scenes().activeSceneIndex(), 1);
    frames(1);
    EXPECT_EQ(&manager(), first);
    EXPECT_EQ(rootsNamed("Manager"), 1);
    EXPECT_FALSE(first->isGameOver);
    EXPECT_EQ(first->currentScore, 25);
    EXPECT_TRUE(shown("Canvas/InGame"));
    EXPECT_FALSE(shown("Canvas/GameOver"));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScreensTest, RetryPlaysItsSoundAndClearsTheFlagBeforeTheReload) {
    open();
    frames(1);
    manager().isGameOver = true;
    frames(1);
    // Called outside a frame, the reload waits for the end of the next one.
    at("Canvas/GameOver/Retry").getComponent<Button>()->click();
    EXPECT_FALSE(manager().isGameOver);
    const std::vector<SoundPlayer::Played>& played =
        at("Screens").getComponent<SoundPlayer>()->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "sounds/retry.wav");
    EXPECT_FALSE(played[0].oneShot);
}

TEST_F(ScreensTest, TheShopLabelShowsThePointsOnceWhenTheShopStarts) {
    const struct {
        int points;
        const char* text;
    } cases[] = {{0, "Point 0"}, {-7, "Point -7"}, {1234, "Point 1234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        open();
        manager().points = c.points;
        frames(1);
        const TextLabel& label = *at("Canvas/ShopPanel/Points").getComponent<TextLabel>();
        EXPECT_EQ(label.text, c.text);
        manager().points = 99;
        frames(2);
        EXPECT_EQ(label.text, c.text);
    }
}

TEST_F(ScreensTest, TheShopOpensClosesAndItsAnimalChoiceSavesLookZeroOnce) {
    TempDir data("screens");
    writeFile(data.path() / GameManager::kSaveFileName,
              saveFileBytes({.isMusicOn = true, .textureStyle = 2}));
    open(data.path());
    frames(1);
    ASSERT_EQ(manager().textureStyle, 2);
    const auto savedFile = [&] {
        game->dataFolder()->finish();
        std::ifstream in(data.path() / GameManager::kSaveFileName, std::ios::binary);
        return save_file::decode(std::string(std::istreambuf_iterator<char>(in), {}));
    };

    click("Canvas/InGame/Open");
    EXPECT_TRUE(shown("Canvas/ShopPanel"));
    for (const char* look : {"Football", "Pokeball", "Poolball"}) // no listener of the shop
        click(std::string("Canvas/ShopPanel/") + look);
    EXPECT_TRUE(shown("Canvas/ShopPanel"));
    EXPECT_EQ(manager().textureStyle, 2);

    manager().isMusicOn = false; // only a save puts this in the file
    click("Canvas/ShopPanel/Animal");
    EXPECT_EQ(manager().textureStyle, 0);
    EXPECT_FALSE(shown("Canvas/ShopPanel"));
    std::optional<GameData> saved = savedFile();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->getIsMusicOn());
    EXPECT_EQ(saved->getTexture(), 2); // the manager's look never reaches the file

    // Look 0 already: nothing happens, no save, and the panel stays open.
    click("Canvas/InGame/Open");
    manager().isMusicOn = true;
    click("Canvas/ShopPanel/Animal");
    EXPECT_TRUE(shown("Canvas/ShopPanel"));
    saved = savedFile();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->getIsMusicOn());

    click("Canvas/ShopPanel/Close");
    EXPECT_FALSE(shown("Canvas/ShopPanel"));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScreensTest, AShopWithoutItsLabelAddsNoListeners) {
    open();
    at("Shop").getComponent<ShopScript>()->totalPoint = Ref<TextLabel>();
    frames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{
                             "error ShopScript.onStart: MissingReferenceError: a TextLabel "
                             "reference that is not set"}));
    click("Canvas/InGame/Open");
    EXPECT_FALSE(shown("Canvas/ShopPanel"));
}

TEST_F(ScreensTest, PauseHoldsGameTimeAndEitherContinueButtonResumesAtExactlyOne) {
    const struct {
        const char* button;
        float scaleBefore;
    } cases[] = {{"Canvas/Blackout/Continue", 0.5f}, {"Canvas/Blackout/Corner", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        frames(1);
        game->time().timeScale = c.scaleBefore;
        click("Canvas/InGame/Pause");
        EXPECT_EQ(game->time().timeScale, 0);
        EXPECT_TRUE(shown("Canvas/Blackout"));
        const double pausedAt = game->time().time;
        frames(10);
        click("Canvas/InGame/Pause"); // twice in a row: still paused
        EXPECT_EQ(game->time().time, pausedAt);
        EXPECT_EQ(game->time().timeScale, 0);
        EXPECT_TRUE(shown("Canvas/Blackout"));

        click(c.button);
        EXPECT_EQ(game->time().timeScale, 1);
        EXPECT_FALSE(shown("Canvas/Blackout"));
        frames(8);
        EXPECT_EQ(game->time().time, pausedAt + 8 * kFrame);
    }
    // A reload keeps the pause: Retry does not touch the time scale.
    click("Canvas/InGame/Pause");
    manager().isGameOver = true;
    frames(1);
    click("Canvas/GameOver/Retry");
    frames(1);
    EXPECT_EQ(game->time().timeScale, 0);
    EXPECT_FALSE(shown("Canvas/Blackout"));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScreensTest, AShakeMovesTheCameraWithinItsRadiusUntilItsTimeRunsOutAndHoldsWhilePaused) {
    open();
    frames(2);
    // Fields at 0 when created: one shake of radius 0, then the timer is below 0.
    EXPECT_EQ(camera(), (Vec3{1, 2, -10}));
    EXPECT_LT(shake().shakeTimer, 0);

    // Counts the frames that move the camera, checking each offset; the camera stays where
    // the last one left it.
    const auto shakingFrames = [&](int limit, float radius) {
        int moved = 0;
        for (int i = 0; i < limit; ++i) {
            const Vec3 before = camera();
            frames(1);
            const Vec3 after = camera();
            EXPECT_LE(std::hypot(after.x - before.x, after.y - before.y), radius * 1.0001f);
            EXPECT_EQ(after.z, -10);
            moved += after.x != before.x || after.y != before.y;
        }
        return moved;
    };
    shake().ShakeCamera(0.2f, 0.5f);
    EXPECT_EQ(shakingFrames(60, 0.2f), 33); // 0.5 s of game time, the frame at 0 included
    EXPECT_NE(camera(), (Vec3{1, 2, -10}));

    // The pipe's shake at game over, paused after 4 frames: it goes on moving without
    // running down until the game resumes.
    shake().shakeTimer = 1;
    shake().shakeAmount = 0.05f;
    EXPECT_EQ(shakingFrames(4, 0.05f), 4);
    game->time().timeScale = 0;
    EXPECT_EQ(shakingFrames(100, 0.05f), 100);
    EXPECT_EQ(shake().shakeTimer, 1 - 4 * kFrame);
    game->time().timeScale = 1;
    EXPECT_EQ(shakingFrames(100, 0.05f), 61);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScreensTest, TheFirstShopAndShakeStayRegisteredAndALaterShareRemovesItself) {
    open();
    frames(1);
    ShopScript* firstShop = ShopScript::instance(*game).get();
    CameraShake* firstShake = &shake();
    FacebookShare* firstShare = FacebookShare::instance(*game).get();
    ASSERT_EQ(&firstShop->object(), &at("Shop"));
    ASSERT_EQ(&firstShake->object(), &at("Camera"));
    ASSERT_EQ(&firstShare->object(), &at("Share"));
    EXPECT_TRUE(at("Share").keptAlive());

    game->createObject("SecondShop").addComponent<ShopScript>();
    game->createObject("SecondShake").addComponent<CameraShake>();
    game->createObject("SecondShare").addComponent<FacebookShare>();
    frames(1);
    EXPECT_EQ(ShopScript::instance(*game).get(), firstShop);
    EXPECT_EQ(CameraShake::instance(*game).get(), firstShake);
    EXPECT_EQ(FacebookShare::instance(*game).get(), firstShare);
    EXPECT_NE(game->findByPath("SecondShop"), nullptr);
    EXPECT_NE(game->findByPath("SecondShake"), nullptr);
    EXPECT_EQ(game->findByPath("SecondShare"), nullptr);

    // Gone with its scene, the shake is replaced by the next one; the share lives on.
    game->scenes().loadScene("Screens");
    frames(2);
    EXPECT_EQ(&shake().object(), &at("Camera"));
    EXPECT_EQ(FacebookShare::instance(*game).get(), firstShare);
    EXPECT_EQ(rootsNamed("Share"), 1);
}

TEST_F(ScreensTest, TheAdvertHookMarksItsMomentOncePerSceneAndCallsNoService) {
    open();
    frames(1);
    const auto passed = [&] {
        return at("Ads").getComponent<VeltoAdsManager>()->advertMomentPassed();
    };
    manager().canShowAds = false;
    frames(2);
    EXPECT_FALSE(passed());
    manager().isGameOver = true;
    frames(2);
    EXPECT_FALSE(passed()); // adverts not allowed
    manager().canShowAds = true;
    frames(1);
    EXPECT_TRUE(passed());

    for (const char* op : {"ShowAd", "ShowRewardedAd"})
        game->input().queue(input::Call{"Ads", "VeltoAdsManager", op, {}});
    frames(1);
    EXPECT_TRUE(passed());

    // A new scene, a new moment.
    click("Canvas/GameOver/Retry");
    frames(2);
    EXPECT_FALSE(passed());
    manager().isGameOver = true;
    frames(1);
    EXPECT_TRUE(passed());
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScreensTest, AScorePopGrowsTheLabelAndItsTextWhenTheTextChangesAndShrinksBack) {
    open();
    SceneObject& score = game->createObject("Score");
    UiRect rect;
    rect.size = {400, 100};
    score.setRect(rect);
    TextLabel& label = score.addComponent<TextLabel>();
    label.text = "0";
    label.fontSize = 50;
    score.addComponent<ScorePop>();
    frames(5);
    EXPECT_EQ(score.rect()->size, (Vec2{400, 100})); // its first text is no change
    label.text = "1";
    frames(8); // half of the pop's quarter of a second
    EXPECT_GT(score.rect()->size.x, 500);
    EXPECT_GT(label.fontSize, 62);
    frames(16);
    EXPECT_EQ(score.rect()->size, (Vec2{400, 100}));
    EXPECT_EQ(label.fontSize, 50);
}

} // namespace
} // namespace tapfall::testing

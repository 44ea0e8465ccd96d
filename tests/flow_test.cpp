/*
 * Plays small test scenes and checks how the countdown, start menu, loading screen, quit button
 * and reload button lead from scene to scene. The fixture owns one game, steps it by a fixed
 * sixtieth of a second and collects its log, so a delay can be checked as an exact frame number.
 * Tests add objects to the running game, set their fields, then step it. Several run a table of
 * cases and call open for each, which replaces the game and ends every reference into the old one.
 * The log is kept across those games, so a line logged in one case also fails the log check of a
 * later one.
 */
#include "app/dumps.h"
#include "coins/CoinsManager.h"
#include "engine/device.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/preferences_store.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "flow/CountdownTimer.h"
#include "flow/LoadingScreen.h"
#include "flow/QuitWhereAllowed.h"
#include "flow/ReloadSceneButton.h"
#include "flow/StartMenuManager.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;

// Turns seconds into whole frames: 0.5 s is 30 frames, 2 s is 120.
constexpr double kFrame = 1.0 / 60.0;

// The scenes of tests/data/flow: "Empty" (where the game opens), "ATE1", "NextScene" and
// "Other" (one object each), and "Reload" (a reload button among objects in several states).
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override { open("Empty"); }
    void open(const std::string& scene) {
        GameOptions options;
        options.contentDirectory = fs::path(TAPFALL_TEST_DATA_DIR) / "flow";
        // Every entry handed to the sink is kept, whatever its level, so a plain notice also fails
        // a test that expects an empty log.
        options.logSink = [this](const LogEntry& e) {
            log_.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        // The new game is made before the assignment destroys the old one, so both exist for a
        // moment.
        game_ = std::make_unique<Game>(std::move(options));
        ASSERT_TRUE(game_->start(scene));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game_->step(kFrame);
    }
    // Runs frames until the scene changes; the frame in which it changed, or nullopt.
    std::optional<std::int64_t> frameOfSceneChange(int limit) {
        // A copy, since the steps below may change the name. A reload of the same scene keeps the
        // name and would count as no change here.
        const std::string before = scene();
        for (int i = 0; i < limit; ++i) {
            game_->step(kFrame);
            // After a step, frameCount still gives the frame just run. The first step of a new
            // game is frame 0, not 1.
            if (scene() != before) return game_->time().frameCount;
        }
        return std::nullopt;
    }

    Game& game() { return *game_; }
    std::string scene() { return game_->scenes().activeSceneName(); }
    SceneObject& make(const std::string& name, bool active = true) {
        // The active state is set before the caller adds components, so those of a hidden object
        // are added while it is already inactive.
        SceneObject& o = game_->createObject(name);
        o.setActive(active);
        return o;
    }
    // A hidden loading screen, as the start menu has it.
    LoadingScreen& makeLoadingScreen() {
        return game_->addComponent<LoadingScreen>(make("Loading", false));
    }
    std::vector<std::string>& log() { return log_; }

private:
    std::unique_ptr<Game> game_;
    std::vector<std::string> log_;
};

TEST_F(FlowTest, CountdownShowsTheSecondsLeftThenChangesScene) {
    struct Case {
        const char* name;
        std::optional<float> countdownTime; // nullopt: the code default
        std::optional<std::string> target;
        bool label;
        // Only changes of the text are listed, each with the frame it was first seen in.
        std::vector<std::pair<std::int64_t, std::string>> shown; // (frame, text)
        std::int64_t changeFrame;
        std::string changedTo;
    };
    // The time left is rounded up to whole seconds, and each lasts 60 frames: 2.5 s shows 3s, 2s
    // and 1s from frames 0, 60 and 120, and the scene changes at 180, not 150. At zero or below,
    // the scene changes in frame 0 and no text is ever seen.
    const Case cases[] = {
        {"2.5 s", 2.5f, {}, true, {{0, "3s"}, {60, "2s"}, {120, "1s"}}, 180, "NextScene"},
        {"the default 5 s",
         {},
         {},
         true,
         {{0, "5s"}, {60, "4s"}, {120, "3s"}, {180, "2s"}, {240, "1s"}},
         300,
         "NextScene"},
        {"0 s", 0.0f, "Other", true, {}, 0, "Other"},
        {"below 0", -1.5f, {}, true, {}, 0, "NextScene"},
        {"2.5 s without a label", 2.5f, {}, false, {}, 180, "NextScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Empty");
        auto& timer = game().addComponent<CountdownTimer>(make("Timer"));
        if (c.countdownTime) timer.countdownTime = *c.countdownTime;
        if (c.target) timer.targetSceneName = *c.target;
        Ref<TextLabel> label;
        if (c.label) {
            label = &game().addComponent<TextLabel>(make("Label"));
            timer.countdownText = label;
        }

        std::vector<std::pair<std::int64_t, std::string>> shown;
        std::string last;
        std::optional<std::int64_t> changed;
        // Stops at the change; 400 frames leave room beyond the longest case, which changes at
        // 300.
        for (int frame = 0; frame <= 400 && !changed; ++frame) {
            game().step(kFrame);
            if (scene() != "Empty") changed = game().time().frameCount;
            // A Ref turns false once its object is gone, so the label must be tested again after
            // each step: the step that changes the scene may have taken it away.
            if (label && label->text != last) {
                last = label->text;
                shown.emplace_back(game().time().frameCount, last);
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(changed, c.changeFrame);
        EXPECT_EQ(scene(), c.changedTo);
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(FlowTest, StartButtonHidesExactlyTheListedObjectsAndStartsTheLoad) {
    struct Case {
        const char* name;
        std::vector<std::string> hide;
        std::optional<std::string> gameplayScene; // nullopt: the code default
        std::string loaded;
    };
    const Case cases[] = {
        {"nothing to hide", {}, {}, "ATE1"},
        {"two panels, another scene", {"PanelA", "PanelB"}, "Other", "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Empty");
        LoadingScreen& loading = makeLoadingScreen();
        std::vector<Ref<SceneObject>> panels;
        // All three objects are made in both cases. The one named Other is in no hide list and
        // must stay active, even in the second case, where the scene to load has the same name.
        for (const char* name : {"PanelA", "PanelB", "Other"})
            panels.emplace_back(&make(name));
        auto& menu = game().addComponent<StartMenuManager>(make("Menu"));
        menu.loadingScreen = &loading;
        if (c.gameplayScene) menu.gameplaySceneName = *c.gameplayScene;
        for (const std::string& name : c.hide)
            menu.objectsToHide.emplace_back(game().findByPath(name));
        frames(1);

        // Called directly, not through the input queue, so the checks below see its effect before
        // another frame runs: panels already hidden, scene not yet changed.
        menu.StartGameWithLoading();
        EXPECT_TRUE(loading.object().activeSelf());
        for (const auto& panel : panels) {
            const bool listed =
                std::find(c.hide.begin(), c.hide.end(), panel->name()) != c.hide.end();
            EXPECT_EQ(panel->activeSelf(), !listed) << panel->name();
        }
        EXPECT_TRUE(menu.object().activeSelf());
        EXPECT_EQ(scene(), "Empty");
        // The loading screen's default delay alone takes 120 frames, so the limit must stay well
        // above that.
        EXPECT_TRUE(frameOfSceneChange(200).has_value());
        EXPECT_EQ(scene(), c.loaded);
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(FlowTest, QuitGameAsksThePlatformToQuit) {
    auto& menu = game().addComponent<StartMenuManager>(make("Menu"));
    frames(1);
    EXPECT_FALSE(game().device().quitRequested());
    menu.QuitGame();
    EXPECT_TRUE(game().device().quitRequested());
}

// The quit button is offered only where the platform can end the game (not in a browser).
TEST_F(FlowTest, TheQuitButtonIsHiddenWhereThePlatformCannotQuit) {
    for (const bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit);
        open("Empty");
        // Set before the component is added and before the first frame, so the component cannot
        // act on the other value.
        game().device().canQuit = canQuit;
        SceneObject& button = make("QuitButton");
        game().addComponent<QuitWhereAllowed>(button);
        frames(1);
        EXPECT_EQ(button.activeSelf(), canQuit);
    }
}

TEST_F(FlowTest, LoadingScreenStaysUpForItsDelayAfterALoadReadyWithinAFrame) {
    struct Case {
        std::optional<float> delayAfterLoading;
        int framesUp; // frames in which the loading screen holds the loaded scene back
    };
    // With 0.5 s: the call is handled in frame 1, the routine sees the load ready in frame 2 and
    // holds it for 30 frames, so the scene changes in frame 32. The default delay gives 122.
    for (const Case& c : {Case{{}, 120}, Case{0.5f, 30}}) {
        SCOPED_TRACE(c.framesUp);
        open("Empty");
        LoadingScreen& loading = makeLoadingScreen();
        if (c.delayAfterLoading) loading.delayAfterLoading = *c.delayAfterLoading;
        frames(1);
        // In frame 1, as a click would: the load is read by the end of that frame.
        game().input().queue(
            input::Call{"Loading", "LoadingScreen", "StartLoading", std::string("ATE1")});
        frames(1);
        ASSERT_TRUE(loading.object().activeSelf());
        const std::int64_t ready = game().time().frameCount;
        // The routine sees the load ready in the next frame and holds it from then on.
        EXPECT_EQ(frameOfSceneChange(300), ready + 1 + c.framesUp);
        EXPECT_EQ(scene(), "ATE1");
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(FlowTest, StartLoadingWhileLoadingKeepsTheLoadAlreadyRunning) {
    LoadingScreen& loading = makeLoadingScreen();
    frames(1);
    game().input().queue(
        input::Call{"Loading", "LoadingScreen", "StartLoading", std::string("ATE1")});
    frames(30); // frames 1..30
    loading.StartLoading("NextScene");
    // The same sum as for a single load: called in frame 1, seen ready in frame 2, held for 120,
    // so frame 122. A delay begun again by the second call would end later.
    EXPECT_EQ(frameOfSceneChange(300), 1 + 1 + 120);
    EXPECT_EQ(scene(), "ATE1");
    EXPECT_TRUE(log().empty());
}

// What the reload must bring back: every object's place in the tree and its state.
std::vector<std::string> snapshot(const Game& game) {
    std::vector<std::string> out;
    // Parents come before their children and siblings keep their order, so a moved object changes
    // the result too. Inactive objects are included. The lambda takes itself as an argument
    // because it cannot name itself.
    auto visit = [&](auto& self, const SceneObject& o) -> void {
        const Vec3 p = o.position(), s = o.localScale();
        std::string line =
            o.path() + " tag=" + o.tag() + " active=" + std::to_string(o.activeSelf()) +
            " at=" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
            " scale=" + std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.z);
        for (const auto& c : o.components())
            line += " " + c->className();
        if (const auto* label = o.getComponent<TextLabel>()) line += " text=" + label->text;
        out.push_back(line);
        for (const SceneObject* child : o.children())
            self(self, *child);
    };
    for (const SceneObject* root : game.roots())
        visit(visit, *root);
    return out;
}

TEST_F(FlowTest, ReloadRestoresTheSceneDataWhileTheStoreKeepsWhatWasWritten) {
    open("Reload");
    // Taken before any frame has run, so it holds the scene data as loaded, without what scripts
    // do to it once they start.
    const std::vector<std::string> authored = snapshot(game());
    frames(1);

    Ref<SceneObject> shown = game().findByPath("Shown");
    shown->setActive(false);
    game().findByPath("Hidden")->setActive(true);
    game().findByPath("Moved")->setPosition({9, 9, 9});
    game().findByPath("Moved")->setLocalScale({1, 1, 1});
    game().findByPath("Sign")->getComponent<TextLabel>()->text = "changed";
    game().destroy(*game().findByPath("Parent/Child"));
    make("Extra");
    game().findByPath("Wallet")->getComponent<CoinsManager>()->AddCoins(300);
    game().store().setInt("ClickCount_0", 7);
    frames(1);
    // Makes sure the changes took hold; otherwise the comparison after the reload would prove
    // nothing.
    ASSERT_NE(snapshot(game()), authored);

    game().input().queue(input::Click{"ReloadButton"});
    frames(1);
    // The name is the same before and after a reload, so the dead Ref checked next is what shows
    // that the objects were replaced.
    ASSERT_EQ(scene(), "Reload");
    EXPECT_FALSE(shown); // rebuilt, not patched
    // Must come before the next frame, in which the wallet writes the stored coins into its label
    // and the tree no longer matches the scene data.
    EXPECT_EQ(snapshot(game()), authored);

    frames(1); // the rebuilt wallet starts from the store
    EXPECT_EQ(game().findByPath("Coins")->getComponent<TextLabel>()->text, "300");
    // Compares the whole store, so a key lost or added by the reload fails as well as a changed
    // value.
    EXPECT_EQ(preferencesJson(game().store()),
              (nlohmann::json{{"ClickCount_0", 7}, {"PlayerCoins", 300}}));
    EXPECT_TRUE(log().empty());
}

} // namespace
} // namespace tapfall

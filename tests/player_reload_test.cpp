// The desktop player's reload of an edited scene (platform/player_reload.h), headless: what a
// reload keeps, what a broken edit leaves running, and when the watch sees a change.

#include "engine/camera.h"
#include "engine/content.h"
#include "engine/game.h"
#include "engine/preferences_store.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "platform/player_reload.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

namespace tapfall {
namespace {

using testing::TempDir;
using testing::writeFile;

// A scene of a camera and a label with `text`, of the class `label`.
std::string labelScene(const std::string& text, const std::string& label = "TextLabel") {
    return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
  {"name": "Label", "rect": {}, "components": [{"class": ")" +
           label + R"(", "text": ")" + text + R"("}]}]})";
}

struct ReloadTest : ::testing::Test {
    ReloadTest() {
        std::filesystem::create_directories(dir.path() / "scenes");
        writeFile(dir.path() / "scenes.json", R"({"scenes": ["Label"]})");
        writeFile(dir.path() / "scenes/Label.json", labelScene("old"));
        GameOptions o;
        o.contentDirectory = dir.path();
        game.emplace(o);
        EXPECT_TRUE(game->start("Label"));
    }
    // Looks the label up afresh on each call, so it reads the scene of the moment and not an
    // object from before a reload.
    std::string text() { return game->findByPath("Label")->getComponent<TextLabel>()->text; }
    // One frame, with the reload key pressed.
    void reloadFrame(SceneReloader& reloader) {
        reloader.beforeStep(std::chrono::steady_clock::now(), true);
        game->step(1.0 / 60);
        reloader.afterStep();
    }

    // Declared before the game, so the folder is made first and outlives it. The game is optional
    // because its content files must be written before it is constructed.
    TempDir dir{"reload"};
    std::optional<Game> game;
};

TEST_F(ReloadTest, AnEditShowsKeepingTheStoreAndTheCameraAndABrokenOneKeepsTheLastGoodScene) {
    SceneReloader reloader(*game, {}, false);
    game->store().setInt("coins", 40);
    // Away from the (0, 0, -10) in the scene file, so that a camera put back by the reload would
    // show.
    game->findByPath("Camera")->setPosition({3, 2, -10});

    writeFile(dir.path() / "scenes/Label.json", labelScene("broken", "TextLabl"));
    reloadFrame(reloader);
    EXPECT_EQ(reloader.problem(),
              "scenes/Label.json:3:58: Label: unknown class \"TextLabl\"; did you mean "
              "\"TextLabel\"?");
    EXPECT_EQ(text(), "old");

    writeFile(dir.path() / "scenes/Label.json", labelScene("new"));
    reloadFrame(reloader);
    EXPECT_EQ(reloader.problem(), "");
    EXPECT_EQ(text(), "new");
    EXPECT_EQ(game->store().getInt("coins"), 40);
    EXPECT_EQ(mainCamera(*game)->object().position(), (Vec3{3, 2, -10}));
    EXPECT_FALSE(game->contentFailed());
}

TEST_F(ReloadTest, TheWatchSeesAWrittenAddedOrRemovedFileAtItsNextLookOnly) {
    ContentWatch watch({dir.path()});
    auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(watch.changed(now));
    // Moves `now` itself on by one interval; a plain `now` afterwards repeats the time of the last
    // look. No real waiting is needed.
    const auto next = [&] { return now += ContentWatch::kInterval; };
    EXPECT_FALSE(watch.changed(next())); // nothing changed

    // From 3 characters to 13, so the file's size changes along with its contents.
    writeFile(dir.path() / "scenes/Label.json", labelScene("a longer text"));
    EXPECT_FALSE(watch.changed(now)); // not yet time to look
    EXPECT_TRUE(watch.changed(next()));
    // A change is reported once, then becomes the state to compare with.
    EXPECT_FALSE(watch.changed(next()));

    // The scene list does not name this file; being in the watched folder is enough.
    writeFile(dir.path() / "scenes/Other.json", "{}");
    EXPECT_TRUE(watch.changed(next()));
    std::filesystem::remove(dir.path() / "scenes/Other.json");
    EXPECT_TRUE(watch.changed(next()));
}

} // namespace
} // namespace tapfall

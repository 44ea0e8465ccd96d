// The sky material: its blend, the scene's own sky, its look restored at every load, and bad
// sky files refused with the file and the key.

#include "engine/game.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "engine/sky.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

namespace tapfall::testing {
namespace {

// The midpoint of exposures 1 and 3 is 2, and alpha is blended like the other channels: 1 and 0
// give 0.5.
TEST(SkyMaterial, BlendInterpolatesEveryPropertyAndMayWriteIntoItsOwnEnd) {
    SkyMaterial from, to;
    from.topColor = {0, 0, 0, 1};
    from.horizonColor = {1, 1, 1, 1};
    from.exposure = 1;
    to.topColor = {1, 0.5f, 0, 0};
    to.horizonColor = {0, 0, 0, 1};
    to.exposure = 3;

    SkyMaterial out;
    out.blend(from, to, 0.5f);
    EXPECT_EQ(out.topColor, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(out.horizonColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(out.exposure, 2);

    // Blending into the material blended from: each step starts from the last result.
    from.blend(from, to, 0.5f);
    // Two half steps cover three quarters of the way: red goes 0, 0.5, 0.75 and exposure 1, 2,
    // 2.5. A blend that read a property after overwriting it would miss these values.
    from.blend(from, to, 0.5f);
    EXPECT_EQ(from.topColor, (Color{0.75f, 0.375f, 0, 0.25f}));
    EXPECT_FLOAT_EQ(from.exposure, 2.5f);
}

class SkyScene : public ::testing::Test {
protected:
    // Paths are relative to the content directory, and folders such as "skies" are made on the
    // way, so a test can write its files in any order.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir_.path() / path).parent_path());
        writeFile(dir_.path() / path, text);
    }
    // The capture is attached to the game's log, so it goes first. The next call of game() builds
    // both again, and that new game reads the files as they are by then.
    void relaunch() {
        capture_.reset();
        game_.reset();
    }
    // Built on first use, so that a test can write its content beforehand. The capture is attached
    // before start is called and so sees the errors of a refused scene.
    Game& game() {
        if (!game_) {
            GameOptions o;
            o.contentDirectory = dir_.path();
            game_ = std::make_unique<Game>(o);
            capture_ = std::make_unique<LogCapture>(game_->log());
        }
        return *game_;
    }
    // Members are destroyed in reverse order: the capture, then the game whose log it uses, then
    // the directory the game reads from.
    TempDir dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<LogCapture> capture_;
};

TEST_F(SkyScene, EachSceneHasItsSkyAndALoadRestoresItsLook) {
    write("scenes.json", R"({"scenes": ["Day", "Plain"]})");
    write("scenes/Day.json", R"({"sky": "skies/day.json", "objects": []})");
    write("scenes/Plain.json", R"({"objects": []})");
    write("skies/day.json", R"({"top": "#0000FF", "horizon": "#FFFFFF", "exposure": 0.5})");

    ASSERT_TRUE(game().start("Day"));
    SkyMaterial& sky = game().environment().sky();
    EXPECT_EQ(sky.path, "skies/day.json");
    EXPECT_EQ(sky.topColor, (Color{0, 0, 1, 1}));
    // A copy, not a reference, so that it still holds the first light after the sky has been
    // changed.
    const Color ambient = game().environment().ambientLight();
    EXPECT_GT(ambient.b, ambient.r); // a blue sky lights the scene blue

    // A script darkens the sky; the ambient light follows only when refreshed.
    sky.exposure = 0;
    EXPECT_EQ(game().environment().ambientLight(), ambient);
    game().environment().refreshLighting();
    EXPECT_EQ(game().environment().ambientLight(), (Color{0, 0, 0, 1}));

    game().scenes().loadScene("Plain");
    game().step(1.0 / 60);
    EXPECT_NE(&game().environment().sky(), &sky); // the default sky

    game().scenes().loadScene("Day");
    game().step(1.0 / 60);
    // The reference taken in the first scene is used across two loads, so the material has to stay
    // at the same address. Its exposure is back at 0.5 although it was left at 0, and the ambient
    // light follows without a call to refreshLighting.
    EXPECT_EQ(&game().environment().sky(), &sky); // the same material, with its look as read
    EXPECT_FLOAT_EQ(sky.exposure, 0.5f);
    EXPECT_EQ(game().environment().ambientLight(), ambient);
}

TEST_F(SkyScene, BadSkiesAreRefusedWithTheFileAndTheKey) {
    // Each pair is a sky file and a part of the message it must cause. The second file is refused
    // for giving both a single color and a top, the fourth for a channel of 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"([1, 2])", "skies/s.json: expected a sky"},
        {R"({"color": "#000000", "top": "#000000"})", "skies/s.json: expected a sky"},
        {R"({"top": "#000000", "horizon": "red"})", "skies/s.json: \"horizon\": expected"},
        {R"({"color": [0, 0, 2]})", "from 0 to 1"},
        {R"({"color": "#000000", "exposure": -1})", "\"exposure\": expected a number from 0 to 8"},
        {R"({"color": "#000000", "glow": 1})", "unknown key \"glow\""},
    };
    write("scenes.json", R"({"scenes": ["S"]})");
    write("scenes/S.json", R"({"sky": "skies/s.json", "objects": []})");
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        write("skies/s.json", file);
        relaunch();
        EXPECT_FALSE(game().start("S"));
        // back() on an empty list is undefined, so the test stops here if nothing was logged.
        ASSERT_FALSE(capture_->entries().empty());
        const std::string& message = capture_->entries().back().message;
        EXPECT_NE(message.find("scenes/S.json: \"sky\": "), std::string::npos) << message;
        EXPECT_NE(message.find(why), std::string::npos) << message;
    }

    // Here the fault is in the scene file itself: "sky" must be a path, and 3 is a number.
    write("scenes/S.json", R"({"sky": 3, "objects": []})");
    relaunch();
    EXPECT_FALSE(game().start("S"));
    EXPECT_NE(capture_->entries().back().message.find("expected the path of a sky material"),
              std::string::npos);
}

} // namespace
} // namespace tapfall::testing

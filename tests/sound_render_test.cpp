// Sound players, renderers and cameras as scene data gives them, what the runner's tree dump
// shows of them, and the record of what a sound player played.

#include "app/runner.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/render.h"
#include "game_fixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace tapfall::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kMedia = fs::path(TAPFALL_TEST_DATA_DIR) / "media";

// Throws for a wrong path as well as for a missing component, so a test gets a usable reference or
// ends with the path in the message. The reference points into the game and holds only as long as
// the object does.
template <class T>
T& componentAt(Game& game, std::string_view path) {
    SceneObject* o = game.findByPath(path);
    if (!o || !o->getComponent<T>()) throw std::runtime_error("nothing at " + std::string(path));
    return *o->getComponent<T>();
}

TEST(MediaScene, ComponentsTakeTheirSceneValues) {
    GameOptions options;
    options.contentDirectory = kMedia;
    Game game(options);
    ASSERT_TRUE(game.start());

    const Camera& eye = componentAt<Camera>(game, "Eye");
    EXPECT_TRUE(eye.orthographic);
    EXPECT_EQ(eye.fieldOfView, 40);
    EXPECT_EQ(eye.orthographicSize, 3);
    EXPECT_EQ(eye.nearClip, 1);
    EXPECT_EQ(eye.farClip, 50);
    EXPECT_EQ(eye.background, (Color{0, 0, 0, 1}));

    const MeshRenderer& ball = componentAt<MeshRenderer>(game, "Ball");
    EXPECT_FALSE(ball.enabled);
    // The renderer's own color is separate from its material's: green here, red there, and neither
    // overwrites the other.
    EXPECT_EQ(ball.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(ball.mesh, PrimitiveMesh::Sphere);
    ASSERT_NE(ball.material, nullptr);
    EXPECT_EQ(ball.material->color, (Color{1, 0, 0, 1}));

    const SpriteRenderer& flag = componentAt<SpriteRenderer>(game, "Flag");
    ASSERT_NE(flag.sprite, nullptr);
    EXPECT_EQ(flag.sprite->path, "sprites/flag.png");
    EXPECT_EQ(flag.sortingOrder, 3);
    EXPECT_TRUE(flag.flipX);

    const SoundPlayer& speaker = componentAt<SoundPlayer>(game, "Ball");
    EXPECT_EQ(speaker.volume, 0.5f);
    ASSERT_NE(speaker.clip, nullptr);
    EXPECT_EQ(speaker.clip->path, "sounds/tap.wav");
}

TEST(MediaScene, TheTreeDumpShowsRenderersAndSounds) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const fs::path tree =
        fs::path(::testing::TempDir()) / ("tapfall-media-" + std::to_string(::getpid()) + ".json");
    std::ostringstream out, err;
    ASSERT_EQ(
        runRunner({"--content", kMedia.string(), "--frames", "3", "--dump-tree", tree.string()},
                  out, err),
        0)
        << err.str();
    std::ifstream in(tree);
    const json dump = json::parse(in);
    fs::remove(tree);

    // Indexed by path, so the checks do not depend on the order in which the dump lists the
    // objects.
    std::map<std::string, json> byPath;
    for (const json& o : dump["objects"])
        byPath[o["path"].get<std::string>()] = o;
    EXPECT_EQ(byPath["Ball"]["renderer"], json::parse(R"({"enabled": false})"));
    // Played once as the scene came in, in frame 0.
    EXPECT_EQ(byPath["Ball"]["sounds"],
              json::parse(R"([{"frame": 0, "clip": "sounds/tap.wav", "oneShot": false}])"));
    EXPECT_EQ(byPath["Flag"]["renderer"], json::parse(R"({"enabled": true})"));
    // An object without a sound player has no "sounds" key at all, while a player that has played
    // nothing gives an empty list.
    EXPECT_FALSE(byPath["Flag"].contains("sounds"));
    // Nothing to play without a clip.
    EXPECT_EQ(byPath["Silent"]["sounds"], json::array());
    EXPECT_FALSE(byPath["Eye"].contains("renderer"));
}

// What a player played, "frame clip" with " once" for a one-shot.
std::vector<std::string> playedBy(const SoundPlayer& player) {
    // One line per play in the order recorded, so comparing the whole list also catches a play too
    // many.
    std::vector<std::string> out;
    for (const SoundPlayer::Played& p : player.played())
        out.push_back(std::to_string(p.frame) + " " + p.clip + (p.oneShot ? " once" : ""));
    return out;
}

// The players take the address of a clip, so the clips are members and stay in place for the whole
// test.
class Sounds : public GameTest {
protected:
    SoundClip tap{"sounds/tap.wav"};
    SoundClip coin{"sounds/coin.wav"};
};

// Each case activates a speaker twice. With playOnStart alone the list ends at one play; with
// playWhenShown it has two, and setting both flags still gives one play for each activation.
TEST_F(Sounds, PlayOnStartPlaysAtTheFirstActivationOnlyAndPlayWhenShownAtEveryOne) {
    struct Case {
        bool onStart, whenShown;
        bool playsAgain;
    };
    const Case cases[] = {
        {true, false, false},
        {false, true, true},
        {true, true, true}, // once at each activation, never twice
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.onStart) + std::to_string(c.whenShown));
        SceneObject& speaker = game->createObject("Speaker");
        // Switched off before the player is added, so that the clip and the flags are set by the
        // time of the first activation.
        speaker.setActive(false);
        SoundPlayer& player = speaker.addComponent<SoundPlayer>();
        player.clip = &tap;
        player.playOnStart = c.onStart;
        player.playWhenShown = c.whenShown;
        frames(2);
        EXPECT_EQ(playedBy(player), std::vector<std::string>{});

        // The number is read at the activation, before the next frame() runs, and the play must
        // carry exactly that number.
        std::vector<std::string> expected{std::to_string(game->time().frameCount) +
                                          " sounds/tap.wav"};
        speaker.setActive(true);
        frame();
        if (c.playsAgain)
            expected.push_back(std::to_string(game->time().frameCount) + " sounds/tap.wav");
        // Switching off and on again makes the second activation, the one that playOnStart must
        // ignore.
        speaker.setActive(false);
        speaker.setActive(true);
        frame();
        EXPECT_EQ(playedBy(player), expected);
        // Removes the speaker so that the next case starts without it.
        game->destroy(speaker);
    }
}

// Follows each play to both places, the player's own record and the sink. A call between two
// frames carries the number of the frame just run, so the coin after the first frame is recorded
// under 0 and the tap after the second under 1.
TEST_F(Sounds, EveryPlayIsRecordedWithItsFrameAndReachesTheSink) {
    struct Sink : AudioSink {
        std::vector<std::string> heard;
        void play(const SoundClip& clip, float volume, bool oneShot,
                  const SoundPlayer& player) override {
            // std::to_string writes a float with six decimals, so a volume of 0.25 is heard as
            // 0.250000.
            heard.push_back(player.object().name() + " " + clip.path + " " +
                            std::to_string(volume) + (oneShot ? " once" : ""));
        }
    } sink;
    start();
    SoundPlayer& player = game->createObject("Speaker").addComponent<SoundPlayer>();
    player.volume = 0.25f;
    game->setAudioSink(&sink);
    frame();
    // This call and the next have nothing to play, and must leave no trace in the record or at the
    // sink.
    player.Play(); // no clip of its own yet
    player.PlayOneShot(nullptr);
    // A one-shot brings its own clip, so it plays although the player has none, and it still goes
    // out at the player's volume.
    player.PlayOneShot(&coin);
    frame();
    player.clip = &tap;
    player.Play();
    EXPECT_EQ(playedBy(player),
              (std::vector<std::string>{"0 sounds/coin.wav once", "1 sounds/tap.wav"}));
    EXPECT_EQ(sink.heard, (std::vector<std::string>{"Speaker sounds/coin.wav 0.250000 once",
                                                    "Speaker sounds/tap.wav 0.250000"}));
}

} // namespace
} // namespace tapfall::testing

// The animation controller: playing states, transitions on triggers, bools and state ends,
// cross-fades, additive tracks that combine with scripted moves, and its scene data.

#include "engine/animation.h"
#include "tests/game_fixture.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

namespace tapfall::testing {
namespace {

// Widens to twice the width at 0.2 s and is back at rest at 0.4 s, without looping. Between two
// keys the value runs in a straight line, so at 0.3 s x is 1.5, halfway from 2 to 1.
AnimationState squash() {
    AnimationState s;
    s.name = "Squash";
    s.length = 0.4f;
    s.scale = {{0, {1, 1, 1}}, {0.2f, {2, 0.5f, 1}}, {0.4f, {1, 1, 1}}};
    return s;
}

// A looping rest pose of one key. It gives the tests a starting state that holds scale 1 until
// something else is played.
AnimationState idle() {
    AnimationState s;
    s.name = "Idle";
    s.loop = true;
    s.scale = {{0, {1, 1, 1}}};
    return s;
}

class AnimationTest : public GameTest {
protected:
    // The controller is added with no states, so each test fills them in and runs one frame to let
    // the first state start. The frame run here uses up the one without frame time, so that later
    // counts of tenths add up exactly.
    AnimationTest() {
        start();
        object = &game->createObject("Thing");
        animator = &object->addComponent<AnimationController>();
        frame(); // the first frame has no frame time
    }
    // Frames of exactly 0.1 s make the keyframe times land on frames.
    void tenths(int count) { frames(count, 0.1); }

    SceneObject* object = nullptr;
    AnimationController* animator = nullptr;
};

TEST_F(AnimationTest, PlayedStateMovesAlongItsKeysAndHoldsItsLastPose) {
    animator->states = {idle(), squash()};
    frame(); // the first state plays by default
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->Play("Squash");
    // Two tenths land on the key at 0.2 s, and the third is halfway back to rest. The five after
    // it run to 0.8 s, twice the state's length, and with no transition to leave by the state
    // stays current in its last pose.
    tenths(2);
    EXPECT_NEAR(object->localScale().x, 2, 1e-5);
    EXPECT_NEAR(object->localScale().y, 0.5, 1e-5);
    tenths(1);
    EXPECT_NEAR(object->localScale().x, 1.5, 1e-5);
    tenths(5);
    EXPECT_EQ(object->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(animator->currentState(), "Squash");
    EXPECT_GE(animator->normalizedTime(), 1);
}

TEST_F(AnimationTest, TransitionsFollowTriggersBoolsAndStateEnds) {
    AnimationState jump = squash();
    jump.name = "Jump";
    animator->states = {idle(), jump};
    // The fields are source, target, trigger, bool, the value wanted of the bool, whether to wait
    // for the state's end, and fade length. The last entry names no source, and below it fires out
    // of Idle.
    animator->transitions = {{"Idle", "Jump", "Jump", "", true, false, 0},
                             {"Jump", "Idle", "", "", true, true, 0},
                             {"", "Jump", "", "Airborne", true, false, 0}};
    frame();
    animator->SetTrigger("Jump");
    frame();
    EXPECT_EQ(animator->currentState(), "Jump");
    // Jump lasts 0.4 s, so five tenths pass its end with a frame to spare for the transition back.
    tenths(5); // played to its end
    EXPECT_EQ(animator->currentState(), "Idle");
    tenths(3); // the trigger was used up
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetBool("Airborne", true);
    frame();
    EXPECT_EQ(animator->currentState(), "Jump");
}

TEST_F(AnimationTest, CrossFadeBlendsFromThePoseBeforeOverAFractionOfTheNewState) {
    AnimationState big;
    big.name = "Big";
    big.length = 1;
    big.scale = {{0, {3, 3, 3}}};
    animator->states = {idle(), big};
    frame();
    // The fade lasts 0.5 s. After 0.1 s the new pose weighs 0.2, so x is 1 + 0.2 * (3 - 1) = 1.4,
    // and after 0.5 s it is fully 3.
    animator->CrossFade("Big", 0.5f); // half of one second
    tenths(1);
    EXPECT_NEAR(object->localScale().x, 1.4, 1e-5);
    tenths(4);
    EXPECT_NEAR(object->localScale().x, 3, 1e-5);
}

TEST_F(AnimationTest, AdditiveTrackAddsItsRiseToAScriptedDrift) {
    AnimationState rise;
    rise.name = "Rise";
    rise.additive = true;
    rise.length = 1;
    rise.position = {{0, {0, 0, 0}}, {1, {0, 3, 0}}};
    animator->states = {rise};
    // Each frame the script moves z by 0.2 and the track then adds its own change of 0.3 to y,
    // giving z 2 and y 3 after ten. A track that set the position outright would put z back to its
    // key's 0 every frame.
    for (int i = 0; i < 10; ++i) {
        object->setLocalPosition(object->localPosition() + Vec3{0, 0, 0.2f}); // the drift
        tenths(1);
    }
    EXPECT_NEAR(object->localPosition().y, 3, 1e-4);
    EXPECT_NEAR(object->localPosition().z, 2, 1e-4);
}

TEST_F(AnimationTest, UnknownStateWarnsAndKeepsTheCurrentOne) {
    LogCapture log(game->log());
    animator->states = {idle()};
    frame();
    // The warning comes from the call itself, with no frame in between. The capture was opened
    // before the states were set, so a single entry also shows that starting Idle logs nothing.
    animator->Play("Nope");
    EXPECT_EQ(animator->currentState(), "Idle");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.entries()[0].message, "AnimationController on \"Thing\": no state \"Nope\"");
}

TEST(AnimationData, StatesAndTransitionsReadFromSceneDataAndBadOnesAreRefused) {
    // Wraps one controller's JSON in a scene with a single object, "Pipe".
    const auto scene = [](const std::string& controller) {
        return R"({"objects": [{"name": "Pipe", "components": [)" + controller + "]}]}";
    };
    const std::string good = R"({"class": "AnimationController", "defaultState": "PipeIdle",
        "states": [{"name": "PipeIdle", "loop": true},
                   {"name": "PipeAnim", "length": 0.33, "scale": [[0, [1, 1, 1]], [0.33, [1.2, 0.8, 1]]]}],
        "transitions": [{"from": "PipeAnim", "to": "PipeIdle", "atEnd": true, "duration": 0.1}]})";
    // Each controller is paired with a piece of the message that must refuse it. Each has one
    // mistake, so the message can only be about that: the transition to "A", for example, is
    // complete but for a condition.
    const std::vector<std::pair<std::string, std::string>> bad{
        {R"({"class": "AnimationController", "states": [{"length": 1}]})", "needs a \"name\""},
        {R"({"class": "AnimationController", "states": [{"name": "A", "length": 0}]})",
         "positive number"},
        {R"({"class": "AnimationController", "states": [{"name": "A", "scale": [[0, [1, 1]]]}]})",
         "keyframe"},
        {R"({"class": "AnimationController", "transitions": [{"to": "A"}]})",
         "exactly one condition"},
        {R"({"class": "AnimationController", "transitions": [{"to": "A", "atEnd": true, "when": 1}]})",
         "unknown key \"when\""},
    };
    // Writes the scene list and the scene into the directory, then starts a game on them. The
    // capture is attached before start(), because the errors wanted here are logged while the
    // scene loads. The caller owns the capture and deletes it while the game still exists; it
    // declares the directory before the game, so that the files outlive the game.
    auto load = [&](const std::string& controller, LogCapture*& capture, std::unique_ptr<Game>& g,
                    TempDir& dir) {
        writeFile(dir.path() / "scenes.json", R"({"scenes": ["S"]})");
        std::filesystem::create_directories(dir.path() / "scenes");
        writeFile(dir.path() / "scenes" / "S.json", scene(controller));
        GameOptions o;
        o.contentDirectory = dir.path();
        g = std::make_unique<Game>(o);
        capture = new LogCapture(g->log());
        return g->start("S");
    };
    {
        TempDir dir;
        std::unique_ptr<Game> g;
        LogCapture* capture = nullptr;
        ASSERT_TRUE(load(good, capture, g, dir));
        auto* a = g->findByPath("Pipe")->getComponent<AnimationController>();
        ASSERT_EQ(a->states.size(), 2u);
        EXPECT_EQ(a->states[1].scale.size(), 2u);
        EXPECT_FLOAT_EQ(a->transitions[0].duration, 0.1f);
        delete capture;
    }
    for (const auto& [controller, why] : bad) {
        SCOPED_TRACE(controller);
        TempDir dir;
        std::unique_ptr<Game> g;
        LogCapture* capture = nullptr;
        EXPECT_FALSE(load(controller, capture, g, dir));
        // A refused scene fails the start with one log entry, not a run of follow-up errors.
        ASSERT_EQ(capture->entries().size(), 1u);
        EXPECT_NE(capture->entries()[0].message.find(why), std::string::npos)
            << capture->entries()[0].message;
        delete capture;
    }
}

} // namespace
} // namespace tapfall::testing

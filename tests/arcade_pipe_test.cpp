// The arcade's pipe: the tap rule, its slides and the wrap at the edges, catches and game over,
// and what a pause holds.

#include "arcade/CameraShake.h"
#include "arcade/ObjectPooling.h"
#include "arcade/PipeAnim.h"
#include "arcade/PipeKeys.h"
#include "arcade_play_fixture.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/time.h"

#include <limits>

namespace tapfall::testing {
namespace {

// SetUp opens the scene for each test, and tests that loop over cases open it again for a fresh
// pipe. Object references taken before such a reopening belong to the ended game; pipe() and x()
// look the pipe up on each call, so they stay usable.
class PipeTest : public ArcadePlayTest {
protected:
    void SetUp() override { open("Pipe"); }

    SceneObject& pipe() { return at("Pipe"); }
    float x() { return pipe().position().x; }
    // A tap at a horizontal screen position, in the input step of one frame.
    void tap(float at) {
        // Press and release are both queued before the frame runs. The height 900 falls inside the
        // button's 850 to 950 in the button test, so there the horizontal position alone decides
        // whether the button is hit.
        game().input().queue(input::PointerDown{{at, 900}});
        game().input().queue(input::PointerUp{{at, 900}});
        frames(1);
    }
    // 800 is right of the middle and inside the edge only on a screen more than 800 and less than
    // 1600 wide.
    void tapRight() { tap(800); }
    std::string animState() {
        return at("Pipe/Anim").getComponent<AnimationController>()->currentState();
    }
    // Lets a body fall into the pipe from 2 units above it: true once the pipe has reported it.
    bool dropIntoThePipe(SceneObject& body, const std::function<bool()>& reported) {
        // The body falls at x 0, so the pipe must still be on its starting lane. It is placed
        // before it is activated, so it never takes part from its old position.
        body.setPosition({0, -2, 0});
        body.setActive(true);
        // Two seconds of frames at most. Checking after each one returns in the very frame of the
        // report, which the timings measured by the callers count from.
        for (int k = 0; k < 120; ++k) {
            frames(1);
            if (reported()) return true;
        }
        return false;
    }
};

TEST_F(PipeTest, ATapLeftOfTheMiddleMovesLeftRightOfItMovesRightAndTheMiddleAndEdgesDoNothing) {
    struct Case {
        float width;
        float at;
        float endX;
    };
    // The middle is half the width in whole pixels: 1081 gives 540, so 540 does nothing although
    // the exact half is 540.5. Position 1080 is the edge of a 1080 screen but an ordinary right
    // tap on a 1081 one.
    const Case cases[] = {
        {1080, 539, -1.5f}, {1080, 540, 0},     {1080, 541, 1.5f},  {1080, 1, -1.5f},
        {1080, 0, 0},       {1080, 1079, 1.5f}, {1080, 1080, 0},    {1081, 539, -1.5f},
        {1081, 540, 0},     {1081, 541, 1.5f},  {1081, 1080, 1.5f}, {1081, 1081, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, at " + std::to_string(c.at));
        open("Pipe");
        game().input().setScreenSize(c.width, 1920);
        tap(c.at);
        seconds(0.5);
        // The pipe rests at z 0.5 at the start and a finished slide leaves it at z 0, so an
        // unchanged 0.5 shows that no slide ran at all.
        EXPECT_EQ(pipe().position(), (Vec3{c.endX, -4, c.endX == 0 ? 0.5f : 0}));
    }
    // The fixture's log outlives each reopened game, so this one check covers every case of the
    // loop.
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PipeTest, ATapDuringASlideIsDroppedAndASlideFinishesAfterTheGameEnds) {
    struct Case {
        const char* name;
        bool endGame;
        float afterNextTap;
    };
    const Case cases[] = {{"a second tap", false, 3}, {"game over", true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Pipe");
        tapRight();
        frames(3);
        if (c.endGame)
            manager().isGameOver = true;
        else
            tapRight();
        seconds(0.5);
        // One lane is 1.5 wide. A second tap that was queued or added to the slide would end at 3,
        // and a slide cut short by game over would stop before 1.5.
        EXPECT_EQ(x(), 1.5f);
        tapRight(); // idle now: taken unless the game is over
        seconds(0.5);
        EXPECT_EQ(x(), c.afterNextTap);
    }
}

TEST_F(PipeTest, ATapOnAButtonIsTheButtonsAndDoesNotMoveThePipe) {
    SceneObject& object = game().createObject("Button");
    UiRect rect;
    // The offset counts from the middle of the screen: 540 - 300 = 240 and 960 - 60 = 900, which
    // is where the first tap lands.
    rect.position = {-300, -60}; // 190 to 290 across, 850 to 950 up
    object.setRect(rect);
    game().input().setScreenSize(1080, 1920);
    int clicks = 0;
    Button& button = object.addComponent<Button>();
    button.addListener(button, [&] { ++clicks; });
    tap(240);
    seconds(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(x(), 0);
    tap(100); // beside the button
    seconds(0.5);
    EXPECT_EQ(x(), -1.5f);
}

TEST_F(PipeTest, TheArrowKeysSlideThePipeOnceAPressAndNotOnceTheGameIsOver) {
    ASSERT_TRUE(pipe().getComponent<PipeKeys>());
    game().input().queue(input::Key{"Right"});
    frames(1);
    game().input().queue(input::Key{"Right"}); // during the slide: dropped
    seconds(0.5);
    EXPECT_EQ(x(), 1.5f);
    game().input().queue(input::Key{"Left"});
    seconds(0.5);
    EXPECT_EQ(x(), 0);
    manager().isGameOver = true;
    game().input().queue(input::Key{"Left"});
    seconds(0.5);
    EXPECT_EQ(x(), 0);
}

TEST_F(PipeTest, PastAnEdgeThePipeWrapsOntoTheLaneAtTheOtherEdgeInTheFrameAfterItsSlideEnds) {
    struct Case {
        float start;
        float tapAt;
        float end;
        float wrapped;
    };
    // The outer lanes are at -4.5 and 4.5. A slide from 4.5 ends at 6, one lane too far, and the
    // pipe then reappears at -4.5.
    const Case cases[] = {{4.5f, 800, 6, -4.5f}, {-4.5f, 200, -6, 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        open("Pipe");
        pipe().setPosition({c.start, -4, 0.5f});
        tap(c.tapAt);
        bool pastTheEdgeWhileSliding = false;
        for (int k = 0; k < 30 && pipe().position() != Vec3{c.end, -4, 0}; ++k) {
            // 5.25 is halfway between the last lane and the end of the slide. The loop ends before
            // it looks at the final position, so the flag can come only from a frame in mid-slide;
            // a wrap made too early would leave it false.
            pastTheEdgeWhileSliding |= std::abs(x()) > 5.25f;
            frames(1);
        }
        EXPECT_TRUE(pastTheEdgeWhileSliding);
        ASSERT_EQ(pipe().position(), (Vec3{c.end, -4, 0}));
        frames(1);
        EXPECT_EQ(pipe().position(), (Vec3{c.wrapped, -4, 0}));
        frames(30);
        EXPECT_EQ(pipe().position(), (Vec3{c.wrapped, -4, 0}));
    }
}

TEST_F(PipeTest, ACaughtAnimalScoresOnePlaysTheCatchGoesBackToItsPoolAndAnimatesThePipe) {
    ObjectPooling& pool = *ObjectPooling::instance(game());
    SceneObject& animal = pool.GetRed();
    ASSERT_TRUE(dropIntoThePipe(animal, [&] { return manager().currentScore != 0; }));
    EXPECT_EQ(manager().currentScore, 1);
    EXPECT_FALSE(animal.activeSelf());
    // The pool hands out the same object again, which shows that deactivating the animal was
    // enough to return it.
    EXPECT_EQ(&pool.GetRed(), &animal);
    EXPECT_EQ(played("Pipe"), (std::vector<std::string>{"sounds/catch.wav"}));
    EXPECT_TRUE(pipe().getComponent<SoundPlayer>()->played()[0].oneShot);
    EXPECT_EQ(animState(), "PipeAnim");
    // This check and the one three frames later bracket the end of the clip; the further second
    // shows that it does not start again.
    seconds(0.3);
    EXPECT_EQ(animState(), "PipeAnim");
    frames(3); // 0.33 s after the catch
    EXPECT_EQ(animState(), "PipeIdle");
    seconds(1);
    EXPECT_EQ(animState(), "PipeIdle");
    EXPECT_FALSE(at("Pipe/Anim").getComponent<PipeAnim>()->playAnim);
    EXPECT_EQ(manager().currentScore, 1);
    EXPECT_FALSE(manager().isGameOver);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PipeTest, AScoreStopsAtItsMaximum) {
    manager().currentScore = std::numeric_limits<int>::max(); // as a "set" event may leave it
    ObjectPooling& pool = *ObjectPooling::instance(game());
    SceneObject& animal = pool.GetRed();
    // The score cannot rise here, so the animal's deactivation is the sign of the catch. Adding
    // one to the largest int would overflow.
    ASSERT_TRUE(dropIntoThePipe(animal, [&] { return !animal.activeSelf(); }));
    EXPECT_EQ(manager().currentScore, std::numeric_limits<int>::max());
}

TEST_F(PipeTest, AnythingWithoutTheCatchTagEndsTheGameAndShakesTheCamera) {
    SceneObject& rock = game().createObject("Rock");
    // The body makes the rock fall and the collider lets it meet the pipe; it is given no tag.
    rock.addComponent<Rigidbody2D>();
    rock.addComponent<BoxCollider2D>();
    ASSERT_TRUE(dropIntoThePipe(rock, [&] { return manager().isGameOver; }));
    EXPECT_EQ(played("Pipe"), (std::vector<std::string>{"sounds/over.wav"}));
    const CameraShake& shake = *CameraShake::instance(game());
    EXPECT_EQ(shake.shakeAmount, 0.05f);
    EXPECT_NEAR(shake.shakeTimer, 1, 0.02f); // less this frame's run-down
    EXPECT_TRUE(rock.activeSelf());
    EXPECT_EQ(manager().currentScore, 0);

    seconds(0.5);
    EXPECT_NE(at("Camera").position(), (Vec3{0, 0, -10}));
    tapRight();
    seconds(0.5);
    EXPECT_EQ(x(), 0);
    // The two half seconds and the frame of the hit together exceed the one-second shake, and the
    // timer runs on below zero.
    EXPECT_LT(shake.shakeTimer, 0);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PipeTest, APauseHoldsTheSpawnsTheSlidesAndTheCatchAnimation) {
    open("Spawn");
    seconds(0.5);
    SceneObject& animal = *flying().at(0);
    const Vec3 rising = animal.position();
    // Frames still run at scale 0, but game time stands still: five seconds of them add no spawn
    // and no movement.
    game().time().timeScale = 0;
    seconds(5);
    EXPECT_EQ(played("Spawner").size(), 1u);
    EXPECT_EQ(animal.position(), rising);
    game().time().timeScale = 1;
    seconds(1.6); // 2 s of game time since the first spawn
    EXPECT_EQ(played("Spawner").size(), 2u);
    EXPECT_NE(animal.position(), rising);

    open("Pipe");
    SceneObject& caught = ObjectPooling::instance(game())->GetBlue();
    ASSERT_TRUE(dropIntoThePipe(caught, [&] { return manager().currentScore != 0; }));
    game().time().timeScale = 0;
    // The tap is taken during the pause but its slide waits: the pipe keeps even its z of 0.5,
    // then reaches 1.5 without another tap once time runs again.
    tapRight();
    seconds(2);
    EXPECT_EQ(pipe().position(), (Vec3{0, -4, 0.5f}));
    EXPECT_EQ(animState(), "PipeAnim");
    game().time().timeScale = 1;
    seconds(0.5);
    EXPECT_EQ(x(), 1.5f);
    EXPECT_EQ(animState(), "PipeIdle");
    EXPECT_TRUE(takeLog().empty());
}

} // namespace
} // namespace tapfall::testing

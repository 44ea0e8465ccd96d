// The character and object movers: the jump, walking and falling, the drag over the ground
// plane, the steady turn and the animation button.

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/physics3d.h"
#include "engine/ui.h"
#include "movers/AutoRotate.h"
#include "movers/Drag3DModel.h"
#include "movers/PlayAnimationOnClick.h"
#include "movers/PlayerController3D_SimpleJump.h"
#include "movers/PlayerMovement.h"
#include "sandbox_fixture.h"
#include "tests/expect_near.h"

namespace tapfall::testing {
namespace {

// The tests count 64 of these frames to the second, so a speed of 2 units a second moves an object
// 2/64, or 0.03125, a frame. Expected positions are written as frames times speed times this.
constexpr float kFrame = static_cast<float>(kSandboxFrame);

// Gives each test a character whose jump script has already started with both its button and its
// animator. A test only has to click the button and step frames.
class JumpTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        character = &make("Character", {1, 0.5f, -2});
        animator = &character->addComponent<AnimationController>();
        jump = &character->addComponent<PlayerController3D_SimpleJump>();
        button = &make("JumpButton").addComponent<Button>();
        // Set before the first frame, because the script's start step adds the listener and
        // reports an error when there is no button.
        jump->jumpButton = button;
        frames(1); // started: the start position is recorded
    }
    SceneObject* character = nullptr;
    AnimationController* animator = nullptr;
    PlayerController3D_SimpleJump* jump = nullptr;
    Button* button = nullptr;
};

TEST_F(JumpTest, AJumpDriftsForwardUntilRaisedToTheTestHeightThenEndsAtTheStartPosition) {
    // Walked away before jumping: the jump still ends where the script started.
    character->setPosition({3, 0.5f, 0});
    button->click();
    // The flag drops inside the click itself, before another frame runs.
    EXPECT_FALSE(animator->GetBool("IsGrounded"));
    frames(8);
    // Eight frames at 2 units a second give z = 0.25. The height stays at 0.5: the jump script
    // drifts the character but does not raise it, so the test has to lift it by hand further down.
    expectNear(character->position(), {3, 0.5f, 8 * 2 * kFrame});

    // The second press is refused and changes nothing.
    button->click();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"warning Character is already jumping."}));
    frames(1);
    // The ninth frame adds one ordinary step, so the refused press neither restarted the jump nor
    // doubled the drift.
    expectNear(character->position(), {3, 0.5f, 9 * 2 * kFrame});

    // Just short of the test height the jump goes on; at it, the jump ends.
    character->setPosition({3, 2.49f, 1});
    frames(1);
    expectNear(character->position(), {3, 2.49f, 1 + 2 * kFrame});
    EXPECT_FALSE(animator->GetBool("IsGrounded"));
    character->setPosition({3, 2.5f, 1});
    frames(1);
    // The frame that ends the jump puts back all three coordinates, not just the height. The walk
    // to x = 3 and the drift along z are both lost.
    expectNear(character->position(), {1, 0.5f, -2});
    EXPECT_TRUE(animator->GetBool("IsGrounded"));
    frames(2);
    expectNear(character->position(), {1, 0.5f, -2}); // grounded: no drift

    // The jump that ended left the script ready for another, so this press logs no warning and the
    // drift begins again from z = -2.
    button->click(); // a new jump is taken
    frames(1);
    expectNear(character->position(), {1, 0.5f, -2 + 2 * kFrame});
    EXPECT_TRUE(takeLog().empty());
}

// Each of the two objects lacks exactly one thing: "Bare" has a button but no animator, "NoButton"
// an animator but no button.
TEST_F(JumpTest, WithoutAnAnimationControllerOrAButtonTheStartSaysWhatIsMissing) {
    SceneObject& bare = make("Bare", {0, 1, 0});
    auto& noAnimator = bare.addComponent<PlayerController3D_SimpleJump>();
    noAnimator.jumpButton = button;
    SceneObject& noButton = make("NoButton");
    noButton.addComponent<AnimationController>();
    noButton.addComponent<PlayerController3D_SimpleJump>();
    frames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{
                             "error PlayerController3D_SimpleJump: the AnimationController "
                             "component is missing from \"Bare\"",
                             "error PlayerController3D_SimpleJump on \"NoButton\": the jump "
                             "button has not been assigned in the scene data"}));
    button->click(); // only the character's own listener was added
    // Called directly because the click cannot reach this script. Had its start step added a
    // listener despite the missing animator, the click would have logged the same error and there
    // would be two lines instead of one.
    noAnimator.OnJumpButtonPressed();
    frames(4);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"error Animator component is missing."}));
    expectNear(bare.position(), {0, 1, 0});
}

class MovementTest : public SandboxTest {
protected:
    SceneObject& character(Vec3 at) {
        SceneObject& o = make("Character", at);
        o.addComponent<CharacterController>();
        o.addComponent<PlayerMovement>();
        return o;
    }
    // The block is one unit high around y = -0.5, which puts its top at y = 0. Heights in the
    // tests are therefore heights above the floor.
    void floor() {
        SceneObject& ground = make("Floor", {0, -0.5f, 0});
        ground.setLocalScale({40, 1, 40});
        ground.addComponent<BoxCollider>();
    }
    // Queued once, the values hold for all the later frames; the walking test relies on this for
    // its whole run.
    void axes(float horizontal, float vertical) {
        game->input().queue(input::Axis{"Horizontal", horizontal});
        game->input().queue(input::Axis{"Vertical", vertical});
    }
};

TEST_F(MovementTest, OffTheGroundItFallsTenUnitsASecondWithoutWalkingThenWalksInItsOwnAxes) {
    floor();
    SceneObject& walker = character({0, 3, 0});
    walker.setRotation(Quat::fromEuler({0, 90, 0}));
    axes(1, 0.5f);
    // This frame only starts the scripts and moves nothing, so it is kept apart from the frames
    // that are counted.
    frames(1);
    frames(8);
    // 3 - 80/64 = 1.75. Both axes are held the whole time, yet x and z stay 0.
    expectNear(walker.position(), {0, 3 - 8 * 10 * kFrame, 0});

    frames(8); // the probe, 1.1 long, reaches the floor: it lands
    // At 10/64 a frame the walker is at 1.125 after twelve moves, still beyond the probe's reach,
    // and the thirteenth is stopped by the floor. The position is read only after all sixteen, so
    // steps already walked on the ground do not disturb the distance measured next.
    const Vec3 landed = walker.position();
    EXPECT_NEAR(landed.y, 1.02f, 0.01f);
    frames(16);
    // (1, 0, 0.5) in axes turned a quarter about y, at 5 units a second.
    const Vec3 step = Quat::fromEuler({0, 90, 0}).rotate({1, 0, 0.5f}) * 5 * kFrame;
    // The quarter turn takes (1, 0, 0.5) to (0.5, 0, -1). Writing that out by hand checks the
    // direction apart from the quaternion code. The input is not normalized, so a diagonal is
    // faster than 5 units a second.
    expectNear(step, {0.5f * 5 * kFrame, 0, -5 * kFrame});
    expectNear(walker.position(), landed + step * 16, 1e-3f);
}

TEST_F(MovementTest, WithNothingBelowItKeepsFalling) {
    SceneObject& faller = character({0, 0, 0});
    axes(1, 1);
    // One frame to start, then a full second of falling: 64 × 10/64 = 10 units.
    frames(1 + 64);
    expectNear(faller.position(), {0, -10, 0}, 1e-3f);
}

TEST_F(MovementTest, WithoutACharacterMoverEveryFrameFailsAtItsFirstMove) {
    make("Ghost").addComponent<PlayerMovement>();
    frames(3);
    const std::string missing = "error PlayerMovement.onFrame: MissingReferenceError: a "
                                "CharacterController reference that is not set";
    // The start step reports once and does not disable the script, so the first frame logs two
    // lines and the next two log one each.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"error PlayerMovement: the "
                                                   "CharacterController component is missing "
                                                   "from \"Ghost\"",
                                                   missing, missing, missing}));
}

TEST_F(SandboxTest, ADragKeepsTheHeightAndFollowsTheGroundPointPlusTheOffset) {
    // Looking straight down from above the origin: a screen pixel is 1/192 unit, screen up
    // is +z, and the centre of the screen is above the origin.
    game->input().setScreenSize(1080, 1920);
    SceneObject& eye = make("Camera", {0, 10, 0});
    eye.setRotation(Quat::fromEuler({90, 0, 0}));
    auto& camera = eye.addComponent<Camera>();
    camera.orthographic = true;
    SceneObject& model = make("Model", {1, 3, 2});
    model.addComponent<Drag3DModel>();
    // Turns a ground point into screen pixels: (0.5, 1) becomes (636, 1152).
    const auto pointer = [&](float x, float z) {
        game->input().queue(input::PointerMove{{540 + 192 * x, 960 + 192 * z}});
    };
    frames(1);
    pointer(0.5f, 1);
    // Queued after the move, so the drag takes its offset from the new pointer position: (1, 2) -
    // (0.5, 1) = (0.5, 1) in x and z.
    game->input().queue(input::Press{"Model"});
    frames(1);
    expectNear(model.position(), {1, 3, 2}, 1e-3f);
    pointer(-1, 3);
    frames(1);
    // The pointer's (-1, 3) plus the offset (0.5, 1) gives (-0.5, 4); y keeps the model's own 3.
    expectNear(model.position(), {-0.5f, 3, 4}, 1e-3f);
    // The release comes before the move in the queue. A drag still going would have taken the
    // model to (2.5, 3, 3).
    game->input().queue(input::Release{"Model"});
    pointer(2, 2);
    frames(2);
    expectNear(model.position(), {-0.5f, 3, 4}, 1e-3f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SandboxTest, WithoutAMainCameraADragNeverBegins) {
    SceneObject& model = make("Model", {1, 3, 2});
    model.addComponent<Drag3DModel>();
    frames(1);
    game->input().queue(input::Press{"Model"});
    // Three frames but a single error: the failed press leaves no drag behind to fail again in
    // later frames.
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"error Drag3DModel.onPointerDown: "
                                             "MissingReferenceError: a Camera reference that is "
                                             "not set"}));
    expectNear(model.position(), {1, 3, 2});
}

TEST_F(SandboxTest, AutoRotateTurnsAboutItsOwnUpAxisOnceEvery12Seconds) {
    SceneObject& top = make("Top");
    const Quat tilted = Quat::fromEuler({30, 0, 0});
    top.setRotation(tilted);
    top.addComponent<AutoRotate>();
    const Vec3 up = tilted.rotate({0, 1, 0});
    // Three seconds are a quarter of the turn, so the top's forward axis now points where its
    // right axis was. The tilt tells its own up axis from the world's: a turn about the world's
    // would have swung the up axis away.
    frames(1 + 3 * 64);
    expectNear(top.rotation().rotate({0, 1, 0}), up, 1e-3f);
    expectNear(top.rotation().rotate({0, 0, 1}), tilted.rotate({1, 0, 0}), 1e-3f);
    frames(9 * 64);
    // Nine more seconds complete the turn. Two axes back in place fix the whole rotation.
    expectNear(top.rotation().rotate({0, 0, 1}), tilted.rotate({0, 0, 1}), 1e-3f);
    expectNear(top.rotation().rotate({1, 0, 0}), tilted.rotate({1, 0, 0}), 1e-3f);
}

TEST_F(SandboxTest, PlayAnimationCrossFadesOverATenthOfTheStateOrSaysTheControllerIsMissing) {
    SceneObject& dancer = make("Dancer");
    auto& animator = dancer.addComponent<AnimationController>();
    // Each state has a single key, so its pose does not change with time and the position shows
    // only how far the fade has come.
    animator.states = {{"Idle", 1, true, false, {{0, {0, 0, 0}}}, {}, {}},
                       {"Wave", 2, false, false, {{0, {10, 0, 0}}}, {}, {}}};
    auto& play = dancer.addComponent<PlayAnimationOnClick>(); // finds the controller itself
    play.animationName = "Wave";
    auto& lost = make("Lost").addComponent<PlayAnimationOnClick>();
    // The scripts start here. The missing controller is not reported yet; the one error in the log
    // comes from the call to PlayAnimation.
    frames(1);
    play.PlayAnimation();
    lost.PlayAnimation();
    // The new state is current as soon as the fade begins, not when it ends.
    EXPECT_EQ(animator.currentState(), "Wave");
    // The fade lasts 0.1 × 2 s: half of it has gone after 0.1 s.
    game->step(0.05);
    game->step(0.05);
    // Halfway through the fade, the mean of Idle's x = 0 and Wave's x = 10.
    expectNear(dancer.localPosition(), {5, 0, 0}, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"error Animator component is missing!"}));
}

} // namespace
} // namespace tapfall::testing

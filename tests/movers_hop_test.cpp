// The hops of Dj3D (tapped) and MoveObjectUi (a button): the arc, its end, the landing
// height, and what a press or click in the middle of a hop does.

#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "movers/Dj3D.h"
#include "movers/MoveObjectUi.h"
#include "sandbox_fixture.h"
#include "tests/expect_near.h"

#include <cmath>

namespace tapfall::testing {
namespace {

// Frames of exactly a quarter of a second: a hop at one hop per second takes four.
constexpr double kQuarter = 0.25;

class HopTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        game->step(kQuarter); // the first frame has no frame time
        hopper = &make("Hopper", {0, 1, 0});
        target = &make("Target", {4, 6, 2});
    }
    void quarters(int count) {
        for (int i = 0; i < count; ++i)
            game->step(kQuarter);
    }
    SceneObject* hopper = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(HopTest, AHopFollowsTheArcAndEndsAtItsTargetOnTheFrameItReachesOne) {
    // Dj3D lands at its own starting height; MoveObjectUi at the target itself.
    struct Case {
        const char* name;
        bool tapped;
        float landingY;
    };
    for (const Case c : {Case{"Dj3D", true, 1}, Case{"MoveObjectUi", false, 6}}) {
        SCOPED_TRACE(c.name);
        SceneObject& moved = make("Moved", {0, 1, 0});
        SceneObject& point = make("Point", {4, 6, 2});
        SceneObject& starter = make("Starter");
        std::function<void()> start;
        if (c.tapped) {
            auto& dj = starter.addComponent<Dj3D>();
            dj.objectToMove = &moved;
            dj.targetPoint = &point;
            start = [&dj] { dj.onPointerDown(); };
        } else {
            auto& ui = starter.addComponent<MoveObjectUi>();
            auto& button = starter.addComponent<Button>();
            ui.objectToMove = &moved;
            ui.targetPoint = &point;
            ui.moveButton = &button;
            start = [&button] { button.click(); };
        }
        game->step(kQuarter); // started, no hop yet
        expectNear(moved.position(), {0, 1, 0});
        start();
        const Vec3 end{4, c.landingY, 2};
        const auto onPath = [&](float t) {
            Vec3 p = Vec3{0, 1, 0} + (end - Vec3{0, 1, 0}) * t;
            p.y += std::sin(3.1415927f * t) * 2;
            return p;
        };
        quarters(1);
        expectNear(moved.position(), onPath(0.25f));
        quarters(1);
        // Halfway: the arc's height above the midpoint of the straight path.
        expectNear(moved.position(), {2, (1 + c.landingY) / 2 + 2, 1});
        quarters(2);
        expectNear(moved.position(), end);
        moved.setPosition({9, 9, 9}); // the hop is over: nothing moves it back
        quarters(1);
        expectNear(moved.position(), {9, 9, 9});
    }
}

TEST_F(HopTest, ATapDuringADj3DHopChangesNothing) {
    auto& dj = make("Dj").addComponent<Dj3D>();
    dj.objectToMove = hopper;
    dj.targetPoint = target;
    quarters(1);
    dj.onPointerDown();
    quarters(2);
    target->setPosition({-4, 0, -4}); // a new start would head here
    dj.onPointerDown();
    quarters(1);
    expectNear(hopper->position(), {3, 1 + std::sin(3.1415927f * 0.75f) * 2, 1.5f});
    quarters(1);
    expectNear(hopper->position(), {4, 1, 2});
}

TEST_F(HopTest, AClickDuringAMoveObjectUiHopStartsAFullNewHopFromWhereTheObjectIs) {
    SceneObject& starter = make("Starter");
    auto& ui = starter.addComponent<MoveObjectUi>();
    auto& button = starter.addComponent<Button>();
    ui.objectToMove = hopper;
    ui.targetPoint = target;
    ui.moveButton = &button;
    quarters(1);
    button.click();
    quarters(2);
    const Vec3 raised{2, 3.5f + 2, 1};
    expectNear(hopper->position(), raised);
    button.click();
    quarters(3);
    // Three quarters of the new hop: not there yet.
    Vec3 expected = raised + (Vec3{4, 6, 2} - raised) * 0.75f;
    expected.y += std::sin(3.1415927f * 0.75f) * 2;
    expectNear(hopper->position(), expected);
    quarters(1);
    expectNear(hopper->position(), {4, 6, 2});
}

TEST_F(HopTest, AMissingObjectOrTargetEndsTheStartOfAHopWithOneErrorLine) {
    auto& dj = make("Dj").addComponent<Dj3D>();
    dj.objectToMove = hopper;
    SceneObject& starter = make("Starter");
    auto& ui = starter.addComponent<MoveObjectUi>();
    ui.objectToMove = hopper;
    ui.targetPoint = target;
    quarters(1); // no moveButton: the start step fails, no listener
    auto& button = starter.addComponent<Button>();
    ui.moveButton = &button;
    button.click();
    game->input().queue(input::Press{"Dj"});
    quarters(2);
    expectNear(hopper->position(), {0, 1, 0});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "error MoveObjectUi.onStart: MissingReferenceError: a Button reference "
                      "that is not set");
    EXPECT_EQ(log[1], "error Dj3D.onPointerDown: MissingReferenceError: a SceneObject reference "
                      "that is not set");
}

} // namespace
} // namespace tapfall::testing

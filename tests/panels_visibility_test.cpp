// The timed, toggled and contact-driven visibility scripts, on objects built in code. The
// contact-driven ones run on the real 3D physics world, with kinematic bodies moved by hand.

#include "engine/physics3d.h"
#include "panels/ButtonToggleVisibility.h"
#include "panels/CheckAndHide.h"
#include "panels/DelayedButtonClick.h"
#include "panels/DelayedHide.h"
#include "panels/HideAndShowOnCollision.h"
#include "panels/TriggerShowObject.h"
#include "panels_fixture.h"

namespace tapfall::testing {
namespace {

// The scene holds nothing of its own, so a test makes the objects its script acts on and sets the
// script's links in code before running the frame in which the script first acts.
class PanelsVisibilityTest : public PanelsTest {
protected:
    void SetUp() override { open("Empty"); }

    // Makes the script's own object too, named Tip. The tests reach it through object(), since the
    // script hides that object at the end of its cycle.
    CheckAndHide& checkAndHide(std::vector<Ref<SceneObject>> toHide,
                               std::vector<Ref<SceneObject>> toShow) {
        auto& c = make("Tip").addComponent<CheckAndHide>();
        c.objectsToHide = std::move(toHide);
        c.objectsToShow = std::move(toShow);
        return c;
    }
    Button& button(const std::string& name) { return make(name).addComponent<Button>(); }
    // A small kinematic ball far from everything, to be moved into place by hand.
    SceneObject& ball(const std::string& name, bool solid = true) {
        SceneObject& o = make(name);
        o.setPosition({20, 0, 0});
        // The box below has no body, and a pair without a body or character reports nothing, so
        // the ball brings one. Kinematic keeps it where setPosition puts it, with no fall between
        // two moves.
        o.addComponent<Rigidbody>().isKinematic = true;
        auto& collider = o.addComponent<SphereCollider>();
        collider.radius = 0.25f;
        collider.isTrigger = !solid;
        return o;
    }
    // A static box of size 2 at the origin.
    SceneObject& box(const std::string& name, bool trigger) {
        SceneObject& o = make(name);
        auto& collider = o.addComponent<BoxCollider>();
        collider.size = {2, 2, 2};
        collider.isTrigger = trigger;
        return o;
    }
    // Enough frames for a few physics steps.
    void settle() { frames(4); }
};

TEST_F(PanelsVisibilityTest, CheckAndHideHidesOneListAtOnceAndItselfAndShowsTheOtherLater) {
    SceneObject& hidden1 = make("Hidden1");
    SceneObject& hidden2 = make("Hidden2");
    SceneObject& later = make("Later", false);
    CheckAndHide& c = checkAndHide({&hidden1, &hidden2}, {&later});
    // The first list is hidden within the script's first frame, and the 3 second wait is counted
    // from there.
    frames(1);
    EXPECT_FALSE(hidden1.activeSelf());
    EXPECT_FALSE(hidden2.activeSelf());
    // 1 + 179 frames leave the wait one frame short: 179 of the 180 frames that make 3 seconds at
    // 60 per second have passed since the first.
    frames(179);
    EXPECT_TRUE(c.object().activeSelf());
    EXPECT_FALSE(later.activeSelf());
    frames(1); // 3 seconds
    EXPECT_FALSE(c.object().activeSelf());
    EXPECT_TRUE(later.activeSelf());

    // Shown again, it runs a new cycle.
    hidden1.setActive(true);
    // Both lists are put back by hand, because the script hides or shows its objects but does not
    // restore them for the next cycle.
    later.setActive(false);
    c.object().setActive(true);
    frames(1);
    EXPECT_FALSE(hidden1.activeSelf());
    frames(180);
    EXPECT_TRUE(later.activeSelf());
    EXPECT_FALSE(c.object().activeSelf());

    // Hidden by something else during the wait, it never cycles again.
    hidden1.setActive(true);
    later.setActive(false);
    c.object().setActive(true);
    // One second into the 3 second wait, so the cycle is cut off before its second half can run.
    frames(60);
    c.object().setActive(false);
    hidden1.setActive(true);
    c.object().setActive(true);
    // More than twice the full wait: neither a resumed old cycle nor a new one could stay unseen
    // for so long.
    frames(400);
    EXPECT_TRUE(c.object().activeSelf());
    EXPECT_TRUE(hidden1.activeSelf());
    EXPECT_FALSE(later.activeSelf());
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PanelsVisibilityTest, CheckAndHideWithMissingElementsStopsEachListThereButEndsItsCycle) {
    SceneObject& hidden1 = make("Hidden1");
    SceneObject& hidden2 = make("Hidden2");
    SceneObject& later1 = make("Later1", false);
    SceneObject& later2 = make("Later2", false);
    // The empty link sits in the middle of each list, so the element before it shows that the loop
    // ran and the one after it shows that it stopped there.
    CheckAndHide& c = checkAndHide({&hidden1, {}, &hidden2}, {&later1, {}, &later2});
    frames(1);
    EXPECT_FALSE(hidden1.activeSelf());
    EXPECT_TRUE(hidden2.activeSelf());
    // One failure gives one log entry. takeLog also empties the log, so the count further down
    // covers the second list alone.
    ASSERT_EQ(takeLog().size(), 1u);
    frames(180);
    EXPECT_FALSE(c.object().activeSelf());
    EXPECT_TRUE(later1.activeSelf());
    EXPECT_FALSE(later2.activeSelf());
    ASSERT_EQ(takeLog().size(), 1u);

    c.object().setActive(true); // the cycle did end: a new one begins
    frames(1);
    // The hide list meets its empty link again in the new cycle, and that one entry is the sign
    // that the cycle started.
    EXPECT_EQ(takeLog().size(), 1u);
}

TEST_F(PanelsVisibilityTest, DelayedHideHidesItsObjectOnceAfterItsDelay) {
    SceneObject& tip = make("Tip");
    tip.addComponent<DelayedHide>();
    SceneObject& interrupted = make("Interrupted");
    interrupted.addComponent<DelayedHide>();
    // The second object is switched off and on halfway. That ends its wait for good, so it must
    // still be showing long after the first has gone.
    frames(60);
    interrupted.setActive(false);
    interrupted.setActive(true);
    frames(60);
    EXPECT_TRUE(tip.activeSelf());
    frames(1); // frame 120: 2 seconds
    EXPECT_FALSE(tip.activeSelf());
    // Showing the object again starts no second wait: 300 frames are 5 seconds, well past the 2
    // second delay.
    tip.setActive(true);
    frames(300);
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_TRUE(interrupted.activeSelf());
}

TEST_F(PanelsVisibilityTest, DelayedButtonClickLocksItsButtonForItsDelay) {
    Button& b = button("Button");
    b.object().addComponent<DelayedButtonClick>().myButton = &b;
    frames(1);
    b.click();
    EXPECT_FALSE(b.interactable);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"info Button Clicked!"});
    // A click on the locked button must do nothing; the empty log further down proves that it was
    // not heard.
    b.click();
    // One long frame stands in for most of the wait: 999.5 + 0.5 seconds reach the 1000 second
    // delay exactly.
    frames(1, 999.5);
    EXPECT_FALSE(b.interactable);
    frames(1, 0.5); // 1000 seconds
    EXPECT_TRUE(b.interactable);
    EXPECT_TRUE(takeLog().empty());
    b.click();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"info Button Clicked!"});
}

TEST_F(PanelsVisibilityTest, ButtonToggleVisibilityCountsItsClicksWhateverTheSceneShows) {
    Button& b = button("HelpButton");
    SceneObject& help = make("Help", false); // hidden by the scene
    SceneObject& hint = make("Hint");
    auto& toggle = b.object().addComponent<ButtonToggleVisibility>();
    toggle.toggleButton = &b;
    toggle.targetObject = &help;
    toggle.newObject = &hint;
    frames(1);
    EXPECT_FALSE(hint.activeSelf());

    // Help starts hidden, yet the first click hides it again and shows the hint. The script goes
    // by its own count, not by activeSelf(), so the first visible change of Help comes with the
    // second click.
    const std::pair<bool, bool> afterClicks[] = {{false, true}, {true, false}, {false, true}};
    for (const auto& [helpShown, hintShown] : afterClicks) {
        b.click();
        EXPECT_EQ(help.activeSelf(), helpShown);
        EXPECT_EQ(hint.activeSelf(), hintShown);
    }
    EXPECT_TRUE(takeLog().empty());

    // Without its target each click fails before the second object is set.
    toggle.targetObject = {};
    b.click();
    // The third click left the hint showing and a complete fourth one would hide it, so a hint
    // that still shows means the click stopped at the missing target.
    EXPECT_TRUE(hint.activeSelf());
    const std::vector<std::string> log = takeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("MissingReferenceError"), std::string::npos) << log[0];
}

TEST_F(PanelsVisibilityTest, TriggerShowObjectHidesAtTheFirstExitWhileAnotherIsInside) {
    SceneObject& sign = make("Sign", false);
    box("Zone", true).addComponent<TriggerShowObject>().objectToShow = &sign;
    SceneObject& first = ball("First");
    SceneObject& second = ball("Second");
    settle();

    first.setPosition({0, 0, 0});
    // The zone reaches from -1 to 1 on x, so balls of radius 0.25 at 0 and 0.5 are both fully
    // inside.
    second.setPosition({0.5f, 0, 0});
    settle();
    EXPECT_TRUE(sign.activeSelf());
    // The second ball stays in the zone. The script keeps no count of who is inside, so this one
    // exit hides the sign.
    first.setPosition({20, 0, 0});
    settle();
    EXPECT_FALSE(sign.activeSelf());
    first.setPosition({-0.5f, 0, 0});
    settle();
    EXPECT_TRUE(sign.activeSelf());
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PanelsVisibilityTest, HideAndShowOnCollisionActsAndLogsAtEveryHitAndTriggerEntry) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger entry" : "solid contact");
        // Starts the second round on a fresh scene, without the wall, signs and ball of the first.
        open("Empty");
        SceneObject& oldSign = make("Old");
        SceneObject& newSign = make("New", false);
        auto& swap = box("Wall", trigger).addComponent<HideAndShowOnCollision>();
        swap.objectToHide = &oldSign;
        swap.objectToShow = &newSign;
        SceneObject& hitter = ball("Ball");
        settle();
        for (int hit = 0; hit < 2; ++hit) {
            // The wall's face is at x = 1 and the ball has radius 0.25, so at 0.9 it reaches in to
            // 0.65 and overlaps.
            hitter.setPosition({0.9f, 0, 0});
            settle();
            hitter.setPosition({20, 0, 0});
            settle();
        }
        EXPECT_FALSE(oldSign.activeSelf());
        EXPECT_TRUE(newSign.activeSelf());
        const std::vector<std::string> pair = {"info 隐藏对象：Old", "info 显示新对象：New"};
        // The second hit changes nothing on screen, as the signs are already swapped, but it is
        // logged in full all the same.
        std::vector<std::string> twice = pair;
        twice.insert(twice.end(), pair.begin(), pair.end());
        EXPECT_EQ(takeLog(), twice);
    }
}

} // namespace
} // namespace tapfall::testing

// The completion watchers: Slcz and SLUI fire once every watched object is gone, Dxjc follows
// whether every watched object is active.

#include "sandbox/Dxjc.h"
#include "sandbox/SLUI.h"
#include "sandbox/Slcz.h"
#include "sandbox_fixture.h"

#include <functional>

namespace tapfall::testing {
namespace {

using Watched = std::vector<Ref<SceneObject>>;

// Slcz and SLUI differ in their field names and in how they stop.
struct GoneWatcher {
    const char* name;
    std::function<void(SceneObject& on, Watched watched, Ref<SceneObject> next)> attach;
    // Whether the watcher still takes part in the frame.
    std::function<bool(SceneObject& on)> running;
    // Gets it going again: Slcz's object shown, SLUI enabled.
    std::function<void(SceneObject& on)> restart;
};

const GoneWatcher kGoneWatchers[] = {
    {"Slcz",
     [](SceneObject& on, Watched watched, Ref<SceneObject> next) {
         auto& w = on.addComponent<Slcz>();
         w.objectsToCheck = std::move(watched);
         w.objectToShow = next;
     },
     [](SceneObject& on) { return on.activeSelf(); }, [](SceneObject& on) { on.setActive(true); }},
    {"SLUI",
     [](SceneObject& on, Watched watched, Ref<SceneObject> next) {
         auto& w = on.addComponent<SLUI>();
         w.objectsToDestroy = std::move(watched);
         w.newObject = next;
     },
     [](SceneObject& on) {
         EXPECT_TRUE(on.activeSelf()); // SLUI never hides its object
         return on.getComponent<SLUI>()->enabled();
     },
     [](SceneObject& on) { on.getComponent<SLUI>()->setEnabled(true); }},
};

class WatcherTest : public SandboxTest {};

TEST_F(WatcherTest, SlczAndSLUIFireOnTheFrameAfterTheLastWatchedObjectIsDestroyed) {
    for (const GoneWatcher& kind : kGoneWatchers) {
        SCOPED_TRACE(kind.name);
        open("Empty");
        SceneObject& a = make("A");
        SceneObject& b = make("B");
        SceneObject& c = make("C");
        SceneObject& next = make("Next");
        next.setActive(false);
        SceneObject& watcher = make("Watcher");
        // An entry that was never set counts as gone from the start.
        kind.attach(watcher, {&a, {}, &b, &c}, &next);

        frames(1);
        game->destroy(a);
        c.setActive(false); // hidden is not gone
        frames(3);
        EXPECT_TRUE(kind.running(watcher));
        game->destroy(b);
        game->destroy(c);
        frames(1); // removed at the end of this frame
        EXPECT_TRUE(kind.running(watcher));
        EXPECT_FALSE(next.activeSelf());
        frames(1);
        EXPECT_FALSE(kind.running(watcher));
        EXPECT_TRUE(next.activeSelf());

        // It does not fire again by itself; got going again, it fires on its next frame.
        next.setActive(false);
        frames(2);
        EXPECT_FALSE(next.activeSelf());
        kind.restart(watcher);
        frames(1);
        EXPECT_TRUE(next.activeSelf());
        EXPECT_FALSE(kind.running(watcher));
        EXPECT_TRUE(takeLog().empty());
    }
}

TEST_F(WatcherTest, SlczAndSLUIWithNothingToWatchFireInTheirFirstFrameShowingWhatTheyHave) {
    for (const GoneWatcher& kind : kGoneWatchers) {
        for (const bool withNext : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (withNext ? " with" : " without") +
                         " an object to show");
            open("Empty");
            SceneObject& next = make("Next");
            next.setActive(false);
            SceneObject& watcher = make("Watcher");
            kind.attach(watcher, {}, withNext ? Ref<SceneObject>(&next) : Ref<SceneObject>());
            frames(1);
            EXPECT_FALSE(kind.running(watcher));
            EXPECT_EQ(next.activeSelf(), withNext);
            EXPECT_TRUE(takeLog().empty());
        }
    }
}

TEST_F(WatcherTest, SlczAndSLUINeverFireWhileWatchedObjectsAreOnlyHidden) {
    for (const GoneWatcher& kind : kGoneWatchers) {
        SCOPED_TRACE(kind.name);
        open("Empty");
        SceneObject& hidden = make("Hidden");
        hidden.setActive(false);
        SceneObject& next = make("Next");
        next.setActive(false);
        SceneObject& watcher = make("Watcher");
        kind.attach(watcher, {&hidden}, &next);
        frames(60);
        EXPECT_TRUE(kind.running(watcher));
        EXPECT_FALSE(next.activeSelf());
    }
}

TEST_F(WatcherTest, DxjcShowsItsElementExactlyWhileEveryWatchedObjectIsActive) {
    SceneObject& a = make("A");
    SceneObject& parent = make("Parent");
    SceneObject& b = make("B", {}, &parent);
    SceneObject& ui = make("Hint");
    auto& watcher = make("Watcher").addComponent<Dxjc>();
    watcher.objectsToCheck = {&a, &b};
    watcher.uiElement = &ui;

    // Each step: what changes before the frame, and whether the element shows after it.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool shown;
    };
    const Step steps[] = {
        {"both active from the first frame", [] {}, true},
        {"one hidden", [&] { a.setActive(false); }, false},
        {"shown again", [&] { a.setActive(true); }, true},
        {"the other's parent hidden", [&] { parent.setActive(false); }, false},
        {"the parent shown again", [&] { parent.setActive(true); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        frames(1);
        EXPECT_EQ(ui.activeSelf(), s.shown);
    }

    // With an empty list the element shows from the first frame.
    open("Empty");
    SceneObject& alone = make("Hint");
    alone.setActive(false);
    make("Watcher").addComponent<Dxjc>().uiElement = &alone;
    frames(1);
    EXPECT_TRUE(alone.activeSelf());
    EXPECT_TRUE(takeLog().empty());
}

} // namespace
} // namespace tapfall::testing

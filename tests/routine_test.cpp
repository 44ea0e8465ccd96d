// Timed routines and delayed calls: when they end, when they are dropped, and what a fault
// in one of them does.

#include "game_fixture.h"

#include <string>

namespace tapfall::testing {
namespace {

using RoutineFn = Routine (*)(ProbeScript&);

// Plays coroutine routines and delayed calls of probe scripts frame by frame, and checks the calls
// and error lines that the fixture's record collects. Table cases each begin with newGame() and
// start(), so that no object or routine is left from the case before. Routines end with their
// object's activity, while delayed calls go on when the object is hidden and are dropped only with
// their script. This endless routine marks after its wait, not before, so its ticks count the
// waits that ended.
Routine tickEveryFrame(ProbeScript& self) {
    for (;;) {
        co_await nextFrame();
        self.mark("tick");
    }
}

class Routines : public GameTest {};

TEST_F(Routines, EndWhenTheirObjectGoesInactiveOrIsDestroyed) {
    const struct {
        const char* how;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*end)(Game&, SceneObject& parent, SceneObject& owner);
        std::size_t ticksAfter; // ticks once the end was asked for
    } cases[] = {
        {"the object set inactive", [](Game&, SceneObject&, SceneObject& o) { o.setActive(false); },
         0},
        {"its parent set inactive",
         [](Game&, SceneObject& parent, SceneObject&) { parent.setActive(false); }, 0},
        // Removed at the end of the frame: the routine still runs in that frame.
        {"the object destroyed", [](Game& g, SceneObject&, SceneObject& o) { g.destroy(o); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        newGame();
        start();
        SceneObject& parent = game->createObject("Parent");
        ProbeScript& ticker = probe("Ticker", &parent);
        ticker.startRoutine(tickEveryFrame(ticker));
        frames(3);
        // A routine started between frames ticks once less than the frames that follow: 3 frames
        // give 2 ticks here, and 5 give 4 in the script error test.
        ASSERT_EQ(record.count("Ticker.tick"), 2u);

        c.end(*game, parent, ticker.object());
        frames(3);
        // Turning everything on again tells an ended routine from a paused one: a paused one would
        // add ticks in the last three frames.
        parent.setActive(true);
        // The object is looked up again because the destroyed case has removed it. There find()
        // gives null, and going through ticker would touch a dead script.
        if (SceneObject* o = find("Parent/Ticker")) o->setActive(true);
        frames(3);
        EXPECT_EQ(record.count("Ticker.tick"), 2u + c.ticksAfter);
    }
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectRunsOnlyToItsNextWait) {
    const struct {
        const char* when;
        RoutineFn routine;
    } cases[] = {
        {"in its first step",
         [](ProbeScript& self) -> Routine {
             self.mark("before");
             self.object().setActive(false);
             self.mark("after");
             co_await nextFrame();
             self.mark("next");
         }},
        {"after a wait",
         [](ProbeScript& self) -> Routine {
             co_await seconds(0.1);
             self.mark("before");
             self.object().setActive(false);
             self.mark("after");
             co_await nextFrame();
             self.mark("next");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        newGame();
        start();
        ProbeScript& hider = probe("Hider");
        frame();
        // Drops what the new object's first frame recorded, so that the list checked below holds
        // only what happens after the routine is started.
        record.take();
        hider.startRoutine(c.routine(hider));
        frames(10);
        Calls calls = record.take();
        // The script's own onFrame runs until the object is hidden, which in the second case takes
        // several frames. Those entries say nothing about the routine.
        std::erase(calls, "Hider.onFrame");
        // onDisable stands between the two marks because setActive(false) calls it before
        // returning. The routine then carries on to its next co_await and is not cut off in the
        // middle of a step.
        EXPECT_EQ(calls, (Calls{"Hider.before", "Hider.onDisable", "Hider.after"}));
        hider.object().setActive(true);
        frames(3);
        // Showing the object again does not resume the routine, so the code after the last wait
        // never runs.
        EXPECT_EQ(record.count("Hider.next"), 0u);
    }
}

TEST_F(Routines, AScriptErrorEndsTheRoutineWithOneErrorLine) {
    const struct {
        const char* when;
        RoutineFn routine;
    } cases[] = {
        {"in its first step",
         [](ProbeScript& self) -> Routine {
             // Nothing sets target in this test, so the name() call after this mark raises the
             // error and "after" is not reached.
             self.mark("before");
             (void)self.target->name();
             self.mark("after");
             co_await nextFrame();
             self.mark("next");
         }},
        {"after a wait",
         [](ProbeScript& self) -> Routine {
             co_await nextFrame();
             self.mark("before");
             (void)self.target->name();
             self.mark("after");
             co_await nextFrame();
             self.mark("next");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        newGame();
        start();
        ProbeScript& p = probe("Faulty");
        // Runs beside the faulty routine on the same script, to show that the error ends one
        // routine and not the script's others.
        p.startRoutine(tickEveryFrame(p));
        p.startRoutine(c.routine(p));
        frames(5);
        EXPECT_EQ(record.count("Faulty.before"), 1u);
        EXPECT_EQ(record.count("Faulty.after") + record.count("Faulty.next"), 0u);
        EXPECT_EQ(record.errors(),
                  Calls{"ProbeScript.routine: MissingReferenceError: a SceneObject reference "
                        "that is not set"});
        // The script's other routine goes on.
        EXPECT_EQ(record.count("Faulty.tick"), 4u);
    }
}

TEST_F(Routines, ARoutineCannotStartOnAnInactiveObject) {
    const struct {
        const char* when;
        void (*arrange)(ProbeScript&);
    } cases[] = {
        {"while the object is hidden",
         [](ProbeScript& p) {
             p.object().setActive(false);
             // The lambda is called at once with p, which makes the routine without running its
             // body: "ran" stays at 0 although the call was made. Only a start that is accepted
             // would run it.
             p.startRoutine([](ProbeScript& self) -> Routine {
                 self.mark("ran");
                 co_return;
             }(p));
         }},
        {"in the step that hides it",
         [](ProbeScript& p) {
             // By the time onDisable runs the object already counts as inactive, so a start from
             // inside it is refused as well.
             p.actions["onDisable"] = [](ProbeScript& q) {
                 q.startRoutine([](ProbeScript& self) -> Routine {
                     self.mark("ran");
                     co_return;
                 }(q));
             };
             p.object().setActive(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        newGame();
        start();
        ProbeScript& p = probe("Sleeper");
        frame();
        c.arrange(p);
        // Checked before another frame is played, so the refusal has to come from startRoutine
        // itself.
        EXPECT_EQ(record.errors(), Calls{"ProbeScript: a routine cannot start while its object "
                                         "\"Sleeper\" is inactive"});
        // A refused start is not kept for later: showing the object does not run it.
        p.object().setActive(true);
        frames(3);
        EXPECT_EQ(record.count("Sleeper.ran"), 0u);
    }
}

TEST_F(Routines, DueRoutinesAndDelayedCallsRunInStartOrder) {
    start();
    ProbeScript& a = probe("A");
    ProbeScript& b = probe("B");
    auto waitThenMark = [](ProbeScript& self) -> Routine {
        co_await seconds(0.01);
        self.mark("routine");
    };
    // The starts cross over both scripts and both kinds (B routine, A call, A routine, B call), so
    // an order grouped by script or by kind would fail.
    b.startRoutine(waitThenMark(b));
    a.invoke("Later", 0.01);
    a.startRoutine(waitThenMark(a));
    b.invoke("Later", 0.01);
    frames(2, 0.005);
    // Anything that ran in the first two frames is thrown away here and would then be missing from
    // the list below, so this also checks that nothing runs early.
    record.take();
    frame(0.005); // all four are due
    // Both scripts' onFrame steps come first, then the four due entries in the order they were
    // started.
    EXPECT_EQ(record.take(),
              (Calls{"A.onFrame", "B.onFrame", "B.routine", "A.Later", "A.routine", "B.Later"}));
}

TEST_F(Routines, AWaitForALoadEndsInTheFrameAfterTheLoadIsDone) {
    start();
    ProbeScript& p = probe("Loader");
    // A routine ends when its object is destroyed, so the object has to outlast the change to the
    // other scene for "loaded" to be marked.
    p.keepAlive(p.object());
    const auto load = game->scenes().loadSceneAsync("Other");
    // The load is a parameter and not a capture: parameters are kept in the coroutine's own frame,
    // while the lambda object is a temporary that is gone after this statement, before the wait
    // ends.
    p.startRoutine([](ProbeScript& self, std::shared_ptr<const AsyncLoad> l) -> Routine {
        co_await until(std::move(l));
        self.mark("loaded");
    }(p, load));
    frames(5);
    EXPECT_TRUE(load->isDone);
    // The new scene's root is created in frame 0 and the wait ends in frame 1, not in the frame
    // that finished the load.
    EXPECT_EQ(record.frameOf("Loader.loaded"), 1);
    EXPECT_EQ(record.frameOf("OtherRoot.onCreate"), 0);
}

class DelayedCalls : public GameTest {};

TEST_F(DelayedCalls, RunInTheFrameTheyAreDueEvenWhileTheObjectIsHidden) {
    const struct {
        const char* what;
        double delay;
        bool hide;
        std::int64_t frame;
    } cases[] = {
        {"half a second", 0.5, false, 5},
        {"half a second, hidden at once", 0.5, true, 5},
        // Asked for before the delayed calls of its frame run, it still waits for the next.
        {"no delay", 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        start();
        ProbeScript& p = probe("Caller");
        const double delay = c.delay;
        const bool hide = c.hide;
        p.actions["onFrame"] = inFrame(0, [delay, hide](ProbeScript& q) {
            q.invoke("Later", delay);
            if (hide) q.object().setActive(false);
        });
        frames(10, 0.1);
        // Asked for in frame 0 with frames of 0.1 seconds, a delay of 0.5 falls due in frame 5,
        // whether or not the object is hidden.
        EXPECT_EQ(record.frameOf("Caller.Later"), c.frame);
        EXPECT_EQ(record.count("Caller.Later"), 1u);
    }
}

TEST_F(DelayedCalls, ADelayedDestructionHappensWhileTheObjectIsHidden) {
    start();
    ProbeScript& p = probe("Doomed");
    probe("Child", &p.object());
    frame(0.1);
    game->destroy(p.object(), 0.5);
    p.object().setActive(false);
    // Four frames make 0.4 seconds, short of the 0.5 asked for, so the object must still be there.
    // The fifth frame removes it and its child.
    frames(4, 0.1);
    ASSERT_NE(find("Doomed/Child"), nullptr);
    record.take();
    frame(0.1);
    EXPECT_EQ(find("Doomed"), nullptr);
    // Hidden already: only the destroy steps are left to run.
    EXPECT_EQ(record.take(), (Calls{"Doomed.onDestroy", "Child.onDestroy"}));
}

TEST_F(DelayedCalls, AreDroppedWhenTheirScriptIsDestroyed) {
    start();
    ProbeScript& p = probe("Caller");
    frame(0.1);
    p.invoke("Later", 0.5);
    frame(0.1);
    game->destroy(p.object());
    frame(0.1);
    // Objects made now may take the freed slots and memory.
    probe("Newcomer");
    // One second in all, well past the 0.5 at which the dropped call would have been due.
    frames(10, 0.1);
    EXPECT_EQ(record.count("Caller.Later"), 0u);
    // The newcomer is a probe script too, so a call wrongly delivered to a reused slot would show
    // up under its name.
    EXPECT_EQ(record.count("Newcomer.Later"), 0u);
}

TEST_F(DelayedCalls, AnOperationThatCannotBeCalledLaterWritesAnError) {
    for (const char* op : {"NoSuchOperation", "ActWith"}) {
        SCOPED_TRACE(op);
        newGame();
        start();
        ProbeScript& p = probe("Caller");
        p.invoke(op, 0.1);
        // The error is written by invoke() itself, before any frame is played, and not when the
        // delay runs out.
        EXPECT_EQ(record.errors(), Calls{"ProbeScript: the delayed call \"" + std::string(op) +
                                         "\" names no operation without arguments"});
        frames(20);
        EXPECT_EQ(record.count("Caller.ActWith"), 0u);
    }
}

} // namespace
} // namespace tapfall::testing

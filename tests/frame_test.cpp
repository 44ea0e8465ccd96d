// The frame itself: the order of the steps, game time and waits, and how a script error ends
// only the step it happened in.

#include "engine/content.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game_fixture.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tapfall::testing {
namespace {

class FrameOrder : public GameTest {};

// Three frames of 0.02 s pin the order: starts, physics steps, queued input, onFrame, routines,
// delayed calls, and last the destruction and the scene change asked for along the way. The
// expected lists are exact, so an added, missing or moved step fails the test.
TEST_F(FrameOrder, EveryStepRunsInItsPlaceInTheFrame) {
    // newGame replaces the record and this flag with it, so the flag is set after the fixture's
    // constructor has run.
    record.physicsSteps = true;
    start("Probes");
    // Building the scene created its active scripts in tree order; the hidden one waits.
    EXPECT_EQ(record.take(),
              (Calls{"First.onCreate", "First.onEnable", "Second.onCreate", "Second.onEnable"}));

    ProbeScript& first = probeAt("First");
    ProbeScript& second = probeAt("Second");
    // The later-created script starts its routine before the earlier one asks for its delayed
    // call: they resume in that order.
    second.actions["onStart"] = [](ProbeScript& p) {
        // The lambda captures nothing and gets the probe as an argument: a coroutine keeps its
        // parameters in its own frame, while captures would live in the lambda object, which is
        // gone when this statement ends.
        p.startRoutine([](ProbeScript& self) -> Routine {
            co_await nextFrame();
            self.mark("routine");
        }(p));
    };
    // Asked for at time 0, the call is due at 0.02, which frame 1 reaches, the same frame in which
    // the routine resumes.
    first.actions["onFrame"] = inFrame(0, [](ProbeScript& p) { p.invoke("Later", 0.02); });
    // Both requests come in the middle of frame 1, yet First.Later still runs after them: the
    // object and the old scene go only once the frame's other steps are done. First leaves before
    // Second, which goes with its scene.
    second.actions["onFrame"] = inFrame(1, [&first](ProbeScript& p) {
        p.destroy(first.object());
        p.scenes().loadScene("Other");
    });

    // The first frame has no frame time, so no physics step.
    frame(0.02);
    EXPECT_EQ(record.take(),
              (Calls{"First.onStart", "Second.onStart", "First.onFrame", "Second.onFrame"}));

    // Input waits in the queue until the next frame, which delivers it in queue order after the
    // physics step and before onFrame.
    game->input().queue(input::Press{"First"});
    game->input().queue(input::Release{"First"});
    game->input().queue(input::Call{"Second", "ProbeScript", "Act", {}});
    frame(0.02);
    EXPECT_EQ(record.take(), (Calls{
                                 "First.onPhysicsStep",
                                 "Second.onPhysicsStep",
                                 "First.onPointerDown",
                                 "First.onPointerUp",
                                 "Second.Act",
                                 "First.onFrame",
                                 "Second.onFrame",
                                 "Second.routine",
                                 "First.Later",
                                 "First.onDisable",
                                 "First.onDestroy",
                                 "Second.onDisable",
                                 "Second.onDestroy",
                                 "OtherRoot.onCreate",
                                 "OtherRoot.onEnable",
                             }));

    // The new scene's scripts start before the physics step of the next frame.
    frame(0.02);
    EXPECT_EQ(record.take(),
              (Calls{"OtherRoot.onStart", "OtherRoot.onPhysicsStep", "OtherRoot.onFrame"}));
}

// A probe on a new object, and a copy of a template with a probe on its root and its child.
void addProbes(ProbeScript& p) {
    Game& game = p.object().game();
    game.createObject("Added").addComponent<ProbeScript>();
    p.instantiate(game.content().objectTemplate("templates/ProbeCopy.json"), {}, {});
}

TEST_F(FrameOrder, ScriptsAddedWhileAFrameRunsStartInTheNextFrame) {
    const struct {
        const char* where;
        void (*arrange)(Game&, ProbeScript& host);
    } cases[] = {
        {"a per-frame step",
         [](Game&, ProbeScript& host) { host.actions["onFrame"] = inFrame(1, addProbes); }},
        {"an input call",
         [](Game& g, ProbeScript& host) {
             host.actions["Act"] = addProbes;
             g.input().queue(input::Call{"Host", "ProbeScript", "Act", {}});
         }},
        {"a routine",
         [](Game&, ProbeScript& host) {
             host.startRoutine([](ProbeScript& self) -> Routine {
                 co_await nextFrame();
                 addProbes(self);
             }(host));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        newGame();
        start();
        ProbeScript& host = probe("Host");
        // Frame 0 is used up here, so that Host's onStart is out of the way and the arranged work,
        // including inFrame(1, ...), falls in the next frame.
        frame();
        record.take();

        c.arrange(*game, host);
        frame();
        Calls added = record.take();
        // Host's own lines differ from case to case (Host.Act comes only with the input call);
        // without them one expected list fits all three. It holds no onStart or onFrame: in the
        // frame that adds them, the new scripts are only created and enabled.
        std::erase_if(added, [](const std::string& s) { return s.starts_with("Host."); });
        EXPECT_EQ(added, (Calls{"Added.onCreate", "Added.onEnable", "Copy.onCreate",
                                "Copy.onEnable", "CopyChild.onCreate", "CopyChild.onEnable"}));

        frame();
        EXPECT_EQ(record.take(),
                  (Calls{"Added.onStart", "Copy.onStart", "CopyChild.onStart", "Host.onFrame",
                         "Added.onFrame", "Copy.onFrame", "CopyChild.onFrame"}));
    }
}

TEST_F(FrameOrder, AScriptOnAHiddenObjectIsCreatedAtItsFirstActivation) {
    start("Probes");
    frame();
    ProbeScript& second = probeAt("Second");
    SceneObject& hidden = *find("Second/Hidden");
    // The marks on both sides of setActive show that onCreate and onEnable run inside the call,
    // not later in the frame.
    second.actions["onFrame"] = inFrame(1, [&hidden](ProbeScript& p) {
        p.mark("show");
        hidden.setActive(true);
        p.mark("shown");
    });
    record.take();

    frame();
    EXPECT_EQ(record.take(), (Calls{"First.onFrame", "Second.onFrame", "Second.show",
                                    "Hidden.onCreate", "Hidden.onEnable", "Second.shown"}));
    frame();
    EXPECT_EQ(record.take(),
              (Calls{"Hidden.onStart", "First.onFrame", "Second.onFrame", "Hidden.onFrame"}));

    // Later activations only enable it again.
    hidden.setActive(false);
    hidden.setActive(true);
    EXPECT_EQ(record.take(), (Calls{"Hidden.onDisable", "Hidden.onEnable"}));
    frame();
    EXPECT_EQ(record.take(), (Calls{"First.onFrame", "Second.onFrame", "Hidden.onFrame"}));
}

class FrameTime : public GameTest {};

TEST_F(FrameTime, GameTimeAdvancesByTheScaledFrameTime) {
    start();
    // dt and timeScale go in, the rest is expected. In the third row 0.25 s at scale 2 gives a
    // deltaTime of 0.5 and moves time from 0.5 to 1.0; in the fourth, scale 0 leaves time at 1.0
    // while unscaledDeltaTime is still 0.25.
    const struct {
        double dt;
        float timeScale;
        double time;
        float deltaTime;
        float unscaledDeltaTime;
    } frames[] = {
        {0.5, 1, 0, 0, 0}, // the first frame is at time 0, whatever the platform says
        {0.5, 1, 0.5, 0.5f, 0.5f}, {0.25, 2, 1.0, 0.5f, 0.25f},
        {0.25, 0, 1.0, 0, 0.25f},  {0.1, 1, 1.1, 0.1f, 0.1f},
    };
    std::int64_t number = 0;
    double unscaled = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(number);
        game->time().timeScale = f.timeScale;
        frame(f.dt);
        // The first frame's dt counts for neither clock, so the sum starts with the second frame:
        // 0.5 + 0.25 + 0.25 + 0.1 = 1.1 at the end.
        if (number > 0) unscaled += f.dt;
        const Time& t = game->time();
        EXPECT_EQ(t.frameCount, number);
        EXPECT_DOUBLE_EQ(t.time, f.time);
        EXPECT_FLOAT_EQ(t.deltaTime, f.deltaTime);
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, f.unscaledDeltaTime);
        EXPECT_DOUBLE_EQ(t.unscaledTime, unscaled);
        ++number;
    }
}

using RoutineFn = Routine (*)(ProbeScript&);

// At 60 frames a second, frame n is at n/60 s, so half a second begun in frame 10 ends in frame 10
// + 30 = 40. However short the wait, each co_await costs at least one frame.
TEST_F(FrameTime, AWaitEndsInTheFirstLaterFrameThatReachesItsTime) {
    const struct {
        const char* wait;
        std::int64_t startFrame;
        RoutineFn routine;
        std::int64_t endFrame;
    } cases[] = {
        {"one second", 0,
         [](ProbeScript& p) -> Routine {
             co_await seconds(1);
             p.mark("end");
         },
         60},
        {"two half seconds", 0,
         [](ProbeScript& p) -> Routine {
             co_await seconds(0.5);
             co_await seconds(0.5);
             p.mark("end");
         },
         60},
        {"half a second from frame 10", 10,
         [](ProbeScript& p) -> Routine {
             co_await seconds(0.5);
             p.mark("end");
         },
         40},
        {"one frame", 0,
         [](ProbeScript& p) -> Routine {
             co_await nextFrame();
             p.mark("end");
         },
         1},
        {"no time at all", 0,
         [](ProbeScript& p) -> Routine {
             co_await seconds(0);
             p.mark("end");
         },
         1},
        {"no time at all, from the routine step", 5,
         [](ProbeScript& p) -> Routine {
             // Frame 5 starts the routine, nextFrame resumes it in frame 6, and the zero wait
             // holds it until frame 7: a wait begun while routines are being resumed does not end
             // in that same pass.
             co_await nextFrame();
             co_await seconds(0);
             p.mark("end");
         },
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        newGame();
        start();
        ProbeScript& waiter = probe("Waiter");
        const RoutineFn routine = c.routine;
        waiter.actions["onFrame"] =
            inFrame(c.startFrame, [routine](ProbeScript& p) { p.startRoutine(routine(p)); });
        frames(80);
        EXPECT_EQ(record.frameOf("Waiter.end"), c.endFrame);
        EXPECT_EQ(record.count("Waiter.end"), 1u);
    }
}

TEST_F(FrameTime, TimeScaleZeroHoldsTimedWorkWhileFramesGoOn) {
    start();
    ProbeScript& p = probe("Clock");
    p.startRoutine([](ProbeScript& self) -> Routine {
        co_await seconds(1);
        self.mark("second");
    }(p));
    p.startRoutine([](ProbeScript& self) -> Routine {
        for (;;) {
            co_await nextFrame();
            self.mark("tick");
        }
    }(p));
    p.invoke("Later", 1);
    auto count = [&](const char* what) { return record.count(std::string("Clock.") + what); };
    const int& physicsSteps = p.physicsStepCount;

    frames(31); // frames 0 to 30: half a second
    // Frame 0 brings no time, so 30 frames of 1/60 s make 0.5 s, which is 25 physics steps of 0.02
    // s; the ticking routine likewise marks once in each of frames 1 to 30.
    EXPECT_EQ(physicsSteps, 25);
    EXPECT_EQ(count("tick"), 30u);

    game->time().timeScale = 0;
    frames(100);
    EXPECT_DOUBLE_EQ(game->time().time, 0.5);
    EXPECT_EQ(physicsSteps, 25);
    EXPECT_EQ(count("second"), 0u);
    EXPECT_EQ(count("Later"), 0u);
    // The 100 held frames still add 100 to onFrame (31 + 100) and to the ticks (30 + 100):
    // nextFrame counts frames, not game time.
    EXPECT_EQ(count("onFrame"), 131u);
    EXPECT_EQ(count("tick"), 130u);

    game->time().timeScale = 1;
    // From 0.5 s, 29 more frames reach 59/60 s, just short of what both the wait and the delayed
    // call need; the next frame reaches 1 s and ends both.
    frames(29);
    EXPECT_EQ(count("second"), 0u);
    EXPECT_EQ(count("Later"), 0u);
    frame();
    EXPECT_EQ(count("second"), 1u);
    EXPECT_EQ(count("Later"), 1u);
    EXPECT_EQ(physicsSteps, 50);
}

class ScriptErrors : public GameTest {};

TEST_F(ScriptErrors, AnErrorEndsOnlyTheStepItHappensIn) {
    const struct {
        const char* fault;
        void (*act)(ProbeScript&);
        std::string error;
    } faults[] = {
        {"unset reference",
         [](ProbeScript&) {
             const Ref<SceneObject> none;
             (void)none->name();
         },
         "MissingReferenceError: a SceneObject reference that is not set"},
        {"destroyed reference", [](ProbeScript& p) { (void)p.target->name(); },
         "MissingReferenceError: the SceneObject it refers to has been destroyed"},
        {"index out of range", [](ProbeScript& p) { (void)at(p.items, 2); },
         "IndexError: index 2 is out of range for 2 elements"},
        {"negative index", [](ProbeScript& p) { (void)at(p.items, -1); },
         "IndexError: index -1 is negative"},
    };
    // The steps the fault happens in; "Act" is a button's click binding.
    const char* const steps[] = {"onStart", "onFrame", "Act"};
    const OpInfo& act = *Registry::global().find("ProbeScript")->op("Act");

    for (const auto& f : faults) {
        for (const char* step : steps) {
            SCOPED_TRACE(std::string(f.fault) + " in " + step);
            newGame();
            start();
            const Ref<SceneObject> gone = &game->createObject("Gone");
            game->destroy(*gone);
            // Destruction takes effect at the end of a frame, so one frame runs before gone serves
            // as the reference to a destroyed object.
            frame();
            record.take();

            // A is made before B and bound to the button first, so in each of the three steps A's
            // turn comes just before B's.
            ProbeScript& a = probe("A");
            ProbeScript& b = probe("B");
            a.target = gone;
            auto& button = game->createObject("Button").addComponent<Button>();
            button.onClick = {{&a, &act, {}}, {&b, &act, {}}};
            const auto fault = f.act;
            a.actions[step] = [fault](ProbeScript& p) {
                p.object().setLocalPosition({1, 2, 3});
                p.mark("before");
                fault(p);
                p.mark("after");
            };
            // The click is queued whatever the step under test: in the Act cases it triggers the
            // fault, in the others the bindings run without one.
            game->input().queue(input::Click{"Button"});
            frame();

            const Calls calls = record.texts();
            EXPECT_EQ(record.errors(), Calls{"ProbeScript." + std::string(step) + ": " + f.error});
            EXPECT_EQ(record.count("A.after"), 0u);
            // What the step did before the fault stays done, and the next script goes on.
            EXPECT_EQ(a.object().localPosition(), (Vec3{1, 2, 3}));
            // A.before, the error line and B's step must be neighbours in the record. The length
            // check comes first, since before[1] and before[2] could otherwise read past the end;
            // a missing A.before gives a distance of 0 and stops the test there.
            const auto before = std::find(calls.begin(), calls.end(), "A.before");
            ASSERT_GE(std::distance(before, calls.end()), 3);
            EXPECT_EQ(before[1], "error: ProbeScript." + std::string(step) + ": " + f.error);
            EXPECT_EQ(before[2], "B." + std::string(step));
            // The failed script still takes part in the rest of the frame.
            EXPECT_EQ(record.count("A.onFrame"), 1u);
        }
    }
}

} // namespace
} // namespace tapfall::testing

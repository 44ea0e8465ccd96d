// Scene objects and references: destruction, handles that outlive their targets, class-wide
// instances, searches, transforms, and scene loads.

#include "game_fixture.h"
#include "tests/expect_near.h"

#include <memory>
#include <string>
#include <vector>

namespace tapfall::testing {
namespace {

// Drives a Game frame by frame through the GameTest fixture and checks what becomes of scene
// objects as they are destroyed, referred to, searched, transformed and replaced by a scene load.
// Probe scripts supply the evidence: their callbacks land in `record` as "Name.callback" entries,
// and record.take() returns and empties that list, so a take() before a phase limits the next
// comparison to that phase. Actions stored under "onFrame" make engine calls from inside a frame,
// while calls in a test body fall between frames. Frames are numbered from 0, so the first frame()
// a test runs is frame 0. rootNames keeps the order of the roots, so comparing with it checks
// order as well as presence.
std::vector<std::string> rootNames(const Game& game) {
    std::vector<std::string> out;
    for (const SceneObject* o : game.roots())
        out.push_back(o->name());
    return out;
}

class Destruction : public GameTest {};

TEST_F(Destruction, HappensAtTheEndOfTheFrameWithTheChildren) {
    start();
    ProbeScript& parent = probe("Parent");
    ProbeScript& child = probe("Child", &parent.object());
    ProbeScript& grandchild = probe("Grandchild", &child.object());
    ProbeScript& watcher = probe("Watcher");
    // Frame 0 gets the start-up calls out of the way and take() drops them, so the list compared
    // below holds frame 1 alone, the frame the inFrame(1, ...) actions wait for.
    frame();
    record.take();
    // Taken while the targets exist: after the destroying frame the C++ references must not be
    // used, but a Ref can still be asked whether its target is there.
    const Ref<SceneObject> parentRef = &parent.object();
    const Ref<SceneObject> grandchildRef = &grandchild.object();
    const Ref<ProbeScript> childScript = &child;

    // Asked twice, and for a child of a destroyed object too: each is removed once.
    parent.actions["onFrame"] = inFrame(1, [](ProbeScript& p) {
        p.destroy(p.object());
        p.destroy(p.object());
    });
    child.actions["onFrame"] = inFrame(1, [](ProbeScript& p) { p.destroy(p.object()); });
    // The watcher was made last and its onFrame runs last, after the destroy requests. Finding the
    // grandchild at that point shows that a request leaves the hierarchy intact until the frame
    // ends.
    watcher.actions["onFrame"] = inFrame(1, [](ProbeScript& p) {
        const bool present = p.object().game().findByPath("Parent/Child/Grandchild");
        p.mark(present ? "sees" : "misses");
    });
    frame();
    // The doomed objects still get their onFrame. Then the whole family is disabled, parent before
    // child, before the first onDestroy runs. Each name appears once per callback, though the
    // parent was asked for twice and the child also fell with its parent.
    EXPECT_EQ(record.take(),
              (Calls{"Parent.onFrame", "Child.onFrame", "Grandchild.onFrame", "Watcher.onFrame",
                     "Watcher.sees", "Parent.onDisable", "Child.onDisable", "Grandchild.onDisable",
                     "Parent.onDestroy", "Child.onDestroy", "Grandchild.onDestroy"}));
    EXPECT_EQ(rootNames(*game), std::vector<std::string>{"Watcher"});
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_FALSE(childScript);
    frame();
    EXPECT_EQ(record.take(), Calls{"Watcher.onFrame"});
}

TEST_F(Destruction, WithADelayHappensAtTheEndOfTheFrameItIsDue) {
    start();
    ProbeScript& p = probe("Doomed");
    // The request comes before frame 0. Frames 0 to 4 pass with the object in place, and frame 5,
    // five steps of 0.05 after frame 0, is the one that reaches 0.25.
    game->destroy(p.object(), 0.25);
    frames(5, 0.05); // frames 0 to 4
    EXPECT_NE(find("Doomed"), nullptr);
    EXPECT_EQ(record.count("Doomed.onDestroy"), 0u);
    frame(0.05);
    EXPECT_EQ(find("Doomed"), nullptr);
    EXPECT_EQ(record.frameOf("Doomed.onDisable"), 5);
    EXPECT_EQ(record.frameOf("Doomed.onDestroy"), 5);
}

// Destroyed objects leave their memory to be freed in batches: until then nothing of theirs
// runs or is found, and a batch freed later leaves the rest of the scene as it was.
TEST_F(Destruction, AmongManyObjectsEndsEverythingOfTheObjectAtTheEndOfItsFrame) {
    start();
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(&probe("Crowd" + std::to_string(i)).object());
    ProbeScript& doomed = probe("Doomed");
    // The probe is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, whereas captures live in the lambda object, a temporary that is gone once this
    // statement ends.
    doomed.startRoutine([](ProbeScript& self) -> Routine {
        for (;;) {
            co_await nextFrame();
            self.mark("tick");
        }
    }(doomed));
    // Due after 0.05, which the two frames of 0.02 before the destruction do not reach, so the
    // call is still pending when its object goes. The five frames that follow would run past its
    // time.
    doomed.invoke("Later", 0.05);
    frame(0.02);
    game->destroy(doomed.object());
    frame(0.02);
    // Drops what the object still did during its last frame, which counts as ordinary running.
    record.take();
    frames(5, 0.02);
    EXPECT_EQ(find("Doomed"), nullptr);
    EXPECT_EQ(rootNames(*game).size(), 40u);
    // The three ways this probe could still run: its routine, its delayed call and its frame
    // callback. Counts cannot be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(record.count("Doomed.tick") + record.count("Doomed.Later") +
                  record.count("Doomed.onFrame"),
              0u);
    // A control: a surviving object was recorded in all five frames, so the zeros above are not
    // due to a silent record.
    EXPECT_EQ(record.count("Crowd0.onFrame"), 5u);

    // Stops one short of the end, so 39 of the 40 go and Crowd39 is left to show that the survivor
    // still runs and is still listed.
    for (std::size_t i = 0; i + 1 < crowd.size(); ++i)
        game->destroy(*crowd[i]);
    frame(0.02);
    record.take();
    frame(0.02);
    EXPECT_EQ(rootNames(*game), std::vector<std::string>{"Crowd39"});
    EXPECT_EQ(record.take(), Calls{"Crowd39.onFrame"});
}

class References : public GameTest {};

TEST_F(References, ARefToADestroyedObjectStaysMissingWhenItsSlotIsReused) {
    start();
    ProbeScript& old = probe("Old");
    const Ref<SceneObject> objectRef = &old.object();
    const Ref<ProbeScript> scriptRef = &old;
    const Ref<Component> componentRef = scriptRef;
    // A copy of the handle, because the object cannot be asked for it after its destruction.
    const Handle oldHandle = old.object().handle();
    EXPECT_EQ(objectRef.get(), &old.object());
    EXPECT_EQ(componentRef.get(), &old);

    game->destroy(old.object());
    frame();
    bool slotReused = false;
    // Each probe brings two handles, one for its object and one for its script, and either may
    // land in the freed slot. Four probes give eight chances.
    for (int i = 0; i < 4; ++i) {
        ProbeScript& made = probe("New" + std::to_string(i));
        slotReused = slotReused || made.object().handle().slot == oldHandle.slot ||
                     made.handle().slot == oldHandle.slot;
    }
    // Without a reused slot the checks below would prove little: a reference that compared slots
    // alone would also find nothing in an empty one. Hence an assertion that ends the test.
    ASSERT_TRUE(slotReused) << "the test needs a new object in the freed slot";

    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(scriptRef);
    EXPECT_FALSE(componentRef);
    // Missing and unset are different states. The reference tests false, yet still counts as set,
    // and the two states give different error messages in the table below.
    EXPECT_TRUE(objectRef.isSet());
    const struct {
        const char* ref;
        std::function<void()> use;
        std::string error;
    } uses[] = {
        {"destroyed object", [&] { (void)objectRef->name(); },
         "the SceneObject it refers to has been destroyed"},
        {"destroyed script", [&] { (void)scriptRef->enabled(); },
         "the ProbeScript it refers to has been destroyed"},
        {"unset", [] { (void)Ref<ProbeScript>()->enabled(); },
         "a ProbeScript reference that is not set"},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.ref);
        try {
            u.use();
            // Reached only when the use did not throw. ADD_FAILURE does not end the test, so the
            // remaining rows are still tried.
            ADD_FAILURE() << "no MissingReferenceError";
        } catch (const MissingReferenceError& e) {
            EXPECT_EQ(e.what(), u.error);
        }
    }
}

class ClassWideFields : public GameTest {};

TEST_F(ClassWideFields, ALaterRegisteredInstanceRemovesItsOwnObject) {
    start();
    ProbeScript& first = probe("First");
    ProbeScript& second = probe("Second");
    // Registering the same instance again succeeds and changes nothing. A different one is refused
    // while the first exists, and its object is gone after the next frame.
    EXPECT_TRUE(game->registerInstance(first));
    EXPECT_TRUE(game->registerInstance(first));
    EXPECT_FALSE(game->registerInstance(second));
    frame();
    EXPECT_EQ(rootNames(*game), std::vector<std::string>{"First"});
    EXPECT_EQ(game->classInstance<ProbeScript>().get(), &first);

    // Once the registered one is gone, the next one takes its place.
    game->destroy(first.object());
    // The frame has to run before the third probe registers, since the first one exists until the
    // frame ends.
    frame();
    ProbeScript& third = probe("Third");
    EXPECT_TRUE(game->registerInstance(third));
    frame();
    EXPECT_EQ(rootNames(*game), std::vector<std::string>{"Third"});

    // The field belongs to the game, not to the program.
    newGame();
    // isSet() is the stricter question here: it stays true for a reference whose target was
    // destroyed, so false shows that the new game's field holds nothing left over from the old
    // one.
    EXPECT_FALSE(game->classInstance<ProbeScript>().isSet());
}

TEST_F(ClassWideFields, FindOrCreateTakesTheRememberedThenTheFirstActiveThenMakesOne) {
    start();
    // The hidden and the disabled probe are made before the active one, so a search that ignored
    // either state would return the wrong probe.
    ProbeScript& hidden = probe("Hidden");
    hidden.object().setActive(false);
    ProbeScript& disabled = probe("Disabled");
    disabled.setEnabled(false);
    ProbeScript& active = probe("Active");
    probe("LaterActive");
    int made = 0;
    auto countMade = [&made](ProbeScript&) { ++made; };

    EXPECT_EQ(game->findFirstActive<ProbeScript>(), &active);
    // An existing active probe is taken and remembered, so the callback does not run: `made` is
    // still 0 until the creation further down, where it is compared with 1.
    EXPECT_EQ(&game->findOrCreateInstance<ProbeScript>("Made", countMade), &active);
    // Remembered, it is kept even while hidden.
    active.object().setActive(false);
    EXPECT_EQ(&game->findOrCreateInstance<ProbeScript>("Made", countMade), &active);

    game->destroy(active.object());
    game->destroy(*find("LaterActive"));
    frame();
    // Hidden and Disabled still exist at this point, but neither counts as active, so the next
    // call has to make a new object.
    EXPECT_EQ(game->findFirstActive<ProbeScript>(), nullptr);
    ProbeScript& created = game->findOrCreateInstance<ProbeScript>("Made", countMade);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(find("Made"), &created.object());
    EXPECT_TRUE(created.isActiveAndEnabled());
    EXPECT_EQ(&game->findOrCreateInstance<ProbeScript>("Made", countMade), &created);
    EXPECT_EQ(made, 1);
}

TEST_F(ClassWideFields, FindObjectsWithTagReturnsOnlyActiveObjects) {
    start();
    auto tagged = [&](const char* name, SceneObject* parent, bool active) {
        SceneObject& o = game->createObject(name, parent);
        o.setTag("Block");
        o.setActive(active);
        return &o;
    };
    SceneObject* a = tagged("A", nullptr, true);
    tagged("HiddenBlock", nullptr, false);
    SceneObject& hiddenParent = game->createObject("HiddenParent");
    hiddenParent.setActive(false);
    // Active itself but under an inactive parent, so it is left out until hiddenParent is switched
    // on.
    SceneObject* underHidden = tagged("UnderHidden", &hiddenParent, true);
    SceneObject* b = tagged("B", a, true);
    game->createObject("Plain");
    SceneObject* kept = tagged("Kept", nullptr, true);
    game->keepAlive(*kept);

    using Found = std::vector<SceneObject*>;
    EXPECT_EQ(game->findObjectsWithTag("Block"), (Found{a, b, kept}));
    hiddenParent.setActive(true);
    // The order follows the hierarchy, not creation: b was made after underHidden but comes before
    // it, because b sits under the earlier root a. The kept object comes last.
    EXPECT_EQ(game->findObjectsWithTag("Block"), (Found{a, b, underHidden, kept}));
    EXPECT_EQ(game->findObjectsWithTag("Nothing"), Found{});
}

TEST_F(ClassWideFields, KeptAliveObjectsSurviveASceneChange) {
    start("Probes");
    SceneObject& keptRoot = game->createObject("Kept");
    ProbeScript& keptChild = probe("KeptChild", &keptRoot);
    game->keepAlive(keptChild.object()); // keeps its root
    probe("Dropped");
    frame();
    record.take();

    game->scenes().loadScene("Other");
    frame();
    // The kept root is listed after the new scene's own root, although it was created earlier.
    EXPECT_EQ(rootNames(*game), (std::vector<std::string>{"OtherRoot", "Kept"}));
    EXPECT_EQ(find("Kept/KeptChild"), &keptChild.object());
    EXPECT_EQ(record.count("KeptChild.onDisable") + record.count("KeptChild.onDestroy"), 0u);
    for (const char* gone : {"First", "Second", "Dropped"})
        EXPECT_EQ(record.count(std::string(gone) + ".onDestroy"), 1u) << gone;
    record.take();
    frame();
    // The new scene's script starts in the frame after the load. The kept script gets no second
    // onStart, and its onFrame runs before that of OtherRoot, the reverse of the root order above.
    EXPECT_EQ(record.take(),
              (Calls{"OtherRoot.onStart", "KeptChild.onFrame", "OtherRoot.onFrame"}));
}

class Transforms : public GameTest {};

// Two rotations are the same when they turn the axes alike.
void expectSameRotation(Quat actual, Quat expected) {
    // A quaternion and its negation are the same rotation, so comparing components could fail for
    // equal turns. Where the three axes end up settles the rotation.
    for (const Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        expectNear(actual.rotate(axis), expected.rotate(axis));
}

TEST_F(Transforms, WorldPoseGoesThroughARotatedScaledParent) {
    start();
    SceneObject& parent = game->createObject("Parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(Quat::fromEuler({0, 0, 90}));
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = game->createObject("Child", &parent);
    child.setLocalPosition({1, 0, 0});
    child.setLocalRotation(Quat::fromEuler({0, 0, 90}));
    child.setLocalScale({1, 3, 1});

    // The parent scales (1, 0, 0) to (2, 0, 0), turns it by 90 degrees about z to (0, 2, 0) and
    // adds its own (10, 0, 0).
    expectNear(child.position(), {10, 2, 0});
    expectSameRotation(child.rotation(), Quat::fromEuler({0, 0, 180}));
    expectNear(child.lossyScale(), {2, 6, 2});
    // Two levels: the child turns (1, 0, 0) to (0, 1, 0) and adds its position, giving (1, 1, 0).
    // The parent scales that to (2, 2, 0), turns it to (-2, 2, 0) and adds (10, 0, 0).
    expectNear(child.transformPoint({1, 0, 0}), {8, 2, 0});

    child.setPosition({10, 0, -4});
    // The way back: the offset from the parent is (0, 0, -4), which a turn about z leaves alone
    // and the scale of 2 halves.
    expectNear(child.localPosition(), {0, 0, -2});
    expectNear(child.position(), {10, 0, -4});
    child.setRotation(Quat::fromEuler({0, 30, 0}));
    expectSameRotation(child.rotation(), Quat::fromEuler({0, 30, 0}));
}

TEST_F(Transforms, RotateAboutTurnsAboutTheObjectsOwnAxisAfterItsRotation) {
    start();
    SceneObject& o = game->createObject("Turned");
    // Starting from a turned object makes the order of multiplication visible: for the x and y
    // axes, tilted * turn differs from turn * tilted. About z the two agree, as both turns share
    // that axis.
    const Quat tilted = Quat::fromEuler({0, 0, 90});
    struct Turn {
        Vec3 axis;
        float degrees;
        Vec3 euler;
    };
    for (const Turn& t : {Turn{{1, 0, 0}, 90, {90, 0, 0}}, Turn{{0, 1, 0}, -30, {0, -30, 0}},
                          Turn{{0, 0, 1}, 45, {0, 0, 45}}}) {
        // Resets the object so that the turns do not add up from one row to the next.
        o.setLocalRotation(tilted);
        o.rotateAbout(t.axis, t.degrees);
        expectSameRotation(o.localRotation(), tilted * Quat::fromEuler(t.euler));
    }
}

TEST_F(Transforms, SetParentKeepsTheWorldPose) {
    start();
    SceneObject& parent = game->createObject("Parent");
    parent.setLocalPosition({-2, 1, 0});
    parent.setLocalRotation(Quat::fromEuler({0, 0, 90}));
    parent.setLocalScale({2, 2, 2});
    ProbeScript& mover = probe("Mover");
    SceneObject& o = mover.object();
    o.setLocalPosition({3, 4, 5});
    o.setLocalRotation(Quat::fromEuler({0, 30, 0}));
    const Quat worldRotation = o.rotation();

    o.setParent(&parent);
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_EQ(find("Parent/Mover"), &o);
    EXPECT_EQ(rootNames(*game), std::vector<std::string>{"Parent"});
    expectNear(o.position(), {3, 4, 5});
    expectSameRotation(o.rotation(), worldRotation);
    expectNear(o.lossyScale(), {1, 1, 1});
    // The world scale stays 1 under a parent of scale 2, so the local scale has to become 1 / 2.
    expectNear(o.localScale(), {0.5f, 0.5f, 0.5f});

    // An object cannot go under its own child.
    parent.setParent(&o);
    EXPECT_EQ(parent.parent(), nullptr);

    o.setParent(nullptr);
    EXPECT_EQ(rootNames(*game), (std::vector<std::string>{"Parent", "Mover"}));
    expectNear(o.position(), {3, 4, 5});
    expectSameRotation(o.rotation(), worldRotation);
    expectNear(o.localScale(), {1, 1, 1});

    // Under a hidden parent the object is hidden too.
    record.take();
    parent.setActive(false);
    o.setParent(&parent);
    EXPECT_FALSE(o.activeInHierarchy());
    o.setParent(nullptr);
    // Hiding the childless parent calls nothing on the mover. Moving under it disables the mover,
    // and leaving enables it again, once each.
    EXPECT_EQ(record.take(), (Calls{"Mover.onDisable", "Mover.onEnable"}));
}

// The world pose worked out afresh through every parent, for comparison with the one an
// object keeps: the same arithmetic, so the two must agree to the last bit.
struct ClimbedPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
ClimbedPose climbed(const SceneObject& o) {
    // Climbs from the object to the root, applying scale, then rotation, then offset at each
    // parent. Rotation and scale are combined from the root down instead. Floating-point results
    // depend on grouping, so regrouping either calculation could break the exact comparison in
    // expectKeptPose.
    Vec3 position = o.localPosition();
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        position = p->localRotation().rotate(position * p->localScale()) + p->localPosition();
    if (!o.parent()) return {position, o.localRotation(), o.localScale()};
    const ClimbedPose up = climbed(*o.parent());
    return {position, up.rotation * o.localRotation(), up.scale * o.localScale()};
}

void expectKeptPose(const SceneObject& o) {
    // climbed() reads local values only, so it cannot pick up a stale kept pose. The world getters
    // below are the ones under test, and calling them is also what makes the object keep its pose.
    const ClimbedPose want = climbed(o);
    const Vec3 position = o.position(), scale = o.lossyScale();
    const Quat rotation = o.rotation();
    EXPECT_EQ(position.x, want.position.x);
    EXPECT_EQ(position.y, want.position.y);
    EXPECT_EQ(position.z, want.position.z);
    EXPECT_EQ(rotation.x, want.rotation.x);
    EXPECT_EQ(rotation.y, want.rotation.y);
    EXPECT_EQ(rotation.z, want.rotation.z);
    EXPECT_EQ(rotation.w, want.rotation.w);
    EXPECT_EQ(scale.x, want.scale.x);
    EXPECT_EQ(scale.y, want.scale.y);
    EXPECT_EQ(scale.z, want.scale.z);
}

// Each object keeps its world pose once read; every change above it must reach it.
TEST_F(Transforms, AKeptWorldPoseFollowsEveryChangeAboveIt) {
    start();
    SceneObject& top = game->createObject("Top");
    SceneObject& middle = game->createObject("Middle", &top);
    SceneObject& leaf = game->createObject("Leaf", &middle);
    SceneObject& other = game->createObject("Other");
    // Filled in by one row of the table and destroyed by the next. The lambdas capture it by
    // reference, so the later row sees the pointer that the earlier one stored.
    SceneObject* sibling = nullptr;
    for (SceneObject* o : {&top, &middle, &leaf, &other}) {
        o->setLocalPosition({1, 2, 3});
        o->setLocalRotation(Quat::fromEuler({10, 20, 30}));
        o->setLocalScale({1, 2, 0.5f});
    }
    // The rows run in order on the same objects and build on one another: "the old root moved"
    // means something only after the middle object has gone to `other`. Keep the order when adding
    // rows.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the root moved",
         [&] {
             top.setLocalPosition({-4, 0.25f, 7});
         }},
        {"the root turned",
         [&] {
             top.rotateAbout({0, 1, 0}, 33);
         }},
        {"the parent scaled",
         [&] {
             middle.setLocalScale({3, 1, 1});
         }},
        {"the parent placed in the world",
         [&] {
             middle.setPosition({5, 5, 5});
         }},
        {"the parent moved to another root", [&] { middle.setParent(&other); }},
        {"the old root moved",
         [&] {
             top.setLocalPosition({9, 9, 9});
         }},
        {"the new root turned",
         [&] {
             other.setRotation(Quat::fromEuler({0, 0, 45}));
         }},
        {"itself moved to the old root", [&] { leaf.setParent(&top); }},
        {"a root of its own", [&] { leaf.setParent(nullptr); }},
        {"under a child of its old parent", [&] { leaf.setParent(&middle); }},
        {"a sibling inserted and the parent moved",
         [&] {
             sibling = &game->createObject("Sibling", &middle);
             sibling->setLocalPosition({1, 1, 1});
             middle.setLocalPosition({0, -1, 0});
         }},
        {"the sibling destroyed and the parent turned",
         [&] {
             game->destroy(*sibling);
             // destroy() takes effect at the end of a frame, so one has to run before the middle
             // object is turned without its sibling.
             frame();
             middle.rotateAbout({1, 0, 0}, -20);
         }},
    };
    // The poses are checked on both sides of the change. Without the first reading there might be
    // no kept value to go stale, and a change that failed to reach an object could go unnoticed.
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        for (const SceneObject* o : {&top, &middle, &leaf})
            expectKeptPose(*o); // read, and so kept, before the change
        change.change();
        for (const SceneObject* o : {&top, &middle, &leaf})
            expectKeptPose(*o);
    }
}

class SceneLoads : public GameTest {};

TEST_F(SceneLoads, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    const struct {
        const char* how;
        void (*load)(SceneManager&);
        std::string scene;
        std::vector<std::string> roots;
    } cases[] = {
        {"by name", [](SceneManager& s) { s.loadScene("Other"); }, "Other", {"OtherRoot"}},
        {"by index", [](SceneManager& s) { s.loadScene(2); }, "Other", {"OtherRoot"}},
        {"the same scene again",
         [](SceneManager& s) { s.loadScene("Probes"); },
         "Probes",
         {"First", "Second"}},
        {"the first scene by index", [](SceneManager& s) { s.loadScene(0); }, "Empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        newGame();
        start("Probes");
        frame();
        // Tracks the old object itself, not its name: when the same scene is loaded again a new
        // "First" exists, while this reference must still be missing.
        const Ref<SceneObject> oldFirst = find("First");
        const auto load = c.load;
        probeAt("First").actions["onFrame"] =
            inFrame(1, [load](ProbeScript& p) { load(p.scenes()); });
        // Second runs after First in the same frame, so it notes the scene name after the load was
        // requested and must still see "Probes".
        probeAt("Second").actions["onFrame"] =
            inFrame(1, [](ProbeScript& p) { p.mark("in " + p.scenes().activeSceneName()); });
        // Also drops the first onCreate of First and Second, so that the frameOf checks below find
        // the calls made by the reload.
        record.take();

        frame();
        EXPECT_EQ(record.count("Second.in Probes"), 1u);
        EXPECT_EQ(record.count("Second.onDestroy"), 1u);
        EXPECT_FALSE(oldFirst);
        EXPECT_EQ(game->scenes().activeSceneName(), c.scene);
        EXPECT_EQ(game->scenes().activeSceneIndex(), game->scenes().buildIndexOf(c.scene));
        EXPECT_EQ(rootNames(*game), c.roots);
        // The new roots are created in frame 1, the very frame that asked for the load. The empty
        // scene has no roots, so nothing is checked here for it.
        for (const std::string& root : c.roots)
            EXPECT_EQ(record.frameOf(root + ".onCreate"), 1) << root;
        EXPECT_FALSE(game->contentFailed());
    }
}

TEST_F(SceneLoads, ASceneThatCannotBeLoadedChangesNothing) {
    const struct {
        const char* what;
        void (*load)(SceneManager&);
        std::string error;
    } cases[] = {
        {"an unknown name", [](SceneManager& s) { s.loadScene("Nowhere"); },
         "Scene \"Nowhere\" cannot be loaded: it is not in the scene list"},
        {"an index past the list", [](SceneManager& s) { s.loadScene(4); },
         "Scene \"#4\" cannot be loaded: it is not in the scene list"},
        {"bad scene data", [](SceneManager& s) { s.loadScene("Broken"); },
         "Scene \"Broken\" cannot be loaded: scenes/Broken.json: object \"Bad\": unknown class "
         "\"NoSuchScriptClass\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for every row, since contentFailed() has to be false before the load for the
        // check after it to mean anything.
        newGame();
        start("Probes");
        frame();
        record.take();
        EXPECT_FALSE(game->contentFailed());

        c.load(game->scenes());
        // The error is there as soon as the call returns, before another frame runs. errors()
        // leaves the record as it is, so take() below still finds the entry ahead of the frame's
        // calls.
        EXPECT_EQ(record.errors(), Calls{c.error});
        EXPECT_TRUE(game->contentFailed());
        frame();
        EXPECT_EQ(record.take(), (Calls{"error: " + c.error, "First.onFrame", "Second.onFrame"}));
        EXPECT_EQ(game->scenes().activeSceneName(), "Probes");
        EXPECT_EQ(rootNames(*game), (std::vector<std::string>{"First", "Second"}));
    }
}

TEST_F(SceneLoads, AnAsyncLoadWaitsUntilItsActivationIsAllowed) {
    start("Probes");
    frame();
    std::shared_ptr<AsyncLoad> load;
    ProbeScript& first = probeAt("First");
    ProbeScript& second = probeAt("Second");
    // Both actions capture `load` by reference: First fills it in during frame 1, and Second,
    // running later in that frame, reads the same pointer.
    first.actions["onFrame"] = [&load](ProbeScript& p) {
        const std::int64_t frame = p.time().frameCount;
        if (frame == 1) {
            load = p.scenes().loadSceneAsync("Other");
            // Held back in the same callback that starts the load, before the frame ends and a
            // scene change could take place.
            load->allowSceneActivation = false;
        }
        if (frame == 5) load->allowSceneActivation = true;
    };
    second.actions["onFrame"] = [&load](ProbeScript& p) {
        const std::int64_t frame = p.time().frameCount;
        if (frame == 1) {
            EXPECT_EQ(load->progress, 0.0f);
            p.mark("started");
        }
        if (frame == 5) {
            // Allowing activation does not switch scenes on the spot: later in the same frame the
            // load is still not done, and the change comes at the frame's end.
            EXPECT_FALSE(load->isDone);
            p.mark("allowed");
        }
    };

    frame();
    ASSERT_TRUE(load);
    EXPECT_EQ(record.count("Second.started"), 1u);
    // Each pass checks the state that frame i - 1 left and then runs frame i. The load therefore
    // stands at 0.9 after frames 1, 2 and 3, with the old scene in place.
    for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(load->progress, 0.9f);
        EXPECT_FALSE(load->isDone);
        EXPECT_EQ(rootNames(*game), (std::vector<std::string>{"First", "Second"}));
        frame();
    }
    // Frame 5, in which First allows the activation. OtherRoot is created in this same frame, as
    // the frameOf check below confirms.
    frame();
    EXPECT_EQ(record.count("Second.allowed"), 1u);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(game->scenes().activeSceneName(), "Other");
    EXPECT_EQ(rootNames(*game), std::vector<std::string>{"OtherRoot"});
    EXPECT_EQ(record.frameOf("OtherRoot.onCreate"), 5);
    EXPECT_TRUE(record.errors().empty());
}

} // namespace
} // namespace tapfall::testing

// The 3D world: which pairs report and how often, pairs ended by colliders that leave,
// falling bodies, shapes on scaled and rotated objects, the overlap-sphere query and the
// raycast seeing moves at once, and the character mover against floors, walls and triggers.

#include "engine/game.h"
#include "engine/math.h"
#include "engine/physics3d.h"
#include "engine/registry.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {
namespace {

using Heard = std::vector<std::string>;

// Writes "Receiver: enter|exit|contact Other" for each report it hears.
class ReportProbe : public Script {
public:
    // Describes no fields: `heard` is a plain pointer that the tests set in code after adding the
    // probe.
    static void describe(ClassBuilder<ReportProbe>&) {}
    void onTriggerEnter(SceneObject& other) override { note("enter", other); }
    void onTriggerExit(SceneObject& other) override { note("exit", other); }
    void onContact(SceneObject& other) override { note("contact", other); }

    // Borrowed from the fixture, whose list all probes of a test share, so the order of reports
    // between objects can be checked. It must be set before the first report, because note() uses
    // it without a null check.
    Heard* heard = nullptr;

private:
    void note(const char* what, const SceneObject& other) {
        // The receiver comes first, so one overlap heard by both sides gives two different lines,
        // such as "Zone: enter Mover" and "Mover: enter Zone".
        heard->push_back(object().name() + ": " + what + " " + other.name());
    }
};

} // namespace

// The unnamed namespace is closed before this line and opened again after it, so that the
// registration stands directly in tapfall.
TAPFALL_REGISTER(ReportProbe)

namespace {

// Shorter than the physics step of 0.02 s, so a single frame may pass without any step. That is
// why nextStep() runs two.
constexpr double kFrame = 1.0 / 60;

// Chooses what make() adds to an object. None leaves it without a body, so a collider on it is
// static; Character adds a CharacterController and no Rigidbody.
enum class Body { None, Kinematic, Dynamic, Character };

// A fresh game on an empty scene of its own, past its first frame.
class Physics3DTest : public ::testing::Test {
protected:
    Physics3DTest() {
        // The game reads its scene list and scenes from files, so a minimal content directory has
        // to be there before start() is called.
        std::filesystem::create_directories(content_.path() / "scenes");
        testing::writeFile(content_.path() / "scenes.json", R"({"scenes": ["Empty"]})");
        testing::writeFile(content_.path() / "scenes" / "Empty.json", R"({"objects": []})");
        GameOptions options;
        options.contentDirectory = content_.path();
        game = std::make_unique<Game>(std::move(options));
        game->start("Empty");
        game->step(kFrame);
    }

    // An object with a report probe, and a body of that kind (dynamic ones without gravity).
    SceneObject& make(std::string name, Vec3 position = {}, Body body = Body::None) {
        SceneObject& o = game->createObject(std::move(name));
        o.setPosition(position);
        if (body == Body::Kinematic || body == Body::Dynamic) {
            auto& rb = o.addComponent<Rigidbody>();
            rb.isKinematic = body == Body::Kinematic;
            // Without gravity a dynamic body stays where a test puts it; the falling test turns
            // gravity on again for itself.
            rb.useGravity = false;
        }
        if (body == Body::Character) o.addComponent<CharacterController>();
        // Bodies and colliders do not matter to the probe: it is added to static objects too, so
        // that silence from them is also checked.
        o.addComponent<ReportProbe>().heard = &heard;
        return o;
    }
    // The size is in the object's own axes and is the full length of the edges, so the default box
    // reaches 0.5 from its centre.
    static BoxCollider& box(SceneObject& o, Vec3 size = {1, 1, 1}, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    static SphereCollider& sphere(SceneObject& o, float radius = 0.5f) {
        auto& c = o.addComponent<SphereCollider>();
        c.radius = radius;
        return c;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game->step(kFrame);
    }
    // Two frames of 1/60 s: at least one physics step, at most two.
    void nextStep() { frames(2); }
    // Hands over the reports and leaves the list empty, so an expectation covers just what was
    // heard since the last take().
    Heard take() { return std::exchange(heard, {}); }
    // Lists the hits in the order the query returns them, as "Object.ColliderClass". Tests compare
    // whole lists, so order and duplicates count as well.
    std::vector<std::string> overlapNames(Vec3 center, float radius) {
        std::vector<std::string> names;
        for (const Collider* c : game->physics3d().overlapSphere(center, radius))
            names.push_back(c->object().name() + "." + c->className());
        return names;
    }

    // Declared before `game`, so it is made first and outlives the game that reads from it.
    testing::TempDir content_{"physics3d"};
    std::unique_ptr<Game> game;
    Heard heard;
};

// ---- which pairs report ------------------------------------------------------------------

TEST_F(Physics3DTest, APairReportsOnlyWhenOneSideIsABodyOrACharacter) {
    // One half of a pair: what body the object gets and whether its collider is a trigger.
    struct Side {
        Body body;
        bool trigger;
        bool onChild = false; // the collider sits on a child of the object with the body
    };
    const struct {
        const char* what;
        Side a, b;
        Heard expected;
    } cases[] = {
        {"static trigger on a static floor", {Body::None, true}, {Body::None, false}, {}},
        {"two static solids", {Body::None, false}, {Body::None, false}, {}},
        {"kinematic solid in a static trigger",
         {Body::Kinematic, false},
         {Body::None, true},
         {"A: enter B", "B: enter A"}},
        {"kinematic trigger on a kinematic solid",
         {Body::Kinematic, true},
         {Body::Kinematic, false},
         {"A: enter B", "B: enter A"}},
        {"kinematic solid on a static solid",
         {Body::Kinematic, false},
         {Body::None, false},
         {"A: contact B", "B: contact A"}},
        {"dynamic trigger on a static solid",
         {Body::Dynamic, true},
         {Body::None, false},
         {"A: enter B", "B: enter A"}},
        {"character in a static trigger",
         {Body::Character, false},
         {Body::None, true},
         {"A: enter B", "B: enter A"}},
        {"a kinematic body's child collider in a static trigger",
         {Body::Kinematic, false, true},
         {Body::None, true},
         {"Child: enter B", "B: enter Child"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        // Both sides are made at the origin, so their colliders overlap from the start. A's
        // collider is attached before B's, and in the expected lists the side attached first is
        // also the one that hears first.
        for (const auto& [side, name] : {std::pair{c.a, "A"}, std::pair{c.b, "B"}}) {
            SceneObject& o = make(name, {}, side.body);
            SceneObject* holder = &o;
            if (side.onChild) {
                // The child gets a probe of its own. The expected lines name Child and not A: a
                // report goes to the object that holds the collider, even when the body is on its
                // parent.
                holder = &game->createObject("Child", &o);
                holder->addComponent<ReportProbe>().heard = &heard;
            }
            // A character's own capsule is its solid collider.
            if (side.body != Body::Character) box(*holder, {1, 1, 1}, side.trigger);
            // Keeps the parent, not the child that may hold the collider; destroying the parent
            // takes the child with it.
            made.push_back(&o);
        }
        // Ten frames are about 0.17 s, or some eight physics steps, enough to show up a report
        // that was repeated at each step.
        frames(10);
        EXPECT_EQ(take(), c.expected) << "once per pair, not every step";
        for (SceneObject* o : made)
            game->destroy(*o);
        // The destroyed pair is gone from the world after a step, and whatever that caused is
        // dropped, so the next case starts with an empty list.
        nextStep();
        take();
    }
}

TEST_F(Physics3DTest, AKinematicMoverEntersAndLeavesATriggerOnceEach) {
    SceneObject& zone = make("Zone", {5, 0, 0});
    box(zone, {2, 2, 2}, true);
    SceneObject& mover = make("Mover", {}, Body::Kinematic);
    sphere(mover);
    frames(3);
    // The sphere ends at x = 0.5 and the zone begins at x = 4, so nothing may be heard yet.
    EXPECT_EQ(take(), Heard{});

    mover.setPosition({4.6f, 0, 0}); // its sphere reaches past the zone's face at x = 4
    nextStep();
    EXPECT_EQ(take(), (Heard{"Zone: enter Mover", "Mover: enter Zone"}));
    mover.setPosition({5, 0.5f, 0}); // still inside
    frames(5);
    EXPECT_EQ(take(), Heard{});

    // Out and back in along every axis: a jump out through any face ends the pair.
    const Vec3 away[] = {{10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {0, 0, -10}};
    // Each round begins and ends with the mover inside the zone, so one exit and one entry are due
    // per direction. A jump of 10 leaves no overlap in between: the zone reaches 1 from its centre
    // and the sphere 0.5.
    for (const Vec3 offset : away) {
        SCOPED_TRACE(std::to_string(offset.x) + " " + std::to_string(offset.y) + " " +
                     std::to_string(offset.z));
        mover.setPosition(Vec3{5, 0, 0} + offset);
        nextStep();
        EXPECT_EQ(take(), (Heard{"Zone: exit Mover", "Mover: exit Zone"}));
        mover.setPosition({5, 0, 0});
        nextStep();
        EXPECT_EQ(take(), (Heard{"Zone: enter Mover", "Mover: enter Zone"}));
    }
}

// Bullet keeps a contact point of a pair that jumped apart along the contact normal, until its
// broadphase gets round to dropping the pair, which takes longer the more pairs there are.
TEST_F(Physics3DTest, AJumpOutOfATriggerEndsThePairWhileOtherPairsGoOn) {
    SceneObject& zone = make("Zone");
    box(zone, {2, 2, 2}, true);
    // The two balls start on top of each other, away from the zone, so that a pair other than the
    // trigger pairs already exists when the jumps begin.
    SceneObject& first = make("First", {20, 0, 0}, Body::Kinematic);
    sphere(first, 0.25f);
    SceneObject& second = make("Second", {20, 0, 0}, Body::Kinematic);
    sphere(second, 0.25f);
    frames(4);
    EXPECT_EQ(take(), (Heard{"First: contact Second", "Second: contact First"}));
    first.setPosition({0, 0, 0});
    // With radius 0.25 and centres 0.5 apart the balls now just touch, and both are inside the
    // zone, which reaches from -1 to 1. The reports of this move are dropped, as the exit is what
    // matters here.
    second.setPosition({0.5f, 0, 0});
    frames(4);
    take();
    // Second stays in the zone, so its pair goes on and must add no line. The exit of First has to
    // come within these four frames.
    first.setPosition({20, 0, 0});
    frames(4);
    EXPECT_EQ(take(), (Heard{"Zone: exit First", "First: exit Zone"}));
}

TEST_F(Physics3DTest, EachPairOfCollidersReportsOnItsOwn) {
    SceneObject& zone = make("Zone");
    box(zone, {4, 1, 1}, true);
    SceneObject& mover = make("Mover", {}, Body::Kinematic);
    sphere(mover);
    // Two spheres on one object, centred at x = 0 and x = 1, both inside a zone that reaches from
    // -2 to 2. Pairs are kept per collider, not per object, so both sides hear two entries.
    sphere(mover).center = {1, 0, 0};
    nextStep();
    EXPECT_EQ(take(), (Heard{"Zone: enter Mover", "Mover: enter Zone", "Zone: enter Mover",
                             "Mover: enter Zone"}));
}

TEST_F(Physics3DTest, AFallingBodyTouchesTheFloorOnceAndRestsOnIt) {
    // The resting height is half the default shape's height, since the floor's top is at y = 0:
    // 0.5 for the unit box and the sphere of radius 0.5, 1 for the capsule of height 2.
    const struct {
        const char* shape;
        void (*add)(SceneObject&);
        float restingHeight;
    } cases[] = {
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>(); }, 0.5f},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>(); }, 0.5f},
        {"upright capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>(); }, 1},
    };
    SceneObject& floor = make("Floor", {0, -0.5f, 0});
    box(floor, {10, 1, 10});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        SceneObject& faller = make("Faller", {0, 3, 0}, Body::Dynamic);
        auto& rb = *faller.getComponent<Rigidbody>();
        rb.useGravity = true;
        c.add(faller);
        // Two seconds: the drop of at most 2.5 from y = 3 takes about 0.7 s, and the rest of the
        // time the body lies on the floor.
        frames(120);
        EXPECT_EQ(take(), (Heard{"Floor: contact Faller", "Faller: contact Floor"}))
            << "once, however long it rests";
        EXPECT_NEAR(faller.position().y, c.restingHeight, 0.02f);
        EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
        // The floor stays for the next case. Its expected list has no extra line, so the end of a
        // resting contact brings no report.
        game->destroy(faller);
        nextStep();
    }
}

TEST_F(Physics3DTest, ADynamicBodyFollowsItsVelocityItsForcesAndItsTeleports) {
    SceneObject& ball = make("Ball", {}, Body::Dynamic);
    sphere(ball);
    auto& rb = *ball.getComponent<Rigidbody>();
    // Set to 2 so that the force check below depends on the mass; with mass 1 the same push would
    // give 2 m/s.
    rb.mass = 2;
    rb.setVelocity({1, 0, 0});
    frames(61); // 50 steps: one second
    EXPECT_NEAR(ball.position().x, 1, 1e-3);

    rb.addForce({0, 0, 100}); // through one step of 0.02 s on 2 kg: 1 m/s
    frames(2);
    // Two frames may hold two steps, so a speed of 1 and not 2 shows that the force was used up by
    // the first. The speed on x is untouched by it.
    EXPECT_NEAR(rb.velocity().z, 1, 1e-3);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-3);

    ball.setPosition({20, 0, 0});
    nextStep();
    EXPECT_GT(ball.position().x, 20) << "moved from where the script put it, at its velocity";
    // At 1 m/s two steps of 0.02 s add 0.04 at most, so the body went on from x = 20 and not from
    // its old place.
    EXPECT_LT(ball.position().x, 20.1f);
}

// ---- colliders that leave ----------------------------------------------------------------

TEST_F(Physics3DTest, AColliderThatLeavesEndsItsPairsAndOnlyTheOtherSideHears) {
    // Three ways for the zone's collider to leave the world. All must look the same to the mover,
    // although the zone object itself survives just the first two.
    const struct {
        const char* how;
        void (*leave)(Game&, SceneObject& zone, BoxCollider& collider);
    } cases[] = {
        {"disabled", [](Game&, SceneObject&, BoxCollider& c) { c.setEnabled(false); }},
        {"object hidden", [](Game&, SceneObject& zone, BoxCollider&) { zone.setActive(false); }},
        {"object destroyed", [](Game& g, SceneObject& zone, BoxCollider&) { g.destroy(zone); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SceneObject& zone = make("Zone");
        BoxCollider& collider = box(zone, {2, 2, 2}, true);
        SceneObject& mover = make("Mover", {}, Body::Kinematic);
        sphere(mover);
        nextStep();
        EXPECT_EQ(take(), (Heard{"Zone: enter Mover", "Mover: enter Zone"}));

        // Tells after the step whether the zone still exists, where the plain reference would
        // dangle in the destroyed case.
        const Ref<SceneObject> zoneRef = zone;
        c.leave(*game, zone, collider);
        nextStep();
        // The mover, which stays, hears the exit; the zone, whose collider left, does not. In the
        // 2D world neither side hears one.
        EXPECT_EQ(take(), Heard{"Mover: exit Zone"});
        EXPECT_EQ(overlapNames({}, 0.1f), std::vector<std::string>{"Mover.SphereCollider"});
        // The ended pair must not report its exit a second time in later steps.
        frames(3);
        EXPECT_EQ(take(), Heard{});
        game->destroy(mover);
        // get() gives null once the object is destroyed, so the zone is removed here in the cases
        // that merely disabled or hid it.
        if (SceneObject* left = zoneRef.get()) game->destroy(*left);
        nextStep();
    }
}

TEST_F(Physics3DTest, AColliderThatComesBackEntersAgain) {
    SceneObject& zone = make("Zone");
    BoxCollider& collider = box(zone, {2, 2, 2}, true);
    SceneObject& mover = make("Mover", {}, Body::Kinematic);
    sphere(mover);
    nextStep();
    collider.setEnabled(false);
    // Both sides leave before the same step, one by its collider and one by its object. Both have
    // to be back for the pair to enter again.
    mover.setActive(false);
    nextStep();
    take();
    collider.setEnabled(true);
    mover.setActive(true);
    nextStep();
    EXPECT_EQ(take(), (Heard{"Zone: enter Mover", "Mover: enter Zone"}));
}

// ---- shapes ------------------------------------------------------------------------------

TEST_F(Physics3DTest, ShapesTakeTheWorldPoseAndScaleOfTheirObject) {
    // A point and whether the shape should cover it. Points lie 0.05 or more from the expected
    // surface, well beyond rounding and the tiny query radius.
    struct Probe {
        Vec3 point;
        bool inside;
    };
    const struct {
        const char* what;
        void (*add)(SceneObject&);
        Vec3 scale;
        Vec3 eulerDegrees;
        std::vector<Probe> probes;
    } cases[] = {
        {"box",
         [](SceneObject& o) {
             // Size is the full edge, so the faces are at x = 1 and y = 0.5: 0.95 is inside, 1.05
             // and a height of 0.55 are outside.
             o.addComponent<BoxCollider>().size = {2, 1, 1};
         },
         {1, 1, 1},
         {},
         {{{0.95f, 0, 0}, true}, {{1.05f, 0, 0}, false}, {{0, 0.55f, 0}, false}}},
        {"box scaled on x",
         [](SceneObject& o) { o.addComponent<BoxCollider>(); },
         {3, 1, 1},
         {},
         {{{1.45f, 0, 0}, true}, {{1.55f, 0, 0}, false}}},
        {"sphere takes the largest scale",
         [](SceneObject& o) { o.addComponent<SphereCollider>(); },
         {1, 3, 1},
         {},
         {{{0, 0, 1.45f}, true}, {{0, 0, 1.55f}, false}}},
        {"capsule upright, height by y, radius by x and z",
         [](SceneObject& o) { o.addComponent<CapsuleCollider>(); },
         {1, 2, 1},
         {},
         {{{0, 1.95f, 0}, true}, {{0, 2.05f, 0}, false}, {{0.55f, 0, 0}, false}}},
        {"center in the object's rotated and scaled axes",
         [](SceneObject& o) {
             auto& c = o.addComponent<BoxCollider>();
             c.size = {0.2f, 0.2f, 0.2f};
             // Scale 2 takes the centre to (0, 2, 0), and the turn of 90 degrees about z takes
             // that to (-2, 0, 0). The two outside points are where the box would be without the
             // turn or without the centre.
             c.center = {0, 1, 0};
         },
         {2, 2, 2},
         {0, 0, 90},
         {{{-2, 0, 0}, true}, {{0, 2, 0}, false}, {{0, 0, 0}, false}}},
        {"box rotated a quarter turn",
         [](SceneObject& o) {
             // The long edge lies along x until the quarter turn about y lays it along z, where it
             // reaches 2 each way. So 1.9 on z is inside, and 1.9 on x is outside.
             o.addComponent<BoxCollider>().size = {4, 1, 1};
         },
         {1, 1, 1},
         {0, 90, 0},
         {{{0, 0, 1.9f}, true}, {{1.9f, 0, 0}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& o = game->createObject("Shape");
        // Scale and rotation are set before the collider is added, and no step runs before the
        // probes, so the shape must have the right pose from the moment it is attached.
        o.setLocalScale(c.scale);
        o.setRotation(Quat::fromEuler(c.eulerDegrees));
        c.add(o);
        // A sphere of radius 0.001 serves as a point. The world holds this one shape, so the count
        // is 1 inside and 0 outside.
        for (const Probe& p : c.probes)
            EXPECT_EQ(game->physics3d().overlapSphere(p.point, 0.001f).size(), p.inside ? 1u : 0u)
                << p.point.x << " " << p.point.y << " " << p.point.z;
        game->destroy(o);
        nextStep();
    }
}

// ---- queries -----------------------------------------------------------------------------

TEST_F(Physics3DTest, OverlapSphereListsEachTouchingColliderOnceInAttachOrder) {
    SceneObject& first = game->createObject("First");
    // Second is a child of First and was made after it, yet its box is attached first. The
    // expected list therefore tells attach order apart from tree order and creation order.
    SceneObject& second = game->createObject("Second", &first);
    SceneObject& hidden = game->createObject("Hidden");
    SceneObject& far = game->createObject("Far");
    second.setPosition({0, 0.5f, 0});
    // Attached out of the objects' order; a trigger and a solid on one object.
    second.addComponent<BoxCollider>();
    first.addComponent<SphereCollider>().isTrigger = true;
    second.addComponent<CapsuleCollider>();
    hidden.addComponent<BoxCollider>();
    hidden.setActive(false);
    // Disabled, so it is missing from the expected list, though it lies right at the query's
    // centre.
    first.addComponent<BoxCollider>().setEnabled(false);
    far.setPosition({1.5f, 0, 0}); // its face at x = 1: the sphere just touches it
    far.addComponent<BoxCollider>();
    SceneObject& character = game->createObject("Character");
    // The character's capsule overlaps the sphere too, but the expected list does not name it:
    // this query leaves character capsules out.
    character.addComponent<CharacterController>();

    const std::vector<std::string> expected{"Second.BoxCollider", "First.SphereCollider",
                                            "Second.CapsuleCollider", "Far.BoxCollider"};
    EXPECT_EQ(overlapNames({}, 1), expected);
    frames(3);
    EXPECT_EQ(overlapNames({}, 1), expected) << "the same order after steps";
    // Far's face at x = 1 is now 0.02 out of reach, while the other three still overlap. This
    // proves that the hit above was the touch itself and not a generous margin.
    EXPECT_EQ(overlapNames({}, 0.98f),
              (std::vector<std::string>{"Second.BoxCollider", "First.SphereCollider",
                                        "Second.CapsuleCollider"}));
}

TEST_F(Physics3DTest, QueriesSeeMovesAndNewCollidersAtOnce) {
    SceneObject& crate = game->createObject("Crate");
    crate.addComponent<BoxCollider>();
    // This step puts the crate into the physics world at the origin, so the query after the move
    // would find it there if it used the pose of the last step.
    nextStep();
    crate.setPosition({10, 0, 0});
    EXPECT_EQ(overlapNames({}, 0.5f), std::vector<std::string>{});
    EXPECT_EQ(overlapNames({10, 0, 0}, 0.5f), std::vector<std::string>{"Crate.BoxCollider"});
    // A parent's move carries its child's collider.
    SceneObject& parent = game->createObject("Parent");
    SceneObject& child = game->createObject("Child", &parent);
    child.setLocalPosition({0, 0, 3});
    child.addComponent<SphereCollider>();
    parent.setPosition({0, 20, 0});
    const auto hit = game->physics3d().raycast({0, 20, -10}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &child);
    // The child's centre is at z = 3 with radius 0.5, so the ray from z = -10 meets it at z = 2.5
    // after 12.5 units.
    EXPECT_NEAR(hit->distance, 12.5f, 1e-3);
}

TEST_F(Physics3DTest, RaycastFindsTheNearestColliderWithinItsLength) {
    SceneObject& near = game->createObject("Near");
    near.setPosition({0, 0, 5});
    near.addComponent<BoxCollider>();
    SceneObject& farther = game->createObject("Farther");
    farther.setPosition({0, 0, 10});
    farther.addComponent<BoxCollider>();
    SceneObject& zone = game->createObject("Zone");
    zone.setPosition({0, 0, 2});
    auto& trigger = zone.addComponent<SphereCollider>();
    trigger.isTrigger = true;
    // Nearest of all with its front at z = 0.75, but inactive at first. It would win the first ray
    // if hidden objects counted.
    SceneObject& body = game->createObject("Body");
    body.setPosition({0, 0, 1});
    body.addComponent<Rigidbody>().useGravity = false;
    body.addComponent<SphereCollider>().radius = 0.25f;
    body.setActive(false);

    // The direction has length 2 on purpose. The distance is still 1.5, the front of the sphere at
    // z = 2 with radius 0.5, so lengths are in world units whatever the direction's length.
    const auto hit = game->physics3d().raycast({0, 0, 0}, {0, 0, 2}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &zone) << "triggers count, hidden objects do not";
    EXPECT_EQ(hit->collider, &trigger);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3);
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-3);
    // The normal points out of the surface, back toward the start of the ray.
    EXPECT_NEAR(hit->normal.z, -1, 1e-3);

    body.setActive(true);
    EXPECT_EQ(game->physics3d().raycast({0, 0, 0}, {0, 0, 1}, 20)->object, &body)
        << "a dynamic body's collider";
    body.setActive(false);
    trigger.setEnabled(false);
    EXPECT_EQ(game->physics3d().raycast({0, 0, 0}, {0, 0, 1}, 20)->object, &near);
    // Near's front face is at z = 4.5, so a ray of length 4.4 ends 0.1 short of it.
    EXPECT_FALSE(game->physics3d().raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "beyond its length";
    EXPECT_FALSE(game->physics3d().raycast({0, 0, 0}, {0, 0, -1}, 20));
}

// ---- the character mover -----------------------------------------------------------------

class CharacterMoverTest : public Physics3DTest {
protected:
    // The base constructor has already started the game, so make() can be used here. Both objects
    // carry probes, so a contact report from the floor or wall would show up in the tests.
    CharacterMoverTest() {
        // A floor whose top is at y = 0 and a wall whose face is at x = 3: no bodies.
        box(make("Floor", {0, -0.5f, 0}), {20, 1, 20});
        box(make("Wall", {3.5f, 1, 0}), {1, 4, 20});
    }
    // A character of radius 0.5 and height 2 whose feet are at `feet`.
    SceneObject& character(Vec3 feet) {
        SceneObject& o = make("Hero", feet, Body::Character);
        // The capsule is centred on its object by default. Raising the centre by half its height
        // of 2 puts the feet at the object's position, so position().y reads as the height of the
        // feet.
        o.getComponent<CharacterController>()->center = {0, 1, 0};
        return o;
    }
    static CharacterController& mover(SceneObject& o) {
        return *o.getComponent<CharacterController>();
    }
    // The gap the mover keeps between its capsule and what stops it: standing on the floor means y
    // = 0.02, not 0. kNear is the tolerance of the checks.
    static constexpr float kSkin = 0.02f;
    static constexpr float kNear = 5e-3f;
};

TEST_F(CharacterMoverTest, LandsOnTheFloorAndIsGrounded) {
    SceneObject& hero = character({0, 3, 0});
    box(hero, {0.4f, 0.4f, 0.4f}).center = {0, -0.3f, 0}; // its own: never in its way
    // Ends at y = 2 with no floor in reach, so the move is done in full and the character is not
    // grounded.
    mover(hero).Move({0, -1, 0});
    EXPECT_NEAR(hero.position().y, 2, kNear);
    EXPECT_FALSE(mover(hero).isGrounded());
    // A full move would end at y = -3, far under the floor. It stops at the skin gap, with the
    // feet and not the extra box below them deciding the height.
    mover(hero).Move({0, -5, 0});
    EXPECT_NEAR(hero.position().y, kSkin, kNear);
    EXPECT_TRUE(mover(hero).isGrounded());
    // Pushing down again from the resting place must neither eat into the gap nor lose the ground.
    mover(hero).Move({0, -0.1f, 0});
    EXPECT_NEAR(hero.position().y, kSkin, kNear) << "stays on the floor";
    EXPECT_TRUE(mover(hero).isGrounded());
}

TEST_F(CharacterMoverTest, StopsAtAWallAndSlidesAlongIt) {
    SceneObject& hero = character({0, kSkin, 0});
    mover(hero).Move({5, 0, 0});
    // The wall's face at 3, less the radius 0.5 and the gap 0.02, leaves the centre at 2.48
    // instead of 5.
    EXPECT_NEAR(hero.position().x, 3 - 0.5f - kSkin, kNear);
    EXPECT_FALSE(mover(hero).isGrounded()) << "a wall is no ground";

    hero.setPosition({0, kSkin, 0});
    // Aimed at the wall at a slant: x is blocked near 2.48, while the 3 units along z must survive
    // almost whole.
    mover(hero).Move({4, 0, 3});
    // The gap may shrink a little during a slide, so x is held between 2.475 and 2.5, where the
    // capsule would touch the wall.
    EXPECT_LT(hero.position().x, 3 - 0.5f);
    EXPECT_GT(hero.position().x, 3 - 0.5f - kSkin - kNear);
    EXPECT_NEAR(hero.position().z, 3, 0.05f) << "slid along the wall";
    EXPECT_NEAR(hero.position().y, kSkin, kNear);
}

TEST_F(CharacterMoverTest, PassesThroughTriggersEnteringThem) {
    SceneObject& zone = make("Zone", {1.5f, 1, 0});
    box(zone, {1, 2, 1}, true);
    SceneObject& hero = character({0, kSkin, 0});
    nextStep();
    // The capsule ends at x = 0.5 and the zone begins at x = 1. Standing on the floor has brought
    // no contact report either.
    EXPECT_EQ(take(), Heard{});

    mover(hero).Move({1.5f, 0, 0});
    // The whole move is made, into the middle of the zone: a trigger does not stop the mover as a
    // solid would. The entry is then checked after a physics step has run.
    EXPECT_NEAR(hero.position().x, 1.5f, kNear);
    nextStep();
    EXPECT_EQ(take(), (Heard{"Zone: enter Hero", "Hero: enter Zone"}));
}

} // namespace
} // namespace tapfall

// The 2D world: gravity and forces on bodies, the kinematic switch, trigger and contact reports
// to both objects, colliders and objects leaving and coming back, and the point query.

#include "engine/game.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/registry.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tapfall {
namespace {

using Heard = std::vector<std::string>;

// Writes "Receiver: enter|exit|contact Other" for each report it hears.
class Report2DProbe : public Script {
public:
    static void describe(ClassBuilder<Report2DProbe>&) {}
    void onTriggerEnter(SceneObject& other) override {
        note("enter", other);
        if (whenEntered) whenEntered(other);
    }
    void onTriggerExit(SceneObject& other) override { note("exit", other); }
    void onContact(SceneObject& other) override { note("contact", other); }

    Heard* heard = nullptr;
    std::function<void(SceneObject&)> whenEntered;

private:
    void note(const char* what, const SceneObject& other) {
        heard->push_back(object().name() + ": " + what + " " + other.name());
    }
};

} // namespace

TAPFALL_REGISTER(Report2DProbe)

namespace {

enum class Kind { Static, Kinematic, Dynamic };
constexpr double kStep = 0.02; // a frame of exactly one physics step

// A fresh game on an empty scene of its own, past its first frame.
class Physics2DTest : public ::testing::Test {
protected:
    Physics2DTest()
        : content_(std::filesystem::temp_directory_path() /
                   ("tapfall-physics2d-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(content_ / "scenes");
        std::ofstream(content_ / "scenes.json") << R"({"scenes": ["Empty"]})";
        std::ofstream(content_ / "scenes" / "Empty.json") << R"({"objects": []})";
        GameOptions options;
        options.contentDirectory = content_;
        game = std::make_unique<Game>(std::move(options));
        game->start("Empty");
        game->step(kStep);
    }
    ~Physics2DTest() override {
        game.reset();
        std::filesystem::remove_all(content_);
    }

    // An object with a report probe and, unless static, a body with no gravity.
    SceneObject& make(std::string name, Kind kind, Vec3 position = {}) {
        SceneObject& o = game->createObject(std::move(name));
        o.setPosition(position);
        if (kind != Kind::Static) {
            auto& body = o.addComponent<Rigidbody2D>();
            body.gravityScale = 0;
            body.setKinematic(kind == Kind::Kinematic);
        }
        o.addComponent<Report2DProbe>().heard = &heard;
        return o;
    }
    static CircleCollider2D& circle(SceneObject& o, float radius = 0.5f) {
        auto& c = o.addComponent<CircleCollider2D>();
        c.radius = radius;
        return c;
    }
    static BoxCollider2D& box(SceneObject& o, Vec2 size = {1, 1}, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    static Rigidbody2D& bodyOf(const SceneObject& o) { return *o.getComponent<Rigidbody2D>(); }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            game->step(kStep);
    }
    Heard take() { return std::exchange(heard, {}); }
    std::vector<std::string> overlapNames(Vec2 point) {
        std::vector<std::string> names;
        for (const Collider2D* c : game->physics2d().overlapPoint(point))
            names.push_back(c->object().name() + "." + c->className());
        return names;
    }

    std::unique_ptr<Game> game;
    Heard heard;

private:
    std::filesystem::path content_;
};

TEST_F(Physics2DTest, GravityPullsDynamicBodiesAndThePoseReachesTheObject) {
    const float gravityScales[] = {1, 2, 0};
    std::vector<SceneObject*> bodies;
    for (const float scale : gravityScales) {
        SceneObject& o = make("Body", Kind::Dynamic, {static_cast<float>(bodies.size()), 0, 3});
        bodyOf(o).gravityScale = scale;
        circle(o, 0.25f);
        bodies.push_back(&o);
    }
    for (int i = 0; i < 60; ++i)
        game->step(1.0 / 60);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // After one second, within what stepping at 50 Hz makes of it.
        const float g = 9.81f * gravityScales[i];
        const Vec3 p = bodies[i]->position();
        EXPECT_NEAR(p.y, -g / 2, 0.04f * g / 2 + 1e-4f) << i;
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(p.z, 3); // the object keeps its z
        EXPECT_NEAR(bodyOf(*bodies[i]).velocity().y, -g, 0.03f * g + 1e-4f);
    }
}

// A force acts through the next step only, with or without colliders (an animal thrown up
// has its collider off while it rises), and the body's mass is the one given.
TEST_F(Physics2DTest, AOneStepForceThrowsABodyUpAndItFallsBack) {
    for (const float mass : {1.0f, 2.0f}) {
        for (const bool colliderOn : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "mass " << mass << " collider " << colliderOn);
            SceneObject& o = make("Animal", Kind::Dynamic);
            Rigidbody2D& body = bodyOf(o);
            body.gravityScale = 1;
            body.mass = mass;
            box(o, {0.5f, 2}).setEnabled(colliderOn);
            body.AddForce({0, 500 * mass});
            steps(1);
            const float h = static_cast<float>(kStep);
            EXPECT_NEAR(body.velocity().y, (500 - 9.81f) * h, 1e-3f);
            steps(1);
            EXPECT_NEAR(body.velocity().y, (500 - 2 * 9.81f) * h, 1e-3f);
            steps(60);
            EXPECT_LT(body.velocity().y, 0);
            EXPECT_GT(o.position().y, 0);
            steps(50);
            EXPECT_LT(o.position().y, 0);
            // An impulse changes the velocity at once.
            body.AddForce({mass * 3, 0}, ForceMode2D::Impulse);
            EXPECT_NEAR(body.velocity().x, 3, 1e-4f);
            game->destroy(o);
            steps(1);
        }
    }
}

TEST_F(Physics2DTest, TurningKinematicStopsABodyWhereItIs) {
    SceneObject& o = make("Animal", Kind::Dynamic, {0, 10, 0});
    Rigidbody2D& body = bodyOf(o);
    body.gravityScale = 1;
    circle(o);
    steps(20);
    ASSERT_LT(body.velocity().y, -1);
    body.setKinematic(true);
    EXPECT_EQ(body.velocity(), (Vec2{0, 0}));
    const Vec3 stopped = o.position();
    steps(20);
    EXPECT_EQ(o.position(), stopped);
    body.setKinematic(false);
    steps(40);
    EXPECT_LT(o.position().y, stopped.y - 3);
}

// A trigger pair enters once, for both objects, while it overlaps for many steps, and exits
// once. `moved` is moved through its transform onto the other and away again.
TEST_F(Physics2DTest, TriggerPairsReportToBothObjectsWhenOneHasABody) {
    struct Case {
        Kind trigger;
        Kind other;
        bool otherIsTrigger;
        bool moveTrigger;
        bool reports;
    };
    const Case cases[] = {
        {Kind::Static, Kind::Dynamic, false, false, true},     // a coin and a falling body
        {Kind::Static, Kind::Kinematic, false, false, true},   // a coin and a kinematic mover
        {Kind::Kinematic, Kind::Dynamic, false, true, true},   // the pipe and an animal
        {Kind::Kinematic, Kind::Static, false, true, true},    // the pipe over a static object
        {Kind::Kinematic, Kind::Kinematic, false, true, true}, // the pipe and a stopped animal
        {Kind::Dynamic, Kind::Static, true, false, true},      // two triggers: one pair
        {Kind::Static, Kind::Static, false, false, false},     // no body: never
        {Kind::Static, Kind::Static, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        SceneObject& trigger = make("Trigger", c.trigger, {0, 0, 0});
        box(trigger, {1, 1}, true);
        SceneObject& other = make("Other", c.other, {5, 0, 0});
        circle(other, 0.25f).isTrigger = c.otherIsTrigger;
        SceneObject& moved = c.moveTrigger ? trigger : other;
        const Vec3 home = moved.position();
        steps(2);
        moved.setPosition(c.moveTrigger ? Vec3{5, 0.3f, 0} : Vec3{0, 0.3f, 0});
        steps(5);
        const Heard entered{"Trigger: enter Other", "Other: enter Trigger"};
        EXPECT_EQ(take(), c.reports ? entered : Heard{});
        moved.setPosition(home);
        steps(3);
        const Heard exited{"Trigger: exit Other", "Other: exit Trigger"};
        EXPECT_EQ(take(), c.reports ? exited : Heard{});
        game->destroy(trigger);
        game->destroy(other);
        steps(1);
    }
}

// Leaving the world ends a pair without a report; coming back while overlapping enters
// again. The coin's own handler turns the body's collider off, as a pickup would.
TEST_F(Physics2DTest, CollidersAndObjectsLeaveAndComeBackWithoutExitReports) {
    SceneObject& coin = make("Coin", Kind::Static);
    box(coin, {1, 1}, true);
    SceneObject& animal = make("Animal", Kind::Dynamic, {0, 0.2f, 0});
    Collider2D& collider = circle(animal, 0.25f);
    int entries = 0;
    coin.getComponent<Report2DProbe>()->whenEntered = [&](SceneObject& other) {
        if (++entries == 1) other.getComponent<Collider2D>()->setEnabled(false);
    };
    steps(1);
    EXPECT_EQ(take(), (Heard{"Coin: enter Animal", "Animal: enter Coin"}));
    steps(3);
    EXPECT_EQ(take(), Heard{});
    EXPECT_FALSE(collider.enabled());

    collider.setEnabled(true);
    steps(1);
    EXPECT_EQ(take(), (Heard{"Coin: enter Animal", "Animal: enter Coin"}));

    // Off and on again within a frame: the pair goes on.
    collider.setEnabled(false);
    collider.setEnabled(true);
    steps(2);
    EXPECT_EQ(take(), Heard{});

    animal.setActive(false);
    steps(2);
    EXPECT_EQ(take(), Heard{});
    animal.setActive(true);
    steps(1);
    EXPECT_EQ(take(), (Heard{"Coin: enter Animal", "Animal: enter Coin"}));

    // Off while away: moving in brings no report.
    animal.setPosition({5, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Heard{"Coin: exit Animal", "Animal: exit Coin"}));
    collider.setEnabled(false);
    animal.setPosition({0, 0, 0});
    steps(3);
    EXPECT_EQ(take(), Heard{});
}

TEST_F(Physics2DTest, DynamicCirclesCollideAndBounceApart) {
    SceneObject& a = make("A", Kind::Dynamic, {-2, 0, 0});
    SceneObject& b = make("B", Kind::Dynamic, {2, 0.3f, 0});
    circle(a);
    circle(b);
    bodyOf(a).setVelocity({3, 0});
    bodyOf(b).setVelocity({-3, 0});
    float closest = 10;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        closest = std::min(closest, (a.position() - b.position()).length());
    }
    // Passing through would bring the centres 0.3 apart; two radii less the overlap a step
    // of Box2D lets in is 0.9.
    EXPECT_GT(closest, 0.9f);
    const Vec3 apart = b.position() - a.position();
    const Vec2 away = bodyOf(b).velocity() - bodyOf(a).velocity();
    EXPECT_GT(apart.length(), 1.1f);
    EXPECT_GT(apart.x * away.x + apart.y * away.y, 0.5f);
    EXPECT_LT(bodyOf(a).velocity().y, -0.3f);
    EXPECT_EQ(take(), (Heard{"A: contact B", "B: contact A"}));
}

// A pooled object's body leaves the world while it is inactive and comes back where the
// object is then, with the velocity it had.
TEST_F(Physics2DTest, APooledBodyComesBackAtItsObjectsTransform) {
    SceneObject& o = make("Animal", Kind::Dynamic, {0, 10, 0});
    Rigidbody2D& body = bodyOf(o);
    body.gravityScale = 1;
    circle(o);
    steps(10);
    const Vec2 velocity = body.velocity();
    ASSERT_LT(velocity.y, -1);
    o.setActive(false);
    const Vec3 left = o.position();
    steps(10);
    EXPECT_EQ(o.position(), left);
    EXPECT_TRUE(game->physics2d().overlapPoint({left.x, left.y}).empty());

    o.setPosition({7, 20, 1});
    o.setRotation(Quat::fromEuler({0, 0, 90}));
    o.setActive(true);
    EXPECT_EQ(overlapNames({7, 20}), std::vector<std::string>{"Animal.CircleCollider2D"});
    steps(1);
    const float h = static_cast<float>(kStep);
    const float vy = velocity.y - 9.81f * h;
    EXPECT_NEAR(body.velocity().y, vy, 1e-4f);
    EXPECT_NEAR(o.position().x, 7, 1e-4f);
    EXPECT_NEAR(o.position().y, 20 + vy * h, 1e-4f);
    EXPECT_FLOAT_EQ(o.position().z, 1);
    EXPECT_NEAR(o.rotation().toEuler().z, 90, 1e-3f);
}

TEST_F(Physics2DTest, DestroyedObjectsLeaveTheWorldWithoutReports) {
    SceneObject& coin = make("Coin", Kind::Static);
    box(coin, {1, 1}, true);
    SceneObject& animal = make("Animal", Kind::Dynamic, {0, 0.2f, 0});
    circle(animal, 0.25f);
    SceneObject& part = game->createObject("Part", &animal);
    part.setLocalPosition({2, 0, 0});
    box(part, {0.2f, 0.2f});
    SceneObject& pickup = make("Pickup", Kind::Static, {3, 0, 0});
    box(pickup, {1, 1}, true);
    // A pickup that removes itself from its own report.
    pickup.getComponent<Report2DProbe>()->whenEntered = [&](SceneObject&) {
        game->destroy(pickup);
    };
    steps(1);
    take();
    game->destroy(animal);
    steps(3);
    EXPECT_EQ(take(), Heard{});
    EXPECT_EQ(overlapNames({0, 0.2f}), std::vector<std::string>{"Coin.BoxCollider2D"});
    EXPECT_EQ(overlapNames({2, 0.2f}), std::vector<std::string>{});

    SceneObject& mover = make("Mover", Kind::Kinematic, {3, 0, 0});
    circle(mover, 0.25f);
    steps(1);
    EXPECT_EQ(take(), (Heard{"Pickup: enter Mover", "Mover: enter Pickup"}));
    mover.setPosition({0, 0, 0});
    steps(2);
    EXPECT_EQ(take(), (Heard{"Coin: enter Mover", "Mover: enter Coin"}));
    EXPECT_FALSE(game->findByPath("Pickup"));
}

// Colliders on a body's child are static ones that follow their object as the body moves it;
// a new scale remakes a collider without ending its pairs.
TEST_F(Physics2DTest, ChildCollidersFollowAndRescaledCollidersKeepTheirPairs) {
    SceneObject& animal = make("Animal", Kind::Dynamic, {0, 10, 0});
    bodyOf(animal).gravityScale = 1;
    circle(animal);
    SceneObject& tail = game->createObject("Tail", &animal);
    tail.setLocalPosition({2, 0, 0});
    box(tail);
    steps(25);
    const Vec3 p = tail.position();
    ASSERT_LT(p.y, 9);
    EXPECT_EQ(overlapNames({p.x, p.y}), std::vector<std::string>{"Tail.BoxCollider2D"});

    SceneObject& coin = make("Coin", Kind::Static, {0, -20, 0});
    box(coin, {1, 1}, true);
    SceneObject& mover = make("Mover", Kind::Kinematic, {0, -20, 0});
    circle(mover, 0.25f);
    steps(1);
    EXPECT_EQ(take(), (Heard{"Coin: enter Mover", "Mover: enter Coin"}));
    coin.setLocalScale({3, 3, 1});
    steps(2);
    EXPECT_EQ(take(), Heard{});
    EXPECT_EQ(overlapNames({1.2f, -20}), std::vector<std::string>{"Coin.BoxCollider2D"});
}

TEST_F(Physics2DTest, OverlapPointFindsEnabledCollidersOnActiveObjectsInAttachOrder) {
    SceneObject& scaled = game->createObject("Scaled");
    scaled.setLocalScale({4, 1, 1});
    SceneObject& wide = game->createObject("Wide", &scaled);
    box(wide, {1, 0.5f}).offset = {0.5f, 0}; // x from 0 to 4 once scaled
    SceneObject& disc = make("Disc", Kind::Dynamic, {3, 0, 0});
    circle(disc, 0.5f);
    SceneObject& hidden = make("Hidden", Kind::Static, {3, 0, 0});
    box(hidden);
    hidden.setActive(false);
    SceneObject& off = make("Off", Kind::Static, {3, 0, 0});
    box(off).setEnabled(false);
    SceneObject& turned = make("Turned", Kind::Kinematic, {10, 0, 0});
    box(turned, {0.2f, 4}, true);

    EXPECT_EQ(overlapNames({3, 0.2f}),
              (std::vector<std::string>{"Wide.BoxCollider2D", "Disc.CircleCollider2D"}));
    EXPECT_EQ(overlapNames({4.5f, 0}), std::vector<std::string>{});
    // Moves count at once, before any step: here, a turn of the thin box onto the point.
    turned.setPosition({3, 0, 0});
    turned.setRotation(Quat::fromEuler({0, 0, 90}));
    EXPECT_EQ(overlapNames({4.5f, 0}), std::vector<std::string>{"Turned.BoxCollider2D"});
    EXPECT_EQ(overlapNames({3, 0.05f}),
              (std::vector<std::string>{"Wide.BoxCollider2D", "Disc.CircleCollider2D",
                                        "Turned.BoxCollider2D"}));
}

} // namespace
} // namespace tapfall

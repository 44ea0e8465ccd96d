// The proximity destroyers, on the real 3D physics world: what they take from their overlap
// sphere, the effect copies, the destruction a frame later, and the shakes.

#include "engine/physics3d.h"
#include "sandbox/Huei.h"
#include "sandbox/HueiMod.h"
#include "sandbox/XiaoHuei.h"
#include "sandbox_fixture.h"

namespace tapfall::testing {
namespace {

// Runs the proximity components against real colliders and checks, frame by frame, what one
// detection leads to. A test starts a destroyer with nothing in range, then places boxes around
// it, so the next frame is the first that can detect them. Detection copies the effect at once,
// while removal comes a frame later, so a box that stays in range is detected twice. The
// destroyer's own collider lies inside its sphere throughout, which also tests that it never takes
// itself.
class ProximityTest : public SandboxTest {
protected:
    // A destroyer at the origin with a collider of its own, started, with nothing in range.
    template <class T>
    T& destroyer() {
        SceneObject& o = make("Destroyer");
        o.addComponent<SphereCollider>();
        T& d = o.addComponent<T>();
        frames(1);
        return d;
    }
    SceneObject& box(std::string name, Vec3 position, std::string tag = "Untagged") {
        SceneObject& o = make(std::move(name), position);
        o.setTag(std::move(tag));
        o.addComponent<BoxCollider>();
        return o;
    }
};

TEST_F(ProximityTest, ATargetGetsAnEffectCopyAndIsGoneAtTheEndOfTheNextFrame) {
    struct Case {
        const char* name;
        bool shakes; // Huei, else XiaoHuei
        bool staysInRange;
        bool withEffect;
        float shakeDuration;
        std::size_t copies;
        bool endsDisplaced; // two overlapping shakes leave the second one's rest position
    };
    const Case cases[] = {
        {"Huei, the target stays", true, true, true, 0.2f, 2, true},
        {"Huei, the target leaves after one frame", true, false, true, 0.2f, 1, false},
        {"Huei without an effect", true, true, false, 0.2f, 0, true},
        {"Huei with no shake", true, true, true, 0, 2, false},
        {"XiaoHuei, the target stays", false, true, true, 0, 2, false},
        {"XiaoHuei, the target leaves after one frame", false, false, true, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Empty");
        SceneObject* self = nullptr;
        if (c.shakes) {
            Huei& h = destroyer<Huei>();
            // The template belongs to the current game's content, so it is fetched after open has
            // replaced the game.
            h.destructionEffect = c.withEffect ? &effect() : nullptr;
            h.shakeDuration = c.shakeDuration;
            self = &h.object();
        } else {
            // Both XiaoHuei cases want the effect and no shake, so this branch reads neither
            // setting from the table.
            XiaoHuei& x = destroyer<XiaoHuei>();
            x.destructionEffect = &effect();
            self = &x.object();
        }
        const Vec3 rest = self->localPosition();
        // Its nearest face, 1.3 from the destroyer, touches the sphere of 1.5.
        SceneObject& target = box("Target", {1.8f, 0, 0});
        // A turn about x leaves the faces across x where they are: 1.8 - 0.5 = 1.3. It also gives
        // the copies a rotation to match.
        target.setRotation(Quat::fromEuler({30, 0, 0}));
        // Kept by value, because the target may be moved away and is destroyed before the copies
        // are compared with it.
        const Vec3 place = target.position();
        const Quat turn = target.rotation();

        frames(1);
        const Vec3 jittered = self->localPosition();
        EXPECT_EQ(jittered != rest, c.shakes && c.shakeDuration > 0);
        EXPECT_EQ(jittered.z, rest.z);
        EXPECT_LE(std::abs(jittered.x - rest.x), 0.1f);
        EXPECT_LE(std::abs(jittered.y - rest.y), 0.1f);
        // Moving it out after the first detection prevents a second copy but does not call off the
        // destruction, which is still expected below.
        if (!c.staysInRange) target.setPosition({10, 0, 0});
        ASSERT_NE(game->findByPath("Target"), nullptr);

        frames(1);
        EXPECT_EQ(game->findByPath("Target"), nullptr);
        ASSERT_EQ(effects().size(), c.copies);
        for (const SceneObject* copy : effects()) {
            EXPECT_EQ(copy->position(), place);
            EXPECT_EQ(copy->rotation(), turn);
        }

        frames(30); // every shake is over
        // A shake of 0.2 s lasts about 13 frames, so 30 are enough. A second shake that starts
        // during the first takes the jittered position as its rest and puts the object back there.
        EXPECT_EQ(self->localPosition(), c.endsDisplaced ? jittered : rest);
        EXPECT_EQ(effects().size(), c.copies);
        EXPECT_NE(game->findByPath("Destroyer"), nullptr);
        EXPECT_TRUE(takeLog().empty());
    }
}

TEST_F(ProximityTest, OneTargetAFrameInQueryOrderChildrenAndFloorsIncludedButNeverItself) {
    XiaoHuei& x = destroyer<XiaoHuei>();
    x.destructionEffect = &effect();
    SceneObject& blade = box("Blade", {0.5f, 0, 0}, "Untagged");
    blade.setParent(&x.object());
    SceneObject& floor = box("Floor", {0, -1.8f, 0});
    floor.setLocalScale({10, 1, 10}); // its top is 1.3 below
    const Vec3 bladeAt = blade.position();
    const Vec3 floorAt = floor.position();

    // Both boxes are in range from the first of these frames, yet only the blade is taken: it is
    // copied in both and gone after the second. The floor then takes the next two frames in the
    // same way.
    frames(2);
    EXPECT_EQ(game->findByPath("Destroyer/Blade"), nullptr);
    EXPECT_NE(game->findByPath("Floor"), nullptr);
    frames(2);
    EXPECT_EQ(game->findByPath("Floor"), nullptr);
    // Only the destroyer's own collider is left in range, so the total has to stay at 2 + 2 = 4.
    frames(5);
    ASSERT_EQ(effects().size(), 4u);
    EXPECT_EQ(effects()[0]->position(), bladeAt);
    EXPECT_EQ(effects()[1]->position(), bladeAt);
    EXPECT_EQ(effects()[2]->position(), floorAt);
    EXPECT_EQ(effects()[3]->position(), floorAt);
    EXPECT_NE(game->findByPath("Destroyer"), nullptr);
}

TEST_F(ProximityTest, HueiModCopiesItsDisplayObjectAtTaggedObjectsOnEveryFrameAndRemovesNothing) {
    HueiMod& mod = destroyer<HueiMod>();
    mod.displayObject = &effect();
    box("Plain", {1, 0, 0});
    box("Enemy", {-1, 0, 0}, "Enemy");
    SceneObject& gem = box("Gem", {0, 1, 0}, "Displayable");
    gem.setRotation(Quat::fromEuler({0, 45, 0}));

    frames(10);
    ASSERT_EQ(effects().size(), 10u);
    for (const SceneObject* copy : effects()) {
        EXPECT_EQ(copy->position(), gem.position());
        // The gem is turned by 45 degrees, so this shows that the copies take its position but not
        // its rotation.
        EXPECT_EQ(copy->rotation(), Quat{});
    }
    for (const char* name : {"Plain", "Enemy", "Gem"})
        EXPECT_NE(game->findByPath(name), nullptr) << name;

    // Out of range, it must add no copies over 30 frames.
    gem.setPosition({0, 10, 0});
    frames(30);
    EXPECT_EQ(effects().size(), 10u);

    // Without a display object it still shakes on every detection.
    gem.setPosition({0, 1, 0});
    mod.displayObject = nullptr;
    // Read just before the frame, since earlier shakes may have left the object away from the
    // origin.
    const Vec3 before = mod.object().localPosition();
    frames(1);
    EXPECT_NE(mod.object().localPosition(), before);
    EXPECT_EQ(effects().size(), 10u);

    // Another tag: the object carrying it is taken instead.
    mod.displayObject = &effect();
    mod.targetTag = "Enemy";
    frames(1);
    // The gem is still in range but no longer matches, so the single new copy, last in the list,
    // must lie at the enemy's position.
    ASSERT_EQ(effects().size(), 11u);
    EXPECT_EQ(effects().back()->position(), (Vec3{-1, 0, 0}));
    EXPECT_TRUE(takeLog().empty());
}

} // namespace
} // namespace tapfall::testing

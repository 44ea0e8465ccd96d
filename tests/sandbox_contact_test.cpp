// The contact destroyers and the tally of destroyed kinds. Entries into a trigger volume are
// handed to the destroyer directly, except in the last test, where real bodies enter it.

#include "engine/physics3d.h"
#include "engine/render.h"
#include "sandbox/DestroyOnCollision.h"
#include "sandbox/DestructionManager.h"
#include "sandbox/MoveObject.h"
#include "sandbox_fixture.h"

namespace tapfall::testing {
namespace {

// Checks what an entry into a trigger volume sets off: the effect copy and the hiding happen at
// once, the count and the destruction two seconds later. The tests build a breakable, call its
// handler through hit, step whole frames and read the tally from the label texts. A frame is
// exactly 1/64 s, so 128 of them make two seconds and a check can sit on the last frame before the
// end.
constexpr int kTwoSeconds = 128;

// The "Tally" scene: a tally manager with the labels Item1 and Item2 (both showing "-"), and a
// breakable "Vase" of kind "1".
class ContactTest : public SandboxTest {
protected:
    void SetUp() override {
        open("Tally");
        frames(1);
    }
    DestroyOnCollision& breakable(std::string name, std::string kind, bool drawn = true) {
        // Position and turn both differ from the defaults, so an effect copy that ignored either
        // would not match.
        SceneObject& o = make(std::move(name), {1, 2, 3});
        o.setRotation(Quat::fromEuler({0, 40, 0}));
        if (drawn) o.addComponent<MeshRenderer>();
        auto& d = o.addComponent<DestroyOnCollision>();
        d.destructionEffect = &effect();
        d.objectId = std::move(kind);
        return d;
    }
    void hit(DestroyOnCollision& d) { d.onTriggerEnter(other()); }
    // Reuses the object if the current scene has it, so repeated hits add no further ones. After a
    // new open it is gone, and the next hit makes another.
    SceneObject& other() {
        SceneObject* o = game->findByPath("Other");
        return o ? *o : make("Other");
    }
    std::string item(int kind) {
        return at("Item" + std::to_string(kind)).getComponent<TextLabel>()->text;
    }
};

TEST_F(ContactTest, AHitCopiesTheEffectHidesTheObjectThenCountsItsKindAndDestroysIt) {
    struct Case {
        const char* name;
        std::string kind;
        bool withEffect;
        bool drawn;
        std::string item1, item2;
    };
    const Case cases[] = {
        {"kind 1", "1", true, true, "1", "-"},
        {"kind 2", "2", true, true, "-", "1"},
        {"another kind", "3", true, true, "-", "-"},
        {"no kind", "", true, true, "-", "-"},
        {"a kind that differs in case or spacing", " 1", true, true, "-", "-"},
        {"no effect, nothing drawn", "1", false, false, "1", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Tally");
        frames(1);
        DestroyOnCollision& d = breakable("Breakable", c.kind, c.drawn);
        if (!c.withEffect) d.destructionEffect = nullptr;
        SceneObject& o = d.object();
        frames(1);
        hit(d);
        // No frame runs between the hit and this check, so the copy has to be made inside the
        // handler call.
        ASSERT_EQ(effects().size(), c.withEffect ? 1u : 0u);
        if (c.withEffect) {
            EXPECT_EQ(effects()[0]->position(), o.position());
            EXPECT_EQ(effects()[0]->rotation(), o.rotation());
        }
        if (c.drawn) {
            EXPECT_FALSE(o.getComponent<Renderer>()->enabled);
        }

        // 127 frames are 1.984 s: the object still exists, though hidden, and its kind is not
        // counted yet.
        frames(kTwoSeconds - 1);
        EXPECT_NE(game->findByPath("Breakable"), nullptr);
        EXPECT_EQ(item(1), "-");
        frames(1);
        EXPECT_EQ(game->findByPath("Breakable"), nullptr);
        EXPECT_EQ(item(1), c.item1);
        EXPECT_EQ(item(2), c.item2);
        EXPECT_TRUE(takeLog().empty());
    }
}

TEST_F(ContactTest, EachKindCountsOnItsOwnLabelAndAReloadStartsBothCountsAgain) {
    DestroyOnCollision& a = breakable("A", "1");
    DestroyOnCollision& b = breakable("B", "1");
    DestroyOnCollision& c = breakable("C", "2");
    // The hits fall at frames 0, 64 and 128, so their delays end at 128, 192 and 256, where the
    // labels are read.
    hit(a);
    frames(64);
    hit(b);
    frames(64);
    EXPECT_EQ(item(1), "1");
    hit(c);
    frames(64);
    EXPECT_EQ(item(1), "2");
    EXPECT_EQ(item(2), "-");
    frames(64);
    EXPECT_EQ(item(2), "1");

    game->scenes().loadScene("Tally");
    frames(1);
    // The reload dropped the objects behind a, b and c, so the scene's own vase takes this hit. A
    // tally that outlived the reload would show 3.
    hit(*at("Vase").getComponent<DestroyOnCollision>());
    frames(kTwoSeconds);
    EXPECT_EQ(item(1), "1");
    EXPECT_EQ(item(2), "-");
}

TEST_F(ContactTest, EveryEntryCopiesTheEffectAndEntriesThatEndTogetherAllCount) {
    struct Case {
        const char* name;
        int framesApart;
        std::string counted;
    };
    const Case cases[] = {
        {"one second apart", 64, "1"},
        {"in the same step", 0, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("Tally");
        frames(1);
        DestroyOnCollision& d = breakable("Breakable", "1");
        hit(d);
        frames(c.framesApart);
        hit(d);
        EXPECT_EQ(effects().size(), 2u);
        frames(kTwoSeconds - c.framesApart);
        EXPECT_EQ(game->findByPath("Breakable"), nullptr);
        // Leaves time for a second delay to end. One second apart, the first destroys the object
        // at frame 128, so the second, due at 192, must add nothing.
        frames(kTwoSeconds);
        EXPECT_EQ(item(1), c.counted);
    }
}

TEST_F(ContactTest, BodiesThatFallOrAreMovedIntoTheTriggerVolumesBreakThem) {
    // The "Falls" scene: two breakables of kind "2" with trigger volumes, a body falling onto
    // one from 1.5 above and a kinematic body moved into the other from 2 to its left.
    open("Falls");
    for (const char* name : {"Struck", "Pushed"}) {
        SCOPED_TRACE(name);
        Renderer& drawn = *at(name).getComponent<Renderer>();
        int frame = 0;
        // The renderer turning off marks the entry; waiting stops after 128 frames if none comes.
        while (drawn.enabled && frame++ < 128)
            frames(1);
        EXPECT_FALSE(drawn.enabled) << "nothing entered the trigger volume";
    }
    // Each entry makes a copy and a body may enter more than once, so only the minimum is fixed.
    EXPECT_GE(effects().size(), 2u);
    frames(kTwoSeconds);
    EXPECT_EQ(game->findByPath("Struck"), nullptr);
    EXPECT_EQ(game->findByPath("Pushed"), nullptr);
    EXPECT_EQ(item(2), "2");
    EXPECT_TRUE(takeLog().empty());
}

} // namespace
} // namespace tapfall::testing

// Pointer picking: a press on the screen goes through the main camera's ray to the nearest
// 3D or 2D collider, after the UI has had its chance, and the release goes to the object
// that was pressed.

#include "engine/camera.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"
#include "engine/ui.h"
#include "engine/ui_rect.h"
#include "game_fixture.h"

#include <string>

namespace tapfall::testing {
namespace {

// On the default 1080 × 1920 screen.
constexpr Vec2 kCentre{540, 960};
constexpr Vec2 kCorner{10, 10};

class Picking : public GameTest {
protected:
    void SetUp() override { start(); }

    // The main camera, at (0, 0, -10) looking along +z. Orthographic with a half height of 5,
    // the point (810, 1440) of the screen is (1.40625, 2.5) of the plane z = 0.
    Camera& camera(bool orthographic = false) {
        SceneObject& o = game->createObject("Camera");
        o.setTag("MainCamera");
        o.setLocalPosition({0, 0, -10});
        Camera& c = o.addComponent<Camera>();
        c.orthographic = orthographic;
        return c;
    }
    // A probe with a 3D box collider of size 1.
    ProbeScript& box(std::string name, Vec3 at) {
        ProbeScript& p = placed(std::move(name), at);
        p.object().addComponent<BoxCollider>();
        return p;
    }
    ProbeScript& placed(std::string name, Vec3 at) {
        ProbeScript& p = probe(std::move(name));
        p.object().setLocalPosition(at);
        return p;
    }

    void down(Vec2 at) { game->input().queue(input::PointerDown{at}); }
    void up(Vec2 at) { game->input().queue(input::PointerUp{at}); }
    void tap(Vec2 at) {
        down(at);
        up(at);
    }
    // The pointer steps and clicks recorded since the last call, after one more frame.
    Calls played() {
        frame();
        Calls out;
        for (const std::string& call : record.take())
            if (call.find("Pointer") != std::string::npos || call.ends_with(".clicked"))
                out.push_back(call);
        return out;
    }
};

TEST_F(Picking, APressOnAColliderGoesToItsScriptsAndTheReleaseFollowsIt) {
    camera();
    box("Target", {0, 0, 0});
    box("Other", {-2, 0, 0});
    const Vec2 overOther{190, 960};
    played();

    // Pressed here, released over another collider: both steps go to the pressed object.
    down(kCentre);
    EXPECT_EQ(played(), Calls{"Target.onPointerDown"});
    game->input().queue(input::PointerMove{overOther});
    up(overOther);
    EXPECT_EQ(played(), Calls{"Target.onPointerUp"});

    tap(kCorner);
    EXPECT_EQ(played(), Calls{});
    tap(overOther);
    EXPECT_EQ(played(), (Calls{"Other.onPointerDown", "Other.onPointerUp"}));
}

TEST_F(Picking, TheUiTakesThePressBeforeTheWorld) {
    const struct {
        const char* name;
        bool button;
        bool hidden;
        Calls expected;
    } cases[] = {
        {"a button", true, false, {"Cover.clicked"}},
        {"a panel", false, false, {}},
        {"a hidden panel", false, true, {"Target.onPointerDown", "Target.onPointerUp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newGame();
        start();
        camera();
        box("Target", {0, 0, 0});
        ProbeScript& cover = probe("Cover");
        cover.object().setRect(UiRect{}); // 100 × 100 in the middle of the canvas
        if (c.button)
            cover.object().addComponent<Button>().addListener(cover,
                                                              [&cover] { cover.mark("clicked"); });
        else
            cover.object().addComponent<Panel>();
        cover.object().setActive(!c.hidden);
        played();

        tap(kCentre);
        EXPECT_EQ(played(), c.expected);
    }
}

TEST_F(Picking, TwoDimensionalCollidersArePickedWhereTheRayMeetsTheirPlane) {
    camera(true);
    const Vec2 point{810, 1440};
    placed("Under", {1.40625f, 2.5f, 0}).object().addComponent<CircleCollider2D>();
    placed("Over", {1.40625f, 2.5f, 0}).object().addComponent<BoxCollider2D>();
    played();

    // The last attached is on top.
    tap(point);
    EXPECT_EQ(played(), (Calls{"Over.onPointerDown", "Over.onPointerUp"}));
    tap(kCentre);
    EXPECT_EQ(played(), Calls{});

    // A 3D collider takes the press where it is nearer along the ray, and only there.
    ProbeScript& block = box("Block", {1.40625f, 2.5f, -2});
    tap(point);
    EXPECT_EQ(played(), (Calls{"Block.onPointerDown", "Block.onPointerUp"}));
    block.object().setLocalPosition({1.40625f, 2.5f, 2});
    tap(point);
    EXPECT_EQ(played(), (Calls{"Over.onPointerDown", "Over.onPointerUp"}));
}

TEST_F(Picking, NothingIsPickedWithoutAnActiveCamera) {
    box("Target", {0, 0, 0});
    placed("Flat", {0, 0, 0}).object().addComponent<BoxCollider2D>();
    played();
    tap(kCentre);
    EXPECT_EQ(played(), Calls{});

    SceneObject& eye = camera().object();
    eye.setActive(false);
    tap(kCentre);
    EXPECT_EQ(played(), Calls{});

    // The same tap with the camera shown: the box is nearer than the plane z = 0 it sits on.
    eye.setActive(true);
    tap(kCentre);
    EXPECT_EQ(played(), (Calls{"Target.onPointerDown", "Target.onPointerUp"}));
}

} // namespace
} // namespace tapfall::testing

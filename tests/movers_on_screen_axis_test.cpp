// The on-screen axis controls: held through the pointer that went down on them, added to
// the axis' event value and limited to -1..1.

#include "engine/game.h"
#include "engine/input.h"
#include "engine/on_screen_axis.h"
#include "engine/ui.h"
#include "engine/ui_rect.h"
#include "sandbox_fixture.h"

namespace tapfall::testing {
namespace {

TEST_F(SandboxTest, AHeldOnScreenControlAddsItsValueToTheAxisUntilThePointerComesUp) {
    game->input().setScreenSize(1080, 1920);
    // An arrow in the middle of the canvas: its button's label child is what the pointer
    // lands on, and the control sits on the arrow.
    SceneObject& arrow = make("Arrow");
    UiRect rect;
    rect.size = {200, 200};
    arrow.setRect(rect);
    arrow.addComponent<Button>();
    auto& control = arrow.addComponent<OnScreenAxis>();
    control.axis = "Horizontal";
    SceneObject& label = make("Label", {}, &arrow);
    label.setRect(rect);
    label.addComponent<Panel>();
    frames(1);

    const struct {
        float event;   // the platform's value of the axis
        float control; // the arrow's value
        float read;
    } cases[] = {{0, 1, 1}, {0.5f, 1, 1}, {0.5f, -1, -0.5f}, {-0.25f, -1, -1}};
    Input& input = game->input();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        control.value = c.control;
        input.queue(input::Axis{"Horizontal", c.event});
        input.queue(input::PointerDown{{540, 960}});
        frames(1);
        EXPECT_EQ(input.axis("Horizontal"), c.read);
        EXPECT_EQ(input.axis("Vertical"), 0);
        input.queue(input::PointerMove{{10, 10}}); // held off the arrow: still held
        frames(1);
        EXPECT_EQ(input.axis("Horizontal"), c.read);
        input.queue(input::PointerUp{{10, 10}});
        frames(1);
        EXPECT_EQ(input.axis("Horizontal"), c.event);
    }

    // Hidden while held, it adds nothing; a press beside it holds nothing.
    input.queue(input::PointerDown{{540, 960}});
    frames(1);
    arrow.setActive(false);
    EXPECT_EQ(input.axis("Horizontal"), -0.25f);
    arrow.setActive(true);
    input.queue(input::PointerUp{{540, 960}});
    input.queue(input::PointerDown{{100, 100}});
    frames(1);
    EXPECT_EQ(input.axis("Horizontal"), -0.25f);
}

} // namespace
} // namespace tapfall::testing

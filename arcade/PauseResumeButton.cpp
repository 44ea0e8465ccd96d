/*
 * Connects the buttons to two handlers that set the time scale, the paused flag and the blackout
 * panel together, so the three always change as one. onStart must run first, since it adds the
 * listeners.
 */
#include "arcade/PauseResumeButton.h"

#include "engine/field_codec.h"
#include "engine/time.h"

namespace tapfall {

void PauseResumeButton::describe(ClassBuilder<PauseResumeButton>& c) {
    c.field("pauseButton", &PauseResumeButton::pauseButton).required();
    c.field("blackoutPanel", &PauseResumeButton::blackoutPanel).required();
    // Not marked required: with an empty list onStart adds no resume listener, and nothing here
    // calls ResumeGame.
    c.field("continueButtons", &PauseResumeButton::continueButtons);
    c.state("isPaused", &PauseResumeButton::isPaused);
}
TAPFALL_REGISTER(PauseResumeButton)

void PauseResumeButton::onStart() {
    pauseButton->addListener(*this, [this] { PauseGame(); });
    for (Ref<Button>& button : continueButtons)
        button->addListener(*this, [this] { ResumeGame(); });
}

void PauseResumeButton::PauseGame() {
    time().timeScale = 0;
    isPaused = true;
    blackoutPanel->setActive(true);
}

void PauseResumeButton::ResumeGame() {
    // Exactly 1, whatever the rate was before the pause.
    time().timeScale = 1;
    isPaused = false;
    blackoutPanel->setActive(false);
}

} // namespace tapfall

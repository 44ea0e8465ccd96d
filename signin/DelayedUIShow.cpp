#include "signin/DelayedUIShow.h"

#include "engine/field_codec.h"
#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tapfall {

namespace {

// Decimal, with a leading zero for a single digit; a negative number keeps its sign in front.
std::string twoDigits(int n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    return (n < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

int floorToInt(float value) {
    return static_cast<int>(std::floor(value));
}

} // namespace

void DelayedUIShow::describe(ClassBuilder<DelayedUIShow>& c) {
    c.field("uiToShow", &DelayedUIShow::uiToShow).required();
    c.field("signInButton", &DelayedUIShow::signInButton).required();
    c.field("timerText", &DelayedUIShow::timerText).required();
    c.state("uiShown", &DelayedUIShow::uiShown);
    c.state("timer", &DelayedUIShow::timer);
    c.state("timerStarted", &DelayedUIShow::timerStarted);
}
TAPFALL_REGISTER(DelayedUIShow)

std::string DelayedUIShow::FormatRemaining(float seconds) {
    const int hours = floorToInt(seconds / 3600);
    const int minutes = floorToInt((seconds - static_cast<float>(hours * 3600)) / 60);
    const int secs =
        floorToInt(seconds - static_cast<float>(hours * 3600) - static_cast<float>(minutes * 60));
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
}

void DelayedUIShow::onStart() {
    signInButton->addListener(*this, [this] { StartTimer(); });
}

void DelayedUIShow::onFrame() {
    if (uiShown || !timerStarted) return;
    if (timer > 0) {
        timer -= time().deltaTime;
        UpdateTimerText();
    } else {
        ShowUI();
    }
}

void DelayedUIShow::StartTimer() {
    if (uiShown) return;
    timer = delayTime;
    timerStarted = true;
}

void DelayedUIShow::ShowUI() {
    uiToShow->setActive(true);
    uiShown = true;
    object().setActive(false);
}

void DelayedUIShow::UpdateTimerText() {
    // The frame that runs the countdown out takes the time below zero; the label shows the
    // end, not a negative time such as -01:59:59.
    timerText->text = FormatRemaining(std::max(timer, 0.0f));
}

} // namespace tapfall

#include "signin/SignInStatus.h"

#include "engine/clock.h"
#include "engine/device.h"
#include "engine/field_codec.h"
#include "signin/SignInWeek.h"

#include <string>

namespace tapfall {

void SignInStatus::describe(ClassBuilder<SignInStatus>& c) {
    c.field("week", &SignInStatus::week).required();
    c.field("statusText", &SignInStatus::statusText).required();
    c.field("streakText", &SignInStatus::streakText).required();
    c.field("signInButton", &SignInStatus::signInButton).required();
    c.field("refusedMessage", &SignInStatus::refusedMessage);
}
TAPFALL_REGISTER(SignInStatus)

namespace {
// "HH:MM:SS" of a time in ticks, rounded up to the second so that it never reads 00:00:00
// before the sign-in opens.
std::string clockText(std::int64_t ticks) {
    // One tick left gives 1 second, shown as 00:00:01, while exactly 90 seconds stays 00:01:30.
    const std::int64_t seconds = (ticks + kTicksPerSecond - 1) / kTicksPerSecond;
    const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}
} // namespace

void SignInStatus::onStart() {
    signInButton->addListener(*this, [this] {
        // Signed in before this tap: the tap was refused (the week's claim and the tracker let
        // it be), and the screen says so. The clock to midnight does not move for it.
        if (signedIn_ && refusedMessage) {
            // Switching it off first makes the activation a real change even when the message is
            // already showing.
            refusedMessage->setActive(false);
            refusedMessage->setActive(true);
        }
        // Must follow the test above: refreshed earlier, signedIn_ would already be true after a
        // successful tap, and the refusal would appear.
        show();
    });
    show();
}

void SignInStatus::onFrame() {
    show();
}

void SignInStatus::show() {
    const SignInWeek::Today today = week->today();
    signedIn_ = today.signedIn;
    if (today.signedIn) {
        const std::int64_t left = device().clock.today() + kTicksPerDay - device().clock.now();
        statusText->text = std::string(today.weekComplete() ? "一周签满 ✓ Week complete"
                                                            : "今天已签到 ✓ Signed in today") +
                           "\n下次签到 Next sign-in in " + clockText(left);
    } else {
        statusText->text =
            std::string(today.missedDay ? "错过一天，新的一周 Missed a day: a new week\n" : "") +
            "现在可以签到！ Sign-in is open now";
    }
    const std::string n = std::to_string(today.day), of = std::to_string(SignInWeek::kDays);
    streakText->text = today.weekComplete()
                           ? "明天开始新的一周 A new week starts tomorrow"
                           : "第 " + n + " 天，共 " + of + " 天 Day " + n + " of " + of;
}

} // namespace tapfall

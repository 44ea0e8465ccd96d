#include "signin/SignInStatus.h"

#include "engine/device.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/preferences_store.h"
#include "signin/SignInManager.h"

#include <string>

namespace tapfall {

void SignInStatus::describe(ClassBuilder<SignInStatus>& c) {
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
    const std::int64_t seconds = (ticks + kTicksPerSecond - 1) / kTicksPerSecond;
    const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}
} // namespace

void SignInStatus::onCreate() {
    firstDay_ = !store().hasKey(SignInManager::kLastSignInDateKey);
}

void SignInStatus::onStart() {
    signInButton->addListener(*this, [this] {
        // The tracker's own step ran first; it refused if today was signed in before the tap.
        if (signedIn_ && refusedMessage) {
            refusedMessage->setActive(false);
            refusedMessage->setActive(true);
        }
        show();
    });
    show();
}

void SignInStatus::onFrame() {
    show();
}

bool SignInStatus::signedInToday() const {
    return store().getString(SignInManager::kLastSignInDateKey) ==
           std::to_string(device().clock.today());
}

void SignInStatus::show() {
    signedIn_ = signedInToday();
    if (signedIn_) {
        const std::int64_t left = device().clock.today() + kTicksPerDay - device().clock.now();
        statusText->text = std::string(firstDay_ ? "首日已算签到 Your first day counts as signed in"
                                                 : "今天已签到 ✓ Signed in today") +
                           "\n下次签到 Next sign-in in " + clockText(left);
    } else {
        firstDay_ = false;
        statusText->text = "现在可以签到！ Sign-in is open now";
    }
    const SignInManager* tracker = SignInManager::Instance(game()).get();
    const int days = tracker ? tracker->consecutiveDays : 0;
    const int of = tracker ? tracker->maxConsecutiveDays : 7;
    streakText->text = "连签第 " + std::to_string(days) + " 天，共 " + std::to_string(of) +
                       " 天 Day " + std::to_string(days) + " of " + std::to_string(of);
}

} // namespace tapfall

#include "signin/SignInManager.h"

#include "engine/device.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "engine/ui.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace tapfall {

namespace {

// The last tick of 9999-12-31, the latest date there is.
constexpr std::uint64_t kMaxDateTicks = 3'155'378'975'999'999'999;

// The tick count written in `text`: decimal digits only, of a tick within the range of dates.
std::optional<std::int64_t> parseTicks(const std::string& text) {
    std::uint64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, ticks);
    if (error != std::errc() || stop != end || ticks > kMaxDateTicks) return std::nullopt;
    return static_cast<std::int64_t>(ticks);
}

} // namespace

void SignInManager::describe(ClassBuilder<SignInManager>& c) {
    c.field("consecutiveDays", &SignInManager::consecutiveDays);
    c.field("maxConsecutiveDays", &SignInManager::maxConsecutiveDays);
    c.field("signInButton", &SignInManager::signInButton);
    c.field("signInSuccessUI", &SignInManager::signInSuccessUI);
    // As the store keeps it: the decimal tick count of the local date.
    c.state("lastSignInDate",
            [](const SignInManager& s) { return std::to_string(s.lastSignInDate); });
    c.op("SignIn", &SignInManager::SignIn);
}
TAPFALL_REGISTER(SignInManager)

Ref<SignInManager> SignInManager::Instance(Game& game) {
    return game.classInstance<SignInManager>();
}

void SignInManager::onCreate() {
    SignInManager* survivor = Instance(game()).get();
    if (game().registerInstance(*this)) {
        keepAlive(object());
        return;
    }
    // A later visit to a sign-in screen brings a tracker of its own, which goes. The screen's
    // button is bound to that tracker and would do nothing: the surviving tracker takes over
    // the screen's button and panel, so that the player can sign in again.
    survivor->signInButton = signInButton;
    survivor->signInSuccessUI = signInSuccessUI;
    if (SceneObject* button = signInButton.get())
        if (Button* b = button->getComponent<Button>())
            b->addListener(*survivor, [survivor] { survivor->SignIn(); });
}

void SignInManager::onStart() {
    // A second tracker is removed at the end of this frame; it must not touch the store or
    // write a line before it goes.
    if (Instance(game()).get() != this) return;
    if (LoadLastSignInDate()) CheckConsecutiveSignIn();
}

bool SignInManager::LoadLastSignInDate() {
    if (!store().hasKey(kLastSignInDateKey)) {
        lastSignInDate = device().clock.today();
        SaveLastSignInDate();
        return true;
    }
    // An entry that holds an integer reads as "", which is no tick count either.
    const std::string text = store().getString(kLastSignInDateKey);
    const std::optional<std::int64_t> ticks = parseTicks(text);
    if (!ticks) {
        log().error("SignInManager: \"" + std::string(kLastSignInDateKey) + "\" holds \"" + text +
                    "\", which is not the tick count of a date; the next sign-in replaces it");
        return false;
    }
    lastSignInDate = *ticks;
    return true;
}

void SignInManager::SaveLastSignInDate() {
    store().setString(kLastSignInDateKey, std::to_string(lastSignInDate));
    store().save();
}

void SignInManager::CheckConsecutiveSignIn() {
    if (consecutiveDays >= maxConsecutiveDays)
        log().info("恭喜！已经连续签到 " + std::to_string(maxConsecutiveDays) + " 天！");
}

void SignInManager::SignIn() {
    const std::int64_t today = device().clock.today();
    if (today == lastSignInDate) {
        log().info("今天已经签到过了！");
        return;
    }
    // Any other day, also one before the stored date after the clock was set back, begins a
    // new streak.
    // The streak wraps like the 32-bit count it is, rather than overflowing.
    consecutiveDays = today == lastSignInDate + kTicksPerDay
                          ? static_cast<int>(static_cast<unsigned>(consecutiveDays) + 1u)
                          : 1;
    lastSignInDate = today;
    CheckConsecutiveSignIn();
    SaveLastSignInDate();
    if (signInSuccessUI) signInSuccessUI->setActive(true);
    if (signInButton) signInButton->setActive(false);
}

} // namespace tapfall

#include "signin/SignInWeek.h"

#include "coins/CoinsManager.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"

#include <optional>
#include <string>

namespace tapfall {

namespace {

std::string dateText(std::int64_t midnight) {
    return formatDateTime(dateTimeFromTicks(midnight)).substr(0, 10);
}

std::optional<std::int64_t> midnightOfDate(const std::string& text) {
    const std::optional<DateTime> dt = parseDateTime(text + " 00:00:00");
    if (!dt) return std::nullopt;
    return ticksFromDateTime(*dt);
}

// The days of one week as stored: one to seven dates "YYYY-MM-DD", one after another, joined by
// commas. Anything else is no week.
std::optional<std::vector<std::int64_t>> parseWeek(const std::string& text) {
    std::vector<std::int64_t> days;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::optional<std::int64_t> day = midnightOfDate(text.substr(from, comma - from));
        if (!day || (!days.empty() && *day != days.back() + kTicksPerDay)) return std::nullopt;
        days.push_back(*day);
        from = comma + 1;
    }
    if (days.size() > static_cast<std::size_t>(SignInWeek::kDays)) return std::nullopt;
    return days;
}

std::string weekText(const std::vector<std::int64_t>& days) {
    std::string text;
    for (const std::int64_t day : days)
        text += (text.empty() ? "" : ",") + dateText(day);
    return text;
}

} // namespace

void SignInWeek::describe(ClassBuilder<SignInWeek>& c) {
    c.field("rewards", &SignInWeek::rewards);
    c.field("signInButton", &SignInWeek::signInButton).required();
    c.field("dayCells", &SignInWeek::dayCells);
    c.field("dayMarks", &SignInWeek::dayMarks);
    c.field("rewardTexts", &SignInWeek::rewardTexts);
    c.field("successUI", &SignInWeek::successUI);
    c.field("successText", &SignInWeek::successText);
    c.field("signedColor", &SignInWeek::signedColor);
    c.field("todayColor", &SignInWeek::todayColor);
    c.field("laterColor", &SignInWeek::laterColor);
    // As the store keeps it: the dates of the days signed in this week.
    c.state("week", [](const SignInWeek& w) { return weekText(w.days_); });
}
TAPFALL_REGISTER(SignInWeek)

SignInWeek::Today SignInWeek::today() const {
    const std::int64_t now = device().clock.today();
    if (days_.empty()) return {};
    const std::int64_t last = days_.back();
    const int signedDays = static_cast<int>(days_.size());
    if (last == now) return {signedDays, true, false};
    if (last + kTicksPerDay == now && signedDays < kDays) return {signedDays + 1, false, false};
    // A finished week, a missed day, or a clock set back before the last day: a new week.
    return {1, false, last + kTicksPerDay < now};
}

int SignInWeek::rewardOf(int day) const {
    return day >= 1 && day <= static_cast<int>(rewards.size()) ? rewards[day - 1] : 0;
}

void SignInWeek::onStart() {
    LoadWeek();
    signInButton->addListener(*this, [this] { Claim(); });
    showWeek();
}

void SignInWeek::onFrame() {
    showWeek();
}

void SignInWeek::LoadWeek() {
    if (!store().hasKey(kWeekKey)) return;
    const std::string text = store().getString(kWeekKey);
    if (const auto days = parseWeek(text)) {
        days_ = *days;
        return;
    }
    log().error("SignInWeek: \"" + std::string(kWeekKey) + "\" holds \"" + text +
                "\", which is not one to seven dates one after another (YYYY-MM-DD,...); the "
                "week starts again at day 1 and the next sign-in replaces it");
}

void SignInWeek::SaveWeek() {
    store().setString(kWeekKey, weekText(days_));
    store().save();
}

void SignInWeek::Claim() {
    const Today t = today();
    // A second tap of the day: the tracker and the status say so; the week stays as it is.
    if (t.signedIn) return;
    if (t.day == 1) days_.clear();
    days_.push_back(device().clock.today());
    SaveWeek();
    const int coins = rewardOf(t.day);
    if (coins > 0) CoinsManager::Instance(game()).AddCoins(coins);
    if (successText) {
        const std::string n = std::to_string(coins);
        successText->text = t.day == kDays
                                ? "第 7 天大奖！+" + n + " 金币\nDay 7 prize: +" + n + " coins!"
                                : "签到成功！+" + n + " 金币\nSigned in: +" + n + " coins";
    }
    // The tracker does the same when it accepts the tap; on the very first visit it refuses it
    // (it counts that day as signed in already), and the week's claim shows itself.
    if (successUI) successUI->setActive(true);
    signInButton->object().setActive(false);
}

void SignInWeek::showWeek() {
    const Today t = today();
    for (int i = 0; i < kDays; ++i) {
        const int day = i + 1;
        const bool signedIn = day < t.day || (day == t.day && t.signedIn);
        const std::size_t at = static_cast<std::size_t>(i);
        if (at < dayCells.size() && dayCells[at])
            dayCells[at]->color = day == t.day ? todayColor : signedIn ? signedColor : laterColor;
        if (at < dayMarks.size() && dayMarks[at]) dayMarks[at]->setActive(signedIn);
        if (at < rewardTexts.size() && rewardTexts[at])
            rewardTexts[at]->text = "+" + std::to_string(rewardOf(day));
    }
    // Midnight came while the screen was open: the new day's sign-in is open again.
    if (!signInButton) return; // the start has said so already
    SceneObject& button = signInButton->object();
    if (!t.signedIn && !button.activeSelf()) {
        if (successUI) successUI->setActive(false);
        button.setActive(true);
    }
}

} // namespace tapfall

/*
 * Drives a daily sign-in tracker and a 24-hour countdown panel inside a running Game, and checks
 * the log, the stored entry and what the scene shows. The fixture sets the clock and the stored
 * date before the scene starts, then steps frames by hand. The tracker's start-up check runs in
 * the first frame, not in open, so a test can still change the store or the streak in between. Two
 * times are independent here: the tracker goes by the device clock, which tests move with
 * setClock, while the countdown runs on the dt given to each frame.
 */
#include "app/dumps.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "signin/DelayedUIShow.h"
#include "signin/SignInManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
const std::string kAlready = "info 今天已经签到过了！";
const std::string kCongratulations = "info 恭喜！已经连续签到 7 天！";

std::int64_t ticksAt(const char* text) {
    // The text must parse, since the result is dereferenced as it is.
    return ticksFromDateTime(*parseDateTime(text));
}
// 1 January 2024 at local midnight, plus whole days.
std::int64_t day(int n) {
    // A negative n goes back: day(-1) is 31 December 2023, and day(10) is 11 January 2024.
    return ticksAt("2024-01-01 00:00:00") + n * kTicksPerDay;
}

// The scenes of tests/data/signin: "SignIn" (a tracker with its button and success panel, and
// a countdown panel on the same button), "Other" (a second tracker that would congratulate at
// its start, were it let start) and "Empty".
class SignInTest : public ::testing::Test {
protected:
    // Opens a scene with the clock at `now` and, if given, a stored "LastSignInDate".
    void open(const std::string& scene, std::int64_t now,
              std::optional<std::string> stored = std::nullopt) {
        GameOptions options;
        options.contentDirectory = fs::path(TAPFALL_TEST_DATA_DIR) / "signin";
        // Lines are kept as level name, space, message. They belong to the fixture, so they
        // outlast a game that a later open replaces, until takeLog empties them.
        options.logSink = [this](const LogEntry& e) {
            log_.push_back(std::string(levelName(e.level)) + " " + e.message);
        };
        game_ = std::make_unique<Game>(std::move(options));
        game_->device().clock.set(now);
        if (stored) store().setString(SignInManager::kLastSignInDateKey, *stored);
        ASSERT_TRUE(game_->start(scene));
    }
    void frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i)
            game_->step(dt);
    }
    void setClock(std::int64_t ticks) { game_->device().clock.set(ticks); }

    Game& game() { return *game_; }
    PreferencesStore& store() { return game_->store(); }
    std::string stored() { return store().getString(SignInManager::kLastSignInDateKey, "none"); }
    SceneObject& at(const std::string& path) {
        SceneObject* o = game_->findByPath(path);
        // A wrong path ends the test with an exception that names it, instead of a null
        // dereference.
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    SignInManager& tracker() { return *at("Tracker").getComponent<SignInManager>(); }
    void clickSignIn() { at("SignInButton").getComponent<Button>()->click(); }
    std::string timerText() { return at("Countdown/Timer").getComponent<TextLabel>()->text; }
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

private:
    std::unique_ptr<Game> game_;
    std::vector<std::string> log_;
};

TEST_F(SignInTest, TheFirstStartStoresTodayAndCountsItAsSignedIn) {
    open("SignIn", ticksAt("2024-01-01 10:00:00"));
    frames(1);
    // The clock stood at 10:00, yet the entry is the tick count of 2024-01-01 00:00: the time of
    // day is dropped before storing.
    EXPECT_EQ(stored(), "638396640000000000");
    EXPECT_FALSE(store().hasUnsavedChanges());

    clickSignIn();
    EXPECT_EQ(takeLog(), std::vector<std::string>{kAlready});
    EXPECT_FALSE(shown("Success"));
    EXPECT_TRUE(shown("SignInButton"));
    EXPECT_EQ(tracker().consecutiveDays, 0);
    EXPECT_EQ(stored(), "638396640000000000");
}

// Each case runs in a fresh game at 15:00 on day 10. Only an entry exactly one day old lengthens
// the streak: with day 9 stored, 4 becomes 5, while day 7 or day 11 brings it back to 1. An entry
// of the same day refuses the sign-in and leaves entry, streak and screen alone.
TEST_F(SignInTest, ASignInComparesTodayWithTheStoredDate) {
    struct Case {
        const char* name;
        int storedDay; // today is day 10
        int streakBefore, streakAfter;
        bool signedIn;
    };
    const Case cases[] = {
        {"yesterday, first of a streak", 9, 0, 1, true},
        {"yesterday, streak goes on", 9, 4, 5, true},
        {"three days ago", 7, 4, 1, true},
        {"today", 10, 4, 4, false},
        {"tomorrow: the clock was set back", 11, 4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = std::to_string(day(c.storedDay));
        open("SignIn", day(10) + 15 * 3600 * kTicksPerSecond, before);
        // These streaks stay below 7, so the check in the next frame adds no congratulation to the
        // log.
        tracker().consecutiveDays = c.streakBefore;
        frames(1);
        clickSignIn();
        EXPECT_EQ(tracker().consecutiveDays, c.streakAfter);
        EXPECT_EQ(takeLog(),
                  c.signedIn ? std::vector<std::string>{} : std::vector<std::string>{kAlready});
        EXPECT_EQ(shown("Success"), c.signedIn);
        EXPECT_EQ(shown("SignInButton"), !c.signedIn);
        EXPECT_EQ(stored(), c.signedIn ? std::to_string(day(10)) : before);
        if (c.signedIn) {
            EXPECT_FALSE(store().hasUnsavedChanges());
        }

        // A second sign-in the same day changes nothing of what the first did.
        tracker().SignIn();
        EXPECT_EQ(takeLog(), std::vector<std::string>{kAlready});
        EXPECT_EQ(tracker().consecutiveDays, c.streakAfter);
        EXPECT_EQ(shown("Success"), c.signedIn);
    }
}

// 23:59 on day 0 and 00:01 on day 1 are two minutes apart but on neighbouring dates, so elapsed
// time must not decide. The stored day -1 makes the first sign-in a streak of 1, the second makes
// it 2.
TEST_F(SignInTest, SignInsAMinuteBeforeAndAfterMidnightAreTwoDaysInARow) {
    open("SignIn", day(0) + (23 * 60 + 59) * 60 * kTicksPerSecond, std::to_string(day(-1)));
    frames(1);
    tracker().SignIn();
    setClock(day(1) + 60 * kTicksPerSecond);
    frames(1);
    tracker().SignIn();
    EXPECT_EQ(tracker().consecutiveDays, 2);
    EXPECT_EQ(stored(), std::to_string(day(1)));
    EXPECT_TRUE(takeLog().empty());
}

// The first frame stores day 0 with a streak of 0, so the sign-in on day d brings the streak to d.
// On day 8 the message still says 7, because it names the threshold and not the streak.
TEST_F(SignInTest, TheSeventhAndEighthDaysInARowAreCongratulatedWithTheThreshold) {
    open("SignIn", day(0) + 8 * 3600 * kTicksPerSecond);
    frames(1);
    for (int d = 1; d <= 8; ++d) {
        SCOPED_TRACE(d);
        setClock(day(d) + 9 * 3600 * kTicksPerSecond);
        frames(1);
        tracker().SignIn();
        EXPECT_EQ(takeLog(),
                  d >= 7 ? std::vector<std::string>{kCongratulations} : std::vector<std::string>{});
    }
    EXPECT_EQ(tracker().consecutiveDays, 8);
}

// An entry counts as a date only as plain digits from 0 to the last tick of 9999; a sign, a space
// or an integer entry is refused. A bad entry costs one error line at start-up and stays in the
// store until a sign-in overwrites it.
TEST_F(SignInTest, AStoredEntryThatIsNoDateIsReportedAndTheNextSignInReplacesIt) {
    struct Case {
        const char* entry; // nullptr: an integer entry
        bool valid;
    };
    const Case cases[] = {
        {"abc", false},
        {"", false},
        {"-864000000000", false},
        {"+864000000000", false},
        {"638396640000000000 ", false},
        {"99999999999999999999", false}, // past the 64-bit range
        {"3155378976000000000", false},  // the first tick after 9999-12-31
        {nullptr, false},
        {"0", true},                   // the earliest date
        {"3155378975999999999", true}, // the last tick of 9999-12-31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "integer");
        open("SignIn", day(10));
        if (c.entry)
            store().setString(SignInManager::kLastSignInDateKey, c.entry);
        else
            store().setInt(SignInManager::kLastSignInDateKey, 5);
        const nlohmann::json before = preferencesJson(store());
        // A streak at the threshold: the start-up check congratulates unless it is skipped.
        tracker().consecutiveDays = 7;
        frames(1);
        const std::vector<std::string> log = takeLog();
        ASSERT_EQ(log.size(), 1u);
        if (c.valid) {
            EXPECT_EQ(log[0], kCongratulations);
        } else {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(log[0].rfind("error SignInManager: \"LastSignInDate\" holds \"", 0), 0u)
                << log[0];
        }
        EXPECT_EQ(preferencesJson(store()), before);

        tracker().SignIn();
        // None of these entries is yesterday, not even the valid ones, so the streak of 7 restarts
        // at 1.
        EXPECT_EQ(tracker().consecutiveDays, 1);
        EXPECT_EQ(stored(), std::to_string(day(10)));
        EXPECT_TRUE(shown("Success"));
        EXPECT_TRUE(takeLog().empty());
    }
}

// The first tracker's object is kept alive across loads, and the one in the loaded scene is gone
// within three frames. The store staying empty shows that the second one never started.
TEST_F(SignInTest, ATrackerInALaterSceneRemovesItselfAndTheFirstGoesOn) {
    open("SignIn", day(10), std::to_string(day(9)));
    frames(1);
    SignInManager& first = tracker();
    first.SignIn();
    ASSERT_EQ(first.consecutiveDays, 1);
    store().deleteAll(); // a tracker that started here would write the date again

    game().scenes().loadScene("Other");
    frames(3);
    ASSERT_EQ(game().scenes().activeSceneName(), "Other");
    const std::vector<SceneObject*> roots = game().roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->keptAlive());
    EXPECT_EQ(roots[0]->getComponent<SignInManager>(), &first);
    EXPECT_EQ(SignInManager::Instance(game()).get(), &first);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(store().entries().empty());

    // Its button and panel went with the first scene: the next day's sign-in skips them.
    setClock(day(11));
    first.SignIn();
    // The streak goes on although the store was emptied, so it does not depend on the entry still
    // being there.
    EXPECT_EQ(first.consecutiveDays, 2);
    EXPECT_EQ(stored(), std::to_string(day(11)));
    EXPECT_TRUE(takeLog().empty());
}

// Passing through "Empty" takes the first button away, so the last click comes from the newly
// loaded button and must still reach the tracker kept from the first visit.
TEST_F(SignInTest, ALaterVisitToTheSignInScreenSignsInThroughTheSurvivingTracker) {
    open("SignIn", day(10), std::to_string(day(9)));
    frames(1);
    SignInManager& first = tracker();
    clickSignIn();
    ASSERT_EQ(first.consecutiveDays, 1);
    game().scenes().loadScene("Empty");
    frames(2);
    game().scenes().loadScene("SignIn");
    frames(2);

    setClock(day(11));
    clickSignIn(); // the new screen's button
    EXPECT_EQ(first.consecutiveDays, 2);
    EXPECT_EQ(stored(), std::to_string(day(11)));
    EXPECT_TRUE(shown("Success"));
    EXPECT_FALSE(shown("SignInButton"));
}

// With no entry stored, day 0 counts as signed in, so each of the three clicks is refused with
// kAlready. The button therefore stays on screen, and a refused click starts the countdown all the
// same.
TEST_F(SignInTest, TheCountdownWaitsForAClickThenCountsDownAndShowsThePanel) {
    open("SignIn", day(0));
    frames(120);
    EXPECT_EQ(timerText(), "24:00:00");
    EXPECT_FALSE(shown("Again"));
    EXPECT_TRUE(shown("Countdown"));

    // Long frames: a day of game time in few steps, and no physics to speak of.
    game().time().fixedDeltaTime = 600;
    clickSignIn();
    frames(1);
    EXPECT_EQ(timerText(), "23:59:59");
    frames(1, 10);
    EXPECT_EQ(timerText(), "23:59:49");
    clickSignIn(); // starts again from 24 hours
    frames(1);
    EXPECT_EQ(timerText(), "23:59:59");

    frames(1, 43200);
    EXPECT_EQ(timerText(), "11:59:59");
    frames(1, 43200); // runs it out; the label shows the end, not a negative time
    EXPECT_EQ(timerText(), "00:00:00");
    // The panel is swapped in one frame after the time has run out, so the label shows 00:00:00
    // first.
    EXPECT_FALSE(shown("Again"));
    frames(1);
    EXPECT_TRUE(shown("Again"));
    EXPECT_FALSE(shown("Countdown"));

    at("Countdown").setActive(true);
    clickSignIn();
    frames(1, 86400);
    frames(1);
    EXPECT_EQ(timerText(), "00:00:00");
    // "Again" is still shown from the first run, and in that case the countdown's own object stays
    // shown when it runs out.
    EXPECT_TRUE(shown("Countdown"));
    EXPECT_EQ(takeLog(), std::vector<std::string>(3, kAlready));
}

// Hours do not wrap at 24, and fractions round towards minus infinity. So -0.01 becomes hour -1
// plus 3599.99 seconds, which reads -01:59:59.
TEST(DelayedUIShowFormat, HoursMinutesAndSecondsAreTakenDownWithTwoDigitsAtLeast) {
    const std::pair<float, const char*> cases[] = {
        {86399.5f, "23:59:59"}, {86400, "24:00:00"}, {3600, "01:00:00"},    {59.9f, "00:00:59"},
        {360000, "100:00:00"},  {0, "00:00:00"},     {-0.01f, "-01:59:59"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DelayedUIShow::FormatRemaining(seconds), text) << seconds;
}

TEST_F(SignInTest, ACountdownWithoutItsLabelOrItsPanelReportsEachFrame) {
    open("Empty", day(0));
    SceneObject& buttonObject = game().createObject("Button");
    Button& button = buttonObject.addComponent<Button>();
    SceneObject& target = game().createObject("Target");
    target.setActive(false);
    SceneObject& labelObject = game().createObject("Label");
    TextLabel& label = labelObject.addComponent<TextLabel>();

    SceneObject& noLabel = game().createObject("NoLabel");
    auto& withoutLabel = noLabel.addComponent<DelayedUIShow>();
    withoutLabel.signInButton = &button;
    withoutLabel.uiToShow = &target;
    SceneObject& noPanel = game().createObject("NoPanel");
    auto& withoutPanel = noPanel.addComponent<DelayedUIShow>();
    withoutPanel.signInButton = &button;
    withoutPanel.timerText = &label;
    frames(1);
    button.click();
    game().time().fixedDeltaTime = 600; // a day in one frame, without 4 million physics steps

    const std::string labelError =
        "error DelayedUIShow.onFrame: MissingReferenceError: a TextLabel reference that is not set";
    const std::string panelError =
        "error DelayedUIShow.onFrame: MissingReferenceError: a SceneObject reference that is not "
        "set";
    // Both countdowns go from 86400 to 0 here and write their labels, so only the one without a
    // label fails.
    frames(1, 86400);
    EXPECT_EQ(takeLog(), std::vector<std::string>{labelError});
    // Having run out, NoLabel shows the target and hides itself without needing its label. NoPanel
    // fails on its panel, stays active and so fails again in the next frame.
    frames(1);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_FALSE(noLabel.activeSelf());
    EXPECT_EQ(takeLog(), std::vector<std::string>{panelError});
    frames(1);
    EXPECT_TRUE(noPanel.activeSelf());
    EXPECT_EQ(takeLog(), std::vector<std::string>{panelError});
}

} // namespace
} // namespace tapfall

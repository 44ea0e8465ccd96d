#pragma once
// The sign-in week: a seven-day calendar of its own beside the tracker. The days signed in this
// week are kept under "SignInWeek" as local dates, so the calendar survives a relaunch while
// the tracker's streak and "LastSignInDate" go on as they always did. A tap on the sign-in
// button claims today when it is open (the very first visit included), pays today's reward into
// the wallet (more on later days, the prize on day 7) and shows it; a missed day, or a finished
// week, starts a new week at day 1. Every frame the cells show each day's reward, the days
// signed in marked and today highlighted.

#include "engine/registry.h"
#include "engine/ui.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tapfall {

class SignInWeek : public Script {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kWeekKey = "SignInWeek";

    std::vector<int> rewards = {50, 60, 70, 80, 100, 120, 500}; // coins of days 1..7
    Ref<Button> signInButton;
    std::vector<Ref<Panel>> dayCells;          // coloured by the day's state
    std::vector<Ref<SceneObject>> dayMarks;    // shown on the days signed in
    std::vector<Ref<TextLabel>> rewardTexts;   // each day's reward, written from `rewards`
    Ref<SceneObject> successUI;                // optional: shown at a claim
    Ref<TextLabel> successText;                // optional: what the claim paid
    Color signedColor{0.08f, 0.50f, 0.24f, 1}; // a day signed in
    Color todayColor{0.96f, 0.62f, 0.04f, 1};  // today, signed in or not
    Color laterColor{0.22f, 0.25f, 0.32f, 1};  // a day still to come

    // Where today stands in the week, as of the clock now.
    struct Today {
        int day = 1;            // today's day of the week, 1..7
        bool signedIn = false;  // today is claimed
        bool missedDay = false; // the stored week ended with a missed day: this is a new one
        bool weekComplete() const { return signedIn && day == kDays; }
    };
    Today today() const;
    // The coins of day 1..7 as the scene gives them; 0 for a day the scene gives none.
    int rewardOf(int day) const;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<SignInWeek>& c);

private:
    void Claim();
    void LoadWeek();
    void SaveWeek();
    void showWeek();

    std::vector<std::int64_t> days_; // midnights of the days signed in this week, oldest first
};

} // namespace tapfall

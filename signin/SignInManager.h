#pragma once
// The sign-in tracker: one sign-in per local calendar day, with a streak of days signed in one
// after another. The date of the last sign-in is stored under "LastSignInDate" as decimal
// ticks; the streak lives in memory only. A registered instance kept alive across scene loads:
// a second tracker removes its own object.

#include "engine/registry.h"

#include <cstdint>

namespace tapfall {

class SignInManager : public Script {
public:
    int consecutiveDays = 0;
    int maxConsecutiveDays = 7;
    Ref<SceneObject> signInButton;
    Ref<SceneObject> signInSuccessUI;

    static constexpr const char* kLastSignInDateKey = "LastSignInDate";

    // The surviving tracker; missing until one is created.
    static Ref<SignInManager> Instance(Game& game);

    void SignIn();

    void onCreate() override;
    void onStart() override;
    static void describe(ClassBuilder<SignInManager>& c);

private:
    // False, with an error line, when the stored entry is not the tick count of a date.
    bool LoadLastSignInDate();
    void SaveLastSignInDate();
    void CheckConsecutiveSignIn();

    std::int64_t lastSignInDate = 0; // ticks of a local midnight; 0 is the earliest date
};

} // namespace tapfall

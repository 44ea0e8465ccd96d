#pragma once
// What the sign-in screen says of where the player stands, every frame: signed in today and
// how long until the next sign-in opens (at local midnight, the one clock of the screen), or
// that one is open now, and whether a missed day started a new week; the day of the week as
// "day N of 7", or that the week is complete; and, when a tap on the sign-in button is refused
// because today is signed in already, a message on the screen saying so. It reads the sign-in
// week and changes nothing.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class SignInWeek;

class SignInStatus : public Script {
public:
    Ref<SignInWeek> week;
    Ref<TextLabel> statusText;
    Ref<TextLabel> streakText;
    Ref<Button> signInButton;
    Ref<SceneObject> refusedMessage; // optional: shown when a tap is refused

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<SignInStatus>& c);

private:
    void show();

    bool signedIn_ = false; // as of the last frame, before this frame's taps
};

} // namespace tapfall

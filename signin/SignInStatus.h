#pragma once
// What the sign-in screen says of where the player stands, every frame: signed in today and
// how long until the next sign-in opens (at local midnight), or that one is open now; the
// streak as "day N of 7"; and, when a tap on the sign-in button is refused because today is
// signed in already, a message on the screen saying so. It reads the tracker's stored date and
// streak and changes neither.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class SignInStatus : public Script {
public:
    Ref<TextLabel> statusText;
    Ref<TextLabel> streakText;
    Ref<Button> signInButton;
    Ref<SceneObject> refusedMessage; // optional: shown when a tap is refused

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<SignInStatus>& c);

private:
    bool signedInToday() const;
    void show();

    // No sign-in had ever been stored when the screen was built: the tracker counts this
    // first day as signed in, which the screen explains.
    bool firstDay_ = false;
    bool signedIn_ = false; // as of the last frame, before this frame's taps
};

} // namespace tapfall

#pragma once
// The settings' switches shown as icons as well as in words: for music and for sound, the "on"
// icon is shown while the store says it is on ("MusicOn", "SoundOn", on when never set, as
// GameAudio reads them) and the "off" icon otherwise, so a glance tells the state.

#include "engine/registry.h"

namespace tapfall {

class SoundIcons : public Script {
public:
    Ref<SceneObject> musicOn;  // optional
    Ref<SceneObject> musicOff; // optional
    Ref<SceneObject> soundOn;  // optional
    Ref<SceneObject> soundOff; // optional

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<SoundIcons>& c);
};

} // namespace tapfall

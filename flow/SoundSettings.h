#pragma once
// The settings panel's two switches, music and sound: each press turns one on or off, writes
// it to the store at once ("MusicOn", "SoundOn"; GameAudio acts on them) and shows it on its
// label, so that the choice is there at the next launch.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class SoundSettings : public Script {
public:
    Ref<TextLabel> musicLabel; // optional
    Ref<TextLabel> soundLabel; // optional

    void ToggleMusic();
    void ToggleSound();
    void onStart() override;
    static void describe(ClassBuilder<SoundSettings>& c);

private:
    void toggle(const char* key);
    void show();
};

} // namespace tapfall

#pragma once
// The game's sound as the player sets it: the music loop, a click on every button, and the
// two settings, music and sound, on or off, read from the store ("MusicOn", "SoundOn", 1 or 0,
// on when absent; SoundSettings writes them). One for the whole run: the first is kept alive
// across scene loads, and one that comes with a later scene removes its own object.

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <utility>
#include <vector>

namespace tapfall {

class GameAudio : public Script {
public:
    const SoundClip* clickSound = nullptr;
    float musicLoopSeconds = 8; // the length of the music clip on this object's SoundPlayer
    float musicVolume = 1;

    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kSoundKey = "SoundOn";

    void onCreate() override;
    void onFrame() override;
    static void describe(ClassBuilder<GameAudio>& c);

private:
    void hookButtons();
    void applySoundSetting(bool on);

    Ref<SoundPlayer> music_;
    bool registered_ = false;
    bool musicOn_ = false; // as last applied
    float untilLoop_ = 0;  // seconds of real time until the music starts over
    std::vector<Ref<Button>> hooked_;
    std::vector<std::pair<Ref<SoundPlayer>, float>> muted_; // with the volume each had
};

} // namespace tapfall

/*
 * Each frame reads both settings from the store afresh and sets the icons from them, so a change
 * made elsewhere shows without any notification.
 */
#include "flow/SoundIcons.h"

#include "engine/field_codec.h"
#include "engine/preferences_store.h"
#include "flow/GameAudio.h"

namespace tapfall {

void SoundIcons::describe(ClassBuilder<SoundIcons>& c) {
    c.field("musicOn", &SoundIcons::musicOn);
    c.field("musicOff", &SoundIcons::musicOff);
    c.field("soundOn", &SoundIcons::soundOn);
    c.field("soundOff", &SoundIcons::soundOff);
}
TAPFALL_REGISTER(SoundIcons)

void SoundIcons::onStart() {
    // Sets the icons at start, without waiting for the first frame's update.
    onFrame();
}

void SoundIcons::onFrame() {
    const bool music = store().getInt(GameAudio::kMusicKey, 1) != 0;
    const bool sound = store().getInt(GameAudio::kSoundKey, 1) != 0;
    // Hiding comes first, so the chosen icons have the last word.
    showExactly({musicOn, soundOn}, false);
    showExactly({musicOff, soundOff}, false);
    showExactly({music ? musicOn : musicOff, sound ? soundOn : soundOff}, true);
}

} // namespace tapfall

/*
 * Flips the music and sound settings in the store and writes their state on the labels; both
 * operations go through toggle, and show reads the store again, so the labels show what was
 * stored.
 */
#include "flow/SoundSettings.h"

#include "engine/field_codec.h"
#include "engine/preferences_store.h"
#include "flow/GameAudio.h"

namespace tapfall {

void SoundSettings::describe(ClassBuilder<SoundSettings>& c) {
    c.field("musicLabel", &SoundSettings::musicLabel);
    c.field("soundLabel", &SoundSettings::soundLabel);
    c.op("ToggleMusic", &SoundSettings::ToggleMusic);
    c.op("ToggleSound", &SoundSettings::ToggleSound);
}
TAPFALL_REGISTER(SoundSettings)

void SoundSettings::onStart() {
    // Puts the stored choice on the labels before any press.
    show();
}

void SoundSettings::ToggleMusic() {
    toggle(GameAudio::kMusicKey);
}

void SoundSettings::ToggleSound() {
    toggle(GameAudio::kSoundKey);
}

void SoundSettings::toggle(const char* key) {
    // A missing key counts as on, so the first press stores 0. Any value other than 0 also turns
    // to 0.
    store().setInt(key, store().getInt(key, 1) != 0 ? 0 : 1);
    store().save();
    show();
}

void SoundSettings::show() {
    const auto state = [&](const char* key) {
        return store().getInt(key, 1) != 0 ? std::string("开 On") : std::string("关 Off");
    };
    if (TextLabel* label = musicLabel.get())
        label->text = "音乐 Music: " + state(GameAudio::kMusicKey);
    if (TextLabel* label = soundLabel.get())
        label->text = "音效 Sound: " + state(GameAudio::kSoundKey);
}

} // namespace tapfall

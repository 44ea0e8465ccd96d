#pragma once
// Sound players on scene objects. Headless runs play nothing but keep a record of what was
// played, which tests and the runner's tree dump read; the desktop player mixes the sound.

#include "engine/field_codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tapfall {

class SoundPlayer : public Component {
public:
    const SoundClip* clip = nullptr;
    float volume = 1;
    bool playOnStart = false; // plays its clip when its object first becomes active

    // Plays the player's own clip from the start (what it was playing of it stops).
    void Play();
    // Plays a clip once on top of whatever the player is playing.
    void PlayOneShot(const SoundClip* clip);

    struct Played {
        std::int64_t frame = 0;
        std::string clip; // its path under the content folder
        bool oneShot = false;
    };
    const std::vector<Played>& played() const { return played_; }

    static void describe(ClassBuilder<SoundPlayer>& c);

protected:
    void onObjectActivity(bool active) override;

private:
    std::vector<Played> played_;
    bool startedOnce_ = false;
};

} // namespace tapfall

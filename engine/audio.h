#pragma once
// Sound players on scene objects. Every player keeps a record of what it played, which tests
// and the runner's tree dump read; the sound itself goes to the game's audio sink, which the
// desktop player sets and mixes, and which headless runs leave unset.

#include "engine/field_codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tapfall {

class SoundPlayer;

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // A play of a clip. Not one-shot: the player's earlier sound of its own clip stops. The
    // player may be destroyed later: keep a Ref to it, not its address.
    virtual void play(const SoundClip& clip, float volume, bool oneShot,
                      const SoundPlayer& player) = 0;
};

class SoundPlayer : public Component {
public:
    const SoundClip* clip = nullptr;
    float volume = 1;
    bool playOnStart = false;   // plays its clip when its object first becomes active
    bool playWhenShown = false; // plays its clip every time its object becomes active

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
    void play(const SoundClip& clip, bool oneShot);

    std::vector<Played> played_;
    bool startedOnce_ = false;
};

} // namespace tapfall

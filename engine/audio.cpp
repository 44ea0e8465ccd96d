/*
 * Plays clips for an object, on request or when the object becomes active. Both public calls go
 * through play, which records first and then passes the sound on if a sink is set.
 */
#include "engine/audio.h"

#include "engine/game.h"

namespace tapfall {

void SoundPlayer::describe(ClassBuilder<SoundPlayer>& c) {
    c.field("clip", &SoundPlayer::clip);
    c.field("volume", &SoundPlayer::volume);
    c.field("playOnStart", &SoundPlayer::playOnStart);
    c.field("playWhenShown", &SoundPlayer::playWhenShown);
}
TAPFALL_REGISTER(SoundPlayer)

void SoundPlayer::Play() {
    if (clip) play(*clip, false);
}

void SoundPlayer::PlayOneShot(const SoundClip* oneShot) {
    if (oneShot) play(*oneShot, true);
}

void SoundPlayer::play(const SoundClip& what, bool oneShot) {
    Game& g = game();
    played_.push_back({g.time().frameCount, what.path, oneShot});
    if (AudioSink* sink = g.audioSink()) sink->play(what, volume, oneShot, *this);
}

void SoundPlayer::onObjectActivity(bool active) {
    if (!active) return;
    // Read before the flag is set; with both options on, the first activation still plays once.
    const bool first = !startedOnce_;
    startedOnce_ = true;
    if (playWhenShown || (first && playOnStart)) Play();
}

} // namespace tapfall

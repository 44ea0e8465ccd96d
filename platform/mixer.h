#pragma once
// The sound mixer's voices and arithmetic, apart from the audio device: clips are decoded to
// the device's format (interleaved float samples) before they get here, so a voice is a span
// of samples, a read position and a volume.

#include "engine/audio.h"
#include "engine/entity.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tapfall {

struct Voice {
    std::span<const float> samples; // owned by the clip cache, which outlives every voice
    std::size_t position = 0;
    float volume = 1;
    bool oneShot = false;
    // Whose voice it is, for a restart; never resolved while mixing (that runs on the audio
    // device's thread).
    Ref<const SoundPlayer> player;
};

// Adds every voice's next samples into `out`, scaled by its volume, clips the sum to [-1, 1],
// and removes the voices that have played to their end. `out` is written whole.
void mixVoices(std::vector<Voice>& voices, std::span<float> out);

class VoiceList {
public:
    // Room for the cap up front: a start under the device's lock then never allocates.
    explicit VoiceList(std::size_t maxVoices = 32) : maxVoices_(maxVoices) {
        voices_.reserve(maxVoices);
    }

    // Starts a voice. One that is not one-shot first stops the voice its player started the
    // same way; one-shots are never cut by a restart. Over the cap, the oldest one-shot goes
    // (the oldest voice when none is one-shot).
    void start(Voice voice);
    void mix(std::span<float> out) { mixVoices(voices_, out); }
    const std::vector<Voice>& voices() const { return voices_; }

private:
    std::size_t maxVoices_;
    std::vector<Voice> voices_; // oldest first
};

} // namespace tapfall

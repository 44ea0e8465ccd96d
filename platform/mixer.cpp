/*
 * Adds playing voices into one output buffer and keeps their number bounded. Starting appends at
 * the back, mixing advances the read positions and drops finished voices, and neither reorders the
 * rest.
 */
#include "platform/mixer.h"

#include <algorithm>

namespace tapfall {

void mixVoices(std::vector<Voice>& voices, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : voices) {
        // A position past the end would wrap this unsigned subtraction.
        const std::size_t n = std::min(out.size(), v.samples.size() - v.position);
        for (std::size_t i = 0; i < n; ++i)
            out[i] += v.volume * v.samples[v.position + i];
        v.position += n;
    }
    // Clamping waits for the full sum: 0.8 + 0.7 - 0.6 stays 0.9, where clamping along the way
    // would give 0.4.
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
    std::erase_if(voices, [](const Voice& v) { return v.position >= v.samples.size(); });
}

void VoiceList::start(Voice voice) {
    // NaN fails both comparisons and becomes silence too.
    voice.volume = voice.volume > 0 ? std::min(voice.volume, 1.0f) : 0.0f;
    if (!voice.oneShot)
        std::erase_if(voices_,
                      [&](const Voice& v) { return !v.oneShot && v.player == voice.player; });
    if (maxVoices_ == 0) return;
    if (voices_.size() >= maxVoices_) {
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    voices_.push_back(voice);
}

} // namespace tapfall

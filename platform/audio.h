#pragma once
// The desktop player's sound: the default audio device, opened through SDL, and the mixer that
// plays the game's sound clips on it.

#include "engine/audio.h"
#include "engine/content.h"
#include "engine/log.h"

#include <memory>

namespace tapfall {

// Initialises SDL's audio and opens the default device; clips are read from `content` on their
// first play. With no device the game runs silent: one info line says why, and the result is
// null. The sink must go before `content` and `log` do.
std::unique_ptr<AudioSink> openAudio(Content& content, Log& log);

} // namespace tapfall

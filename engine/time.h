#pragma once
// Game time. It advances at the start of each frame (from the second frame on) by the scaled
// frame time: the platform's frame time times the global time scale.

#include <cstdint>

namespace tapfall {

struct Time {
    double time = 0;         // game time in seconds: the sum of the scaled frame times
    double unscaledTime = 0; // the sum of the unscaled frame times
    float deltaTime = 0;     // scaled frame time of this frame (0 in the first frame)
    float unscaledDeltaTime = 0;
    float timeScale = 1; // 0 holds every wait and physics step; frames still run
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0; // the number of this frame, from 0
};

} // namespace tapfall

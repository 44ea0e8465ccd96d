#pragma once
// The device and the application: local clock, target frame rate, network reachability,
// whether the application can end itself, the quit request and the persistent data directory.

#include "engine/clock.h"

#include <filesystem>

namespace tapfall {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
public:
    Clock clock; // a set clock is moved on by the platform, with the unscaled frame time
    // Frames per second the platform keeps to; -1 for the platform's own default.
    int targetFrameRate = -1;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    std::filesystem::path dataDirectory;

    // Whether the platform can end the application: a desktop window or a runner can, a page
    // of a browser cannot close itself (there a quit request changes nothing).
    bool canQuit = true;
    // Asks the platform to end the application at the end of this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

} // namespace tapfall

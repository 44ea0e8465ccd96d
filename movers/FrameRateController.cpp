/*
 * Writes a wanted frame rate to the device and logs it, with 120 at the start and with the
 * caller's number whenever the registered operation runs.
 */
#include "movers/FrameRateController.h"

#include "engine/device.h"
#include "engine/log.h"

namespace tapfall {

void FrameRateController::describe(ClassBuilder<FrameRateController>& c) {
    c.op("SetFrameRate", &FrameRateController::SetFrameRate);
}
TAPFALL_REGISTER(FrameRateController)

void FrameRateController::onStart() {
    // Overwrites any rate that was set before this start.
    SetFrameRate(120);
}

void FrameRateController::SetFrameRate(int frameRate) {
    device().targetFrameRate = frameRate;
    log().info("Frame rate set to: " + std::to_string(frameRate));
}

} // namespace tapfall

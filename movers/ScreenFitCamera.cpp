/*
 * Takes the camera's scene values once, then derives its view from them and the screen's shape
 * every frame. Starting from the stored values keeps the growth from piling up frame after frame.
 */
#include "movers/ScreenFitCamera.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"

#include <cmath>
#include <numbers>

namespace tapfall {

TAPFALL_REGISTER(ScreenFitCamera)

void ScreenFitCamera::onStart() {
    camera_ = object().getComponent<Camera>();
    if (!camera_) {
        log().error("ScreenFitCamera: no camera on \"" + object().name() + "\"");
        return;
    }
    fieldOfView_ = camera_->fieldOfView;
    orthographicSize_ = camera_->orthographicSize;
}

void ScreenFitCamera::onFrame() {
    if (!camera_) return;
    // A 1080 by 2400 screen has an aspect of 0.45 against the canvas's 0.5625, so the view grows
    // 1.25 times taller.
    const float aspect = input().screenWidth() / input().screenHeight();
    const float canvasAspect = kReferenceWidth / kReferenceHeight;
    // How much taller the view must be to stay as wide as the canvas's.
    const float taller = std::max(1.0f, canvasAspect / aspect);
    camera_->orthographicSize = orthographicSize_ * taller;
    // Half the angle, in radians. The view's height follows the tangent of this half, so the
    // tangent is scaled, not the angle: 60 degrees at 1.25 becomes about 71.6, not 75.
    const float halfAngle = fieldOfView_ * std::numbers::pi_v<float> / 360;
    camera_->fieldOfView =
        std::atan(std::tan(halfAngle) * taller) * 360 / std::numbers::pi_v<float>;
}

} // namespace tapfall

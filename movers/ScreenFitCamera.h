#pragma once
// Keeps the whole of what its camera shows on the 9:16 canvas in view on a screen of any
// shape: on a screen narrower than the canvas (a 19.5:9 phone) the view grows taller until it
// is as wide as the canvas's; on a wider one (a tablet) it keeps its height and shows more at
// the sides. The camera's scene values are the canvas's view.

#include "engine/camera.h"
#include "engine/registry.h"

namespace tapfall {

class Camera;

class ScreenFitCamera : public Script {
public:
    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ScreenFitCamera>&) {}

private:
    Camera* camera_ = nullptr;
    float fieldOfView_ = 60;
    float orthographicSize_ = 5;
};

} // namespace tapfall

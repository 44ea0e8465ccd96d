#pragma once
// Shakes its object, the camera: every frame while the timer is 0 or more, the camera moves by a
// random offset within shakeAmount of where it is, and the timer runs down by game time. The
// offsets add up: the camera stays where the last one left it. The pipe starts a shake at game
// over by setting the two fields.

#include "engine/registry.h"

namespace tapfall {

class CameraShake : public Script {
public:
    float shakeTimer = 0;  // seconds left
    float shakeAmount = 0; // radius of each frame's offset

    // The class-wide field: the first live shake; a later one does not replace it.
    static Ref<CameraShake>& instance(Game& game);

    void ShakeCamera(float shakePwr, float shakeDur);

    void onCreate() override;
    void onFrame() override;
    static void describe(ClassBuilder<CameraShake>& c);
};

} // namespace tapfall

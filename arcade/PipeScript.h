#pragma once
// The player's pipe. A tap left of the middle of the screen slides it 1.5 units left, right of
// it 1.5 units right, over 0.2 seconds; a tap during a slide is dropped. Past ±5.25 it comes
// back at the other edge. An object with the catch tag entering its trigger is caught (sound,
// back to the pool, catch animation, one point); anything else ends the game (sound, the
// manager's game-over flag, a camera shake).

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/registry.h"

#include <string>
#include <vector>

namespace tapfall {

class PipeScript : public Script {
public:
    // One slide of the tap rule, for other scripts and for buttons: dropped during a slide.
    void SlideLeft();
    void SlideRight();

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(SceneObject& other) override;
    static void describe(ClassBuilder<PipeScript>& c);

    static constexpr float kStep = 1.5f;        // units along x
    static constexpr float kMoveSeconds = 0.2f; // of one slide
    static constexpr float kWrap = 5.25f;       // units either side of 0
    static constexpr float kShakeSeconds = 1;
    static constexpr float kShakeAmount = 0.05f;

private:
    std::string animalTag = "Animal"; // the catch tag
    bool moving = false;
    Ref<SoundPlayer> sound;

public:
    std::vector<const SoundClip*> clips; // [0] the catch sound, [1] the game-over sound

private:
    void TapRule();
    Routine Move(Vec3 from, Vec3 to, float duration);
};

} // namespace tapfall

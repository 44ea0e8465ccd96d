#pragma once
// A tap target: each tap plays its sound, counts toward its counter and starts
// a shrink; when the shrink is over, an effect is copied where it stood and the
// object is hidden.

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace tapfall {

class ClickEffect : public Script {
public:
    const ObjectTemplate* effectPrefab = nullptr;
    const SoundClip* clickSound = nullptr;
    Vec3 targetScale{0.1f, 0.1f, 0.1f};
    float duration = 0.5f;
    int dataIndex = 0;

    void onStart() override;
    void onPointerDown() override;
    static void describe(ClassBuilder<ClickEffect>& c);

private:
    void PlaySound();
    Routine ScaleAndHide();

    Ref<SoundPlayer> audioSource;
};

} // namespace tapfall

#pragma once
// A door a player does not open by chance: a press on its object's rectangle held for
// `holdSeconds` of real time shows `target`; a tap, or a press that slides off the rectangle
// or comes up earlier, does nothing. The coins hub opens its designer's tools this way, by a
// long press on its title.

#include "engine/registry.h"

namespace tapfall {

class LongPressShow : public Script {
public:
    Ref<SceneObject> target; // required
    float holdSeconds = 1.5f;

    void onFrame() override;
    static void describe(ClassBuilder<LongPressShow>& c);

private:
    bool holding_ = false;
    float heldFor_ = 0;
};

} // namespace tapfall

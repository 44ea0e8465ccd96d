#pragma once
// Four pools of animal copies, one per colour (red, blue, green, yellow): poolAmount copies of
// each template are made when the pool is created, under the pool's own object, and a request
// that finds every copy in flight makes one more. A copy is free while it is inactive;
// deactivating an animal gives it back.

#include "engine/assets.h"
#include "engine/registry.h"

#include <vector>

namespace tapfall {

class ObjectPooling : public Script {
public:
    const ObjectTemplate* red = nullptr;
    const ObjectTemplate* blue = nullptr;
    const ObjectTemplate* green = nullptr;
    const ObjectTemplate* yellow = nullptr;
    int poolAmount = 5;

    // The class-wide field: the first live pool; a later one does not replace it.
    static Ref<ObjectPooling>& instance(Game& game);

    // An inactive copy of the colour, for the caller to place and activate.
    SceneObject& GetRed();
    SceneObject& GetBlue();
    SceneObject& GetGreen();
    SceneObject& GetYellow();

    void onCreate() override;
    static void describe(ClassBuilder<ObjectPooling>& c);

private:
    using Pool = std::vector<Ref<SceneObject>>;
    SceneObject& take(Pool& pool, const ObjectTemplate* from);
    SceneObject& grow(Pool& pool, const ObjectTemplate* from);

    // In the order made; they never shrink.
    Pool Red, Blue, Green, Yellow;
};

} // namespace tapfall

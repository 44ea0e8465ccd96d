#pragma once
// Brings its object back to where it started when it has fallen off the world: once it is
// more than `fallDistance` below its starting height, it is put back at its starting place
// (a character walked off the edge of its platform).

#include "engine/math.h"
#include "engine/registry.h"

namespace tapfall {

class ReturnWhenFallen : public Script {
public:
    float fallDistance = 4;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ReturnWhenFallen>& c);

private:
    Vec3 start_;
};

} // namespace tapfall

#pragma once
// A place for an in-app purchase service in the arcade scene; the game sells nothing, so it does
// nothing.

#include "engine/registry.h"

namespace tapfall {

class Purchaser : public Script {
public:
    static void describe(ClassBuilder<Purchaser>&) {}
};

} // namespace tapfall

#pragma once
// A place for an advert service in the arcade scene; the game calls none, so it does nothing.

#include "engine/registry.h"

namespace tapfall {

class AdsManager : public Script {
public:
    static void describe(ClassBuilder<AdsManager>&) {}
};

} // namespace tapfall

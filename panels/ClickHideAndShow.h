#pragma once
// A placeholder that scenes carry: no fields, and nothing happens at its start or on any
// frame.

#include "engine/registry.h"

namespace tapfall {

class ClickHideAndShow : public Script {
public:
    static void describe(ClassBuilder<ClickHideAndShow>& c);
};

} // namespace tapfall

#pragma once
// Writes the device's network reachability to the log when its scene starts.

#include "engine/registry.h"

namespace tapfall {

class NetworkChecker : public Script {
public:
    void onStart() override;
    void CheckNetworkConnection();
    static void describe(ClassBuilder<NetworkChecker>& c);
};

} // namespace tapfall

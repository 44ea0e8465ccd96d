/*
 * Turns the device's reachability value into one log line, at the start and whenever the
 * registered operation runs. The value is read once per call, so a later change is not logged by
 * itself.
 */
#include "movers/NetworkChecker.h"

#include "engine/device.h"
#include "engine/log.h"

namespace tapfall {

void NetworkChecker::describe(ClassBuilder<NetworkChecker>& c) {
    c.op("CheckNetworkConnection", &NetworkChecker::CheckNetworkConnection);
}
TAPFALL_REGISTER(NetworkChecker)

void NetworkChecker::onStart() {
    CheckNetworkConnection();
}

// Reports only the kind of link the device states; no connection is tried here.
void NetworkChecker::CheckNetworkConnection() {
    // A value outside the three logs nothing.
    switch (device().reachability) {
    case Reachability::NotReachable:
        log().info("No internet connection");
        break;
    case Reachability::ViaCarrierDataNetwork:
        log().info("Connected via mobile data");
        break;
    case Reachability::ViaLocalAreaNetwork:
        log().info("Connected via Wi-Fi");
        break;
    }
}

} // namespace tapfall

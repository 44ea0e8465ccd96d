#pragma once
// The machine's network reachability on Linux, as the device reports it to scripts: read from
// /sys/class/net and the interfaces' addresses, with no network manager needed.

#include "engine/device.h"

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tapfall {

// What the machine tells of one network interface.
struct NetworkInterface {
    std::string name;
    int linkType = 0;        // the kernel's ARPHRD_ number: 1 Ethernet, 772 loopback, 512 PPP, ...
    std::string devType;     // DEVTYPE in its uevent ("wlan", "wwan", "bridge", ...), or empty
    bool wireless = false;   // it has a "wireless" or "phy80211" entry
    bool up = false;         // operstate "up", or carrier 1
    bool hasAddress = false; // an IPv4 address, or an IPv6 one that is not link-local
    friend bool operator==(const NetworkInterface&, const NetworkInterface&) = default;
};

// A local network when an interface that is up and has an address is wired or wireless; else a
// mobile data link when such an interface is a cellular one; else not reachable. Loopback and
// tunnels count for nothing.
Reachability reachabilityOf(std::span<const NetworkInterface> interfaces);

// The interfaces under `sysClassNet` (the layout of /sys/class/net); those named in
// `addressed` have an address. Files that cannot be read leave their fields unset.
std::vector<NetworkInterface> readNetworkInterfaces(const std::filesystem::path& sysClassNet,
                                                    const std::set<std::string>& addressed);

// The machine's state now: /sys/class/net and getifaddrs.
Reachability readReachability();

} // namespace tapfall

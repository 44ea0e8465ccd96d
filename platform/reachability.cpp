/*
 * Works out the machine's reachability in two stages. The interfaces are read from a directory
 * into plain records, joined by name with the set of addresses that getifaddrs reports, and a
 * function that touches no system state then picks the best kind of link. A failed read gives
 * empty or partial data instead of an error, so a machine that tells nothing counts as not
 * reachable.
 */
#include "platform/reachability.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <string_view>
#include <sys/socket.h>

namespace tapfall {
namespace {

constexpr int kEthernet = 1, kPpp = 512, kRawIp = 519, kLoopback = 772;

bool isMobile(const NetworkInterface& i) {
    if (i.devType == "wwan" || i.linkType == kPpp || i.linkType == kRawIp) return true;
    // Modem drivers that do not say DEVTYPE=wwan are known by their names.
    constexpr std::array<std::string_view, 4> kModemNames = {"wwan", "rmnet", "ppp", "ccmni"};
    return std::any_of(kModemNames.begin(), kModemNames.end(),
                       [&](std::string_view prefix) { return i.name.starts_with(prefix); });
}

bool isLocal(const NetworkInterface& i) {
    return i.wireless || i.devType == "wlan" || i.linkType == kEthernet;
}

// The file's first line; empty when it cannot be read (a down link refuses "carrier").
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The prefix is 8 characters long, so "DEVTYPE=wlan" gives "wlan".
std::string devTypeIn(const std::filesystem::path& uevent) {
    std::ifstream in(uevent);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("DEVTYPE=")) return line.substr(8);
    return {};
}

std::set<std::string> interfacesWithAddresses() {
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    // With no list, no interface has an address, and the answer becomes not reachable.
    if (getifaddrs(&list) != 0) return names;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs also lists interfaces that carry no address, with a null pointer here.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            // An interface gives itself a link-local address without any network answering, so it
            // proves nothing.
            if (IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr)) continue;
        }
        // An interface has one entry per address; the set merges them and other families, such as
        // packet sockets, are passed over.
        if (family == AF_INET || family == AF_INET6) names.insert(a->ifa_name);
    }
    freeifaddrs(list);
    return names;
}

} // namespace

Reachability reachabilityOf(std::span<const NetworkInterface> interfaces) {
    bool mobile = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || !i.hasAddress || i.linkType == kLoopback || i.name == "lo") continue;
        // The mobile test comes first because a modem can present itself as Ethernet: "wwan0" with
        // link type 1 would pass isLocal too. A mobile link is only remembered, since a local one
        // later in the list still wins.
        if (isMobile(i))
            mobile = true;
        else if (isLocal(i))
            return Reachability::ViaLocalAreaNetwork;
    }
    return mobile ? Reachability::ViaCarrierDataNetwork : Reachability::NotReachable;
}

std::vector<NetworkInterface> readNetworkInterfaces(const std::filesystem::path& sysClassNet,
                                                    const std::set<std::string>& addressed) {
    std::vector<NetworkInterface> out;
    std::error_code ec;
    // The error_code forms do not throw; an error ends the loop and keeps the interfaces read so
    // far.
    for (std::filesystem::directory_iterator it(sysClassNet, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& dir = it->path();
        NetworkInterface i;
        i.name = dir.filename().string();
        const std::string type = firstLine(dir / "type");
        // An empty or non-numeric line leaves linkType at 0.
        std::from_chars(type.data(), type.data() + type.size(), i.linkType);
        i.devType = devTypeIn(dir / "uevent");
        i.wireless = std::filesystem::exists(dir / "wireless", ec) ||
                     std::filesystem::exists(dir / "phy80211", ec);
        // Some drivers leave operstate at "unknown" while the link works, so the carrier is asked
        // as well.
        i.up = firstLine(dir / "operstate") == "up" || firstLine(dir / "carrier") == "1";
        i.hasAddress = addressed.contains(i.name);
        out.push_back(std::move(i));
    }
    // Directory order is unspecified; sorting by name makes the result repeatable.
    std::sort(out.begin(), out.end(),
              [](const NetworkInterface& a, const NetworkInterface& b) { return a.name < b.name; });
    return out;
}

Reachability readReachability() {
    return reachabilityOf(readNetworkInterfaces("/sys/class/net", interfacesWithAddresses()));
}

} // namespace tapfall

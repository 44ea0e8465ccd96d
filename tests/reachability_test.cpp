// Network reachability: the decision over the machine's interfaces, and reading them from a
// tree laid out as /sys/class/net.

#include "platform/reachability.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tapfall::testing {
namespace {

using R = Reachability;

// Checks how a list of network interfaces is reduced to one verdict, and how such a list is read
// from a directory tree. link() builds an interface that is up and has an address, so a table row
// goes wrong only through the field it is about. The second test lays out a temporary tree with
// one directory per interface and compares the whole list, order included.
NetworkInterface link(std::string name, int linkType, std::string devType = {},
                      bool wireless = false) {
    return {std::move(name), linkType, std::move(devType), wireless, true, true};
}

TEST(Reachability, FollowsTheInterfacesThatAreUpWithAnAddress) {
    // usb0 has the link type of enp3s0, 1, yet counts as carrier: the device type "wwan" sets it
    // apart. ppp0 (512) and rmnet_data0 (519) have no device type and count as carrier too.
    const NetworkInterface lo = link("lo", 772), eth = link("enp3s0", 1),
                           wifi = link("wlp2s0", 1, "wlan", true), wwan = link("wwan0", 1, "wwan"),
                           tether = link("usb0", 1, "wwan"), ppp = link("ppp0", 512),
                           rmnet = link("rmnet_data0", 519), vpn = link("tun0", 65534);
    // Each copy differs from its original in one flag, so a NotReachable row can come from that
    // flag alone.
    NetworkInterface ethDown = eth, wifiNoAddress = wifi;
    ethDown.up = false;
    wifiNoAddress.hasAddress = false;
    const struct {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        R expected;
    } cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {lo}, R::NotReachable},
        {"a tunnel only", {lo, vpn}, R::NotReachable},
        {"wired", {lo, eth}, R::ViaLocalAreaNetwork},
        {"wireless", {wifi}, R::ViaLocalAreaNetwork},
        {"a wired link that is down", {ethDown}, R::NotReachable},
        {"wireless without an address", {wifiNoAddress}, R::NotReachable},
        {"a modem", {lo, wwan}, R::ViaCarrierDataNetwork},
        {"a USB modem", {tether}, R::ViaCarrierDataNetwork},
        {"a PPP dial-up", {ppp}, R::ViaCarrierDataNetwork},
        {"a raw-IP modem", {rmnet}, R::ViaCarrierDataNetwork},
        {"a modem and wireless: the local network wins", {wwan, wifi}, R::ViaLocalAreaNetwork},
        {"a modem and a dead wired link", {ethDown, wwan}, R::ViaCarrierDataNetwork},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reachabilityOf(c.interfaces), c.expected) << c.what;
}

TEST(Reachability, ReadsTheInterfacesFromTheKernelsTree) {
    TempDir sys("net");
    // A key ending in "/" makes a directory and its text is ignored; any other key makes a file.
    const auto lay = [&](const std::string& name, const std::map<std::string, std::string>& files) {
        std::filesystem::create_directories(sys.path() / name);
        for (const auto& [file, text] : files)
            if (file.ends_with("/"))
                std::filesystem::create_directories(sys.path() / name / file);
            else
                writeFile(sys.path() / name / file, text);
    };
    lay("eth0", {{"type", "1\n"},
                 {"operstate", "up\n"},
                 {"carrier", "1\n"},
                 {"uevent", "INTERFACE=eth0\nIFINDEX=2\n"}});
    // Up by its carrier alone; wireless by its phy80211 entry.
    lay("wlan0", {{"type", "1\n"},
                  {"operstate", "unknown\n"},
                  {"carrier", "1\n"},
                  {"uevent", "DEVTYPE=wlan\nINTERFACE=wlan0\n"},
                  {"phy80211/", ""}});
    // Down: no carrier file to read; nor any type.
    lay("wwan0", {{"operstate", "down\n"}, {"uevent", "INTERFACE=wwan0\nDEVTYPE=wwan\n"}});
    lay("wlan1", {{"type", "1\n"}, {"operstate", "dormant\n"}, {"wireless/", ""}});

    // Ordered by name, not as laid out: wlan1 comes before wwan0. A missing type reads as 0.
    const std::vector<NetworkInterface> expected{
        {"eth0", 1, "", false, true, true},
        {"wlan0", 1, "wlan", true, true, false},
        {"wlan1", 1, "", true, false, false},
        {"wwan0", 0, "wwan", false, false, true},
    };
    // The second argument names the interfaces that have an address, so wwan0 has one while down
    // and wlan0 has none while up.
    EXPECT_EQ(readNetworkInterfaces(sys.path(), {"eth0", "wwan0"}), expected);
    EXPECT_TRUE(readNetworkInterfaces(sys.path() / "missing", {}).empty());
}

} // namespace
} // namespace tapfall::testing

/*
 * Decides whether the machine has a way out to the network by looking for a default route in the
 * kernel's routing tables, without sending anything. network_reachable_now reads both tables
 * afresh at each call and hands their text to has_default_route, which works on text alone. One
 * matching line in either table is enough, and a table that cannot be opened counts as empty.
 */
#include <fstream>
#include <sstream>

#include "platform/device.h"

namespace nl {

namespace {

constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

std::string read_file(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool usable(const std::string& iface, const std::string& flags_hex) {
    // Loopback does not lead off the machine, so its routes do not count.
    if (iface.empty() || iface == "lo") return false;
    unsigned long flags = 0;
    try {
        flags = std::stoul(flags_hex, nullptr, 16);
    } catch (...) {
        return false;
    }
    // Flags 0003 pass; 0201 is up but rejects its traffic, so it fails.
    return (flags & kRouteUp) && !(flags & kRouteReject);
}

}  // namespace

bool has_default_route(std::string_view ipv4_routes, std::string_view ipv6_routes) {
    // "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", a heading line first.
    std::istringstream v4{std::string(ipv4_routes)};
    std::string line;
    std::getline(v4, line);
    while (std::getline(v4, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        // A zero destination is not enough: with a nonzero mask the route covers only part of the
        // addresses.
        if (dest == "00000000" && mask == "00000000" && usable(iface, flags)) return true;
    }
    // "dest prefix src prefix next-hop metric refcnt use flags iface", no heading.
    std::istringstream v6{std::string(ipv6_routes)};
    while (std::getline(v6, line)) {
        std::istringstream f(line);
        std::string dest, prefix, src, src_prefix, hop, metric, refcnt, use, flags, iface;
        if (!(f >> dest >> prefix >> src >> src_prefix >> hop >> metric >> refcnt >> use >> flags >>
              iface))
            continue;
        if (dest == std::string(32, '0') && prefix == "00" && usable(iface, flags)) return true;
    }
    return false;
}

bool network_reachable_now() {
    return has_default_route(read_file("/proc/net/route"), read_file("/proc/net/ipv6_route"));
}

}  // namespace nl

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
    // One address of a network interface as the kernel reports it.
    struct interface_address
    {
        std::string name;   // kernel interface name ("eth0")
        uint32_t index = 0; // kernel interface index
        bool up = false;    // administratively up and running
        bool loopback = false;
        bool wireless = false;      // /sys/class/net/<name>/wireless or phy80211 exists
        uint32_t hardware_type = 0; // /sys/class/net/<name>/type (1 = Ethernet), 0 when unknown
        uint8_t address_length = 0; // 4 or 16
        uint8_t address[16] = {};
        int32_t prefix_length = 0;
        uint32_t ipv6_flags = 0; // IFA_F_* of an IPv6 address (/proc/net/if_inet6), 0 for IPv4
    };

    // The IFA_F_* flags of every IPv6 address from /proc/net/if_inet6 text, keyed by interface and address.
    void apply_ipv6_flags(const std::string& _if_inet6, std::vector<interface_address>& _addresses);

    // Every IPv4 and IPv6 address of every interface (getifaddrs). False when the list cannot be read.
    bool list_interface_addresses(std::vector<interface_address>& _out);

    // True for an address that reaches beyond the link: not loopback, not link-local, not unspecified.
    bool is_global_address(const interface_address& _address);

    // True when a buffer read from a route netlink socket holds a link or address change.
    bool contains_route_change(const void* _data, size_t _size);

    // Source of "links or addresses changed" events. The callback runs on the source's own thread.
    class route_event_source
    {
    public:
        virtual ~route_event_source() = default;
        // False when watching could not start.
        virtual bool start(std::function<void()> _on_change) = 0;
        // Returns once the callback is no longer running and will not run again.
        virtual void stop() = 0;
    };

    // A route netlink socket subscribed to link and address groups, read on a thread of its own.
    std::unique_ptr<route_event_source> make_netlink_route_source();
} // namespace platform

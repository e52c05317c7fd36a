#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
    struct interface_address;
}

namespace core
{
    // An IPv4 (4 bytes) or IPv6 (16 bytes) address; length 0 when none.
    struct ip_address
    {
        uint8_t bytes[16] = {};
        uint8_t length = 0;

        static ip_address from_bytes(const uint8_t* _bytes, uint8_t _length);
    };

    struct network_interface
    {
        std::string adapter_name;
        std::string friendly_name;
        uint32_t interface_index = 0;
        int32_t connection_type = 0; // network_change_notifier::connection_type
        ip_address address;
        int32_t prefix_length = 0;
        int32_t address_flags = 0;
    };

    // Bit 0 of get_network_interfaces' flag: leave out host-side adapters of virtual machines.
    constexpr int32_t skip_host_virtual_interfaces = 1;

    // Appends one record per address of an interface that is up and not loopback; false when the list
    // cannot be read.
    bool get_network_interfaces(std::vector<network_interface>& _list, int32_t _skip_host_virtual);

    // The same from an already read kernel list (tests hand in their own).
    void network_interfaces_from_addresses(const std::vector<platform::interface_address>& _addresses, int32_t _skip_host_virtual,
                                           std::vector<network_interface>& _list);

    // One type for the whole list: 3 when nothing is left after the virtual and tunnel adapters, 0 when the
    // rest disagree.
    int32_t connection_type_from_interfaces(const std::vector<network_interface>& _list);

    // The current list without host-side virtual adapters, reduced to one type; 0 when it cannot be read.
    int32_t get_current_connection_type_from_interfaces();

    // The machine's connection type: 3 (none) unless a non-loopback interface is up with a global address.
    int32_t compute_connection_type();
    int32_t compute_connection_type(const std::vector<platform::interface_address>& _addresses);
} // namespace core

#include "network_interface.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "network_change_notifier.h"
#include "platform/network_interfaces.h"

namespace core
{
    ip_address ip_address::from_bytes(const uint8_t* _bytes, uint8_t _length)
    {
        ip_address result;
        if (_length != 4 && _length != 16)
            return result;
        std::memcpy(result.bytes, _bytes, _length);
        result.length = _length;
        return result;
    }

    namespace
    {
        constexpr uint32_t arphrd_ether = 1;
        // IFA_F_* of <linux/if_addr.h>
        constexpr uint32_t ifa_f_temporary = 0x01;
        constexpr uint32_t ifa_f_dadfailed = 0x08;
        constexpr uint32_t ifa_f_deprecated = 0x20;
        constexpr uint32_t ifa_f_tentative = 0x40;

        int32_t type_of(const platform::interface_address& _address)
        {
            if (_address.wireless)
                return network_change_notifier::CONNECTION_WIFI;
            if (_address.hardware_type == arphrd_ether)
                return network_change_notifier::CONNECTION_ETHERNET;
            return network_change_notifier::CONNECTION_UNKNOWN;
        }

        bool usable(const platform::interface_address& _address, int32_t _skip_host_virtual)
        {
            if (!_address.up || _address.loopback)
                return false;
            if ((_skip_host_virtual & skip_host_virtual_interfaces) && _address.name.find("VMnet") != std::string::npos)
                return false;
            if (_address.address_length == 4)
                return true;
            // Only addresses that passed duplicate-address detection.
            return _address.address_length == 16 && !(_address.ipv6_flags & (ifa_f_tentative | ifa_f_dadfailed));
        }

        int32_t address_flags(const platform::interface_address& _address)
        {
            int32_t flags = 0;
            if (_address.ipv6_flags & ifa_f_temporary)
                flags |= 1;
            if (_address.ipv6_flags & ifa_f_deprecated)
                flags |= 2;
            return flags;
        }

        std::string lower_ascii(std::string _text)
        {
            std::transform(_text.begin(), _text.end(), _text.begin(), [](unsigned char _c) { return char(std::tolower(_c)); });
            return _text;
        }
    } // namespace

    void network_interfaces_from_addresses(const std::vector<platform::interface_address>& _addresses, int32_t _skip_host_virtual,
                                           std::vector<network_interface>& _list)
    {
        for (const auto& address : _addresses)
        {
            if (!usable(address, _skip_host_virtual))
                continue;
            network_interface record;
            record.adapter_name = address.name;
            record.friendly_name = address.name;
            record.interface_index = address.index;
            record.connection_type = type_of(address);
            record.address = ip_address::from_bytes(address.address, address.address_length);
            record.prefix_length = address.prefix_length;
            record.address_flags = address_flags(address);
            _list.push_back(std::move(record));
        }
    }

    bool get_network_interfaces(std::vector<network_interface>& _list, int32_t _skip_host_virtual)
    {
        std::vector<platform::interface_address> addresses;
        if (!platform::list_interface_addresses(addresses))
        {
            network_change_notifier::log_text("getifaddrs failed: " + std::string(std::strerror(errno)));
            return false;
        }
        network_interfaces_from_addresses(addresses, _skip_host_virtual, _list);
        return true;
    }

    int32_t connection_type_from_interfaces(const std::vector<network_interface>& _list)
    {
        int32_t result = network_change_notifier::CONNECTION_NONE;
        bool seen = false;
        for (const auto& record : _list)
        {
            if (record.friendly_name == "Teredo Tunneling Pseudo-Interface")
                continue;
            const auto lower = lower_ascii(record.friendly_name);
            if (lower.find("vmnet") != std::string::npos || lower.find("virtualbox host") != std::string::npos)
                continue;
            if (!seen)
            {
                result = record.connection_type;
                seen = true;
            }
            else if (record.connection_type != result)
            {
                return network_change_notifier::CONNECTION_UNKNOWN;
            }
        }
        return result;
    }

    int32_t get_current_connection_type_from_interfaces()
    {
        std::vector<network_interface> list;
        if (!get_network_interfaces(list, skip_host_virtual_interfaces))
            return network_change_notifier::CONNECTION_UNKNOWN;
        return connection_type_from_interfaces(list);
    }

    int32_t compute_connection_type(const std::vector<platform::interface_address>& _addresses)
    {
        const bool exists =
            std::any_of(_addresses.begin(), _addresses.end(),
                        [](const platform::interface_address& _a) { return _a.up && !_a.loopback && platform::is_global_address(_a); });
        if (!exists)
            return network_change_notifier::CONNECTION_NONE;
        std::vector<network_interface> list;
        network_interfaces_from_addresses(_addresses, skip_host_virtual_interfaces, list);
        return connection_type_from_interfaces(list);
    }

    int32_t compute_connection_type()
    {
        std::vector<platform::interface_address> addresses;
        if (!platform::list_interface_addresses(addresses))
        {
            network_change_notifier::log_text("getifaddrs failed: " + std::string(std::strerror(errno)));
            return network_change_notifier::CONNECTION_UNKNOWN;
        }
        return compute_connection_type(addresses);
    }
} // namespace core

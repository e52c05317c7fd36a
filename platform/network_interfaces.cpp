#include "network_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace platform
{
    namespace
    {
        bool path_exists(const std::string& _path)
        {
            struct stat st;
            return ::stat(_path.c_str(), &st) == 0;
        }

        uint32_t read_hardware_type(const std::string& _name)
        {
            std::ifstream in("/sys/class/net/" + _name + "/type");
            uint32_t type = 0;
            if (!(in >> type))
                return 0;
            return type;
        }

        int32_t prefix_from_mask(const uint8_t* _mask, size_t _length)
        {
            int32_t bits = 0;
            for (size_t i = 0; i < _length; ++i)
            {
                uint8_t byte = _mask[i];
                while (byte & 0x80)
                {
                    ++bits;
                    byte = uint8_t(byte << 1);
                }
                if (_mask[i] != 0xFF)
                    break;
            }
            return bits;
        }
    } // namespace

    bool list_interface_addresses(std::vector<interface_address>& _out)
    {
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) != 0)
            return false;

        for (auto it = list; it; it = it->ifa_next)
        {
            if (!it->ifa_addr || !it->ifa_name)
                continue;
            interface_address record;
            const auto family = it->ifa_addr->sa_family;
            if (family == AF_INET)
            {
                const auto* in4 = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
                record.address_length = 4;
                std::memcpy(record.address, &in4->sin_addr, 4);
                if (it->ifa_netmask)
                    record.prefix_length = prefix_from_mask(
                        reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr), 4);
            }
            else if (family == AF_INET6)
            {
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
                record.address_length = 16;
                std::memcpy(record.address, &in6->sin6_addr, 16);
                if (it->ifa_netmask)
                    record.prefix_length = prefix_from_mask(
                        reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(it->ifa_netmask)->sin6_addr), 16);
            }
            else
            {
                continue;
            }
            record.name = it->ifa_name;
            record.index = ::if_nametoindex(it->ifa_name);
            record.up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
            record.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
            const std::string sys = "/sys/class/net/" + record.name;
            record.wireless = path_exists(sys + "/wireless") || path_exists(sys + "/phy80211");
            record.hardware_type = read_hardware_type(record.name);
            _out.push_back(std::move(record));
        }
        ::freeifaddrs(list);

        std::ifstream in("/proc/net/if_inet6");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        apply_ipv6_flags(text, _out);
        return true;
    }

    void apply_ipv6_flags(const std::string& _if_inet6, std::vector<interface_address>& _addresses)
    {
        // Lines: address (32 hex digits), index, prefix length, scope, flags (hex), name.
        std::istringstream lines(_if_inet6);
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            std::string hex, index, prefix, scope, flags, name;
            if (!(fields >> hex >> index >> prefix >> scope >> flags >> name) || hex.size() != 32)
                continue;
            uint8_t address[16];
            bool ok = true;
            for (size_t i = 0; i < 16 && ok; ++i)
            {
                char* end = nullptr;
                const std::string pair = hex.substr(i * 2, 2);
                address[i] = uint8_t(std::strtoul(pair.c_str(), &end, 16));
                ok = end && *end == '\0';
            }
            char* end = nullptr;
            const auto value = uint32_t(std::strtoul(flags.c_str(), &end, 16));
            if (!ok || !end || *end != '\0')
                continue;
            for (auto& record : _addresses)
                if (record.address_length == 16 && record.name == name && std::memcmp(record.address, address, 16) == 0)
                    record.ipv6_flags = value;
        }
    }

    bool is_global_address(const interface_address& _address)
    {
        const uint8_t* a = _address.address;
        if (_address.address_length == 4)
        {
            if (a[0] == 127 || a[0] == 0)
                return false;
            if (a[0] == 169 && a[1] == 254)
                return false;
            return true;
        }
        if (_address.address_length == 16)
        {
            static const uint8_t zero[16] = {};
            uint8_t loop[16] = {};
            loop[15] = 1;
            if (std::memcmp(a, zero, 16) == 0 || std::memcmp(a, loop, 16) == 0)
                return false;
            if (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) // fe80::/10 link-local
                return false;
            if (a[0] == 0xff) // multicast
                return false;
            return true;
        }
        return false;
    }

    bool contains_route_change(const void* _data, size_t _size)
    {
        // Walk the messages by hand: the NLMSG_* macros take a signed length.
        const auto* bytes = static_cast<const uint8_t*>(_data);
        size_t offset = 0;
        while (_size - offset >= sizeof(nlmsghdr))
        {
            nlmsghdr header;
            std::memcpy(&header, bytes + offset, sizeof(header));
            if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > _size - offset)
                return false;
            switch (header.nlmsg_type)
            {
            case RTM_NEWLINK:
            case RTM_DELLINK:
            case RTM_NEWADDR:
            case RTM_DELADDR:
                return true;
            case NLMSG_DONE:
            case NLMSG_ERROR:
                return false;
            default:
                break;
            }
            offset += NLMSG_ALIGN(header.nlmsg_len);
            if (offset > _size)
                break;
        }
        return false;
    }

    namespace
    {
        class netlink_route_source : public route_event_source
        {
        public:
            ~netlink_route_source() override { stop(); }

            bool start(std::function<void()> _on_change) override
            {
                if (socket_ >= 0)
                    return false;
                socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
                if (socket_ < 0)
                    return false;
                sockaddr_nl local{};
                local.nl_family = AF_NETLINK;
                local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
                if (::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
                {
                    close_all();
                    return false;
                }
                thread_ = std::thread([this, callback = std::move(_on_change)] { run(callback); });
                return true;
            }

            void stop() override
            {
                if (thread_.joinable())
                {
                    const char byte = 0;
                    [[maybe_unused]] auto written = ::write(wake_[1], &byte, 1);
                    thread_.join();
                }
                close_all();
            }

        private:
            void run(const std::function<void()>& _callback)
            {
                alignas(nlmsghdr) char buffer[16384];
                for (;;)
                {
                    pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
                    if (::poll(fds, 2, -1) < 0)
                    {
                        if (errno == EINTR)
                            continue;
                        return;
                    }
                    if (fds[1].revents)
                        return;
                    bool changed = false;
                    for (;;)
                    {
                        const auto got = ::recv(socket_, buffer, sizeof(buffer), 0);
                        if (got < 0)
                        {
                            // ENOBUFS: the kernel dropped events; something changed for sure.
                            if (errno == ENOBUFS)
                                changed = true;
                            if (errno == EINTR || errno == ENOBUFS)
                                continue;
                            break;
                        }
                        if (got == 0)
                            break;
                        changed = changed || contains_route_change(buffer, size_t(got));
                    }
                    if (changed && _callback)
                        _callback();
                }
            }

            void close_all()
            {
                if (socket_ >= 0)
                    ::close(socket_);
                socket_ = -1;
                for (auto& fd : wake_)
                {
                    if (fd >= 0)
                        ::close(fd);
                    fd = -1;
                }
            }

            int socket_ = -1;
            int wake_[2] = {-1, -1};
            std::thread thread_;
        };
    } // namespace

    std::unique_ptr<route_event_source> make_netlink_route_source()
    {
        return std::make_unique<netlink_route_source>();
    }
} // namespace platform

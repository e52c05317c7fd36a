#include <gtest/gtest.h>

#include <cstring>

#include "core/network/network_change_notifier.h"
#include "core/network/network_interface.h"
#include "platform/network_interfaces.h"

namespace
{
    using core::network_change_notifier;

    platform::interface_address v4(std::string _name, std::initializer_list<uint8_t> _bytes, uint32_t _hw = 1, bool _wireless = false)
    {
        platform::interface_address a;
        a.name = std::move(_name);
        a.up = true;
        a.hardware_type = _hw;
        a.wireless = _wireless;
        a.address_length = 4;
        std::copy(_bytes.begin(), _bytes.end(), a.address);
        a.prefix_length = 24;
        return a;
    }

    platform::interface_address v6(std::string _name, std::initializer_list<uint8_t> _head)
    {
        platform::interface_address a = v4(std::move(_name), {});
        a.address_length = 16;
        std::memset(a.address, 0, 16);
        std::copy(_head.begin(), _head.end(), a.address);
        a.address[15] = 1;
        return a;
    }

    platform::interface_address loopback()
    {
        auto a = v4("lo", {127, 0, 0, 1}, 772);
        a.loopback = true;
        return a;
    }

    core::network_interface record(std::string _friendly, int32_t _type)
    {
        core::network_interface r;
        r.friendly_name = std::move(_friendly);
        r.connection_type = _type;
        return r;
    }

    TEST(network_interface_test, ConnectionTypeOfAList)
    {
        struct case_t
        {
            const char* what;
            std::vector<core::network_interface> list;
            int32_t expected;
        };
        const std::vector<case_t> cases = {
            {"empty", {}, network_change_notifier::CONNECTION_NONE},
            {"one wired", {record("eth0", 1), record("eth0", 1)}, 1},
            {"wired and wireless", {record("eth0", 1), record("wlan0", 2)}, 0},
            {"host virtual, any case", {record("eth0", 1), record("VMNet8", 0), record("VirtualBox Host-Only", 0)}, 1},
            {"teredo", {record("Teredo Tunneling Pseudo-Interface", 0), record("wlan0", 2)}, 2},
            {"only virtual", {record("vmnet1", 0)}, 3},
            {"empty name still counts", {record("", 0), record("eth0", 1)}, 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(core::connection_type_from_interfaces(c.list), c.expected) << c.what;
    }

    TEST(network_interface_test, RecordsFromTheKernelList)
    {
        auto down = v4("eth1", {10, 0, 0, 2});
        down.up = false;
        const std::vector<platform::interface_address> kernel = {loopback(),
                                                                 v4("eth0", {192, 168, 1, 5}),
                                                                 down,
                                                                 v4("wlan0", {10, 1, 1, 1}, 1, true),
                                                                 v4("VMnet8", {172, 16, 0, 1}),
                                                                 v4("tun0", {10, 8, 0, 2}, 65534)};

        std::vector<core::network_interface> all;
        core::network_interfaces_from_addresses(kernel, 0, all);
        ASSERT_EQ(all.size(), 4u);
        EXPECT_EQ(all[0].adapter_name, "eth0");
        EXPECT_EQ(all[0].connection_type, 1);
        EXPECT_EQ(all[0].address.length, 4);
        EXPECT_EQ(all[0].address.bytes[0], 192);
        EXPECT_EQ(all[0].prefix_length, 24);
        EXPECT_EQ(all[1].connection_type, 2);
        EXPECT_EQ(all[3].connection_type, 0) << "a tunnel is neither wired nor wireless";

        std::vector<core::network_interface> without_virtual;
        core::network_interfaces_from_addresses(kernel, core::skip_host_virtual_interfaces, without_virtual);
        EXPECT_EQ(without_virtual.size(), 3u);
    }

    TEST(network_interface_test, Ipv6AddressFlags)
    {
        auto temporary = v6("eth0", {0x20, 0x01});
        auto deprecated = v6("eth0", {0x20, 0x02});
        auto tentative = v6("eth0", {0x20, 0x03});
        auto other = v6("eth1", {0x20, 0x01});
        std::vector<platform::interface_address> kernel = {temporary, deprecated, tentative, other};
        platform::apply_ipv6_flags("20010000000000000000000000000001 02 40 00 01     eth0\n"
                                   "20020000000000000000000000000001 02 40 00 a0     eth0\n"
                                   "20030000000000000000000000000001 02 40 00 c0     eth0\n"
                                   "garbage line\n",
                                   kernel);
        EXPECT_EQ(kernel[3].ipv6_flags, 0u) << "same address on another interface";

        std::vector<core::network_interface> list;
        core::network_interfaces_from_addresses(kernel, 0, list);
        ASSERT_EQ(list.size(), 3u) << "the tentative address is left out";
        EXPECT_EQ(list[0].address_flags, 1);
        EXPECT_EQ(list[1].address_flags, 2);
        EXPECT_EQ(list[2].address_flags, 0);
    }

    TEST(network_interface_test, NetworkExistsOnlyWithAGlobalAddressOnAnUpInterface)
    {
        auto down = v4("eth0", {192, 168, 1, 5});
        down.up = false;
        struct case_t
        {
            const char* what;
            std::vector<platform::interface_address> kernel;
            int32_t expected;
        };
        const std::vector<case_t> cases = {
            {"nothing", {}, 3},
            {"loopback only", {loopback()}, 3},
            {"link-local only", {loopback(), v4("eth0", {169, 254, 3, 4}), v6("eth0", {0xfe, 0x80})}, 3},
            {"interface down", {down}, 3},
            {"wired, global v4", {loopback(), v4("eth0", {192, 168, 1, 5}), v6("eth0", {0xfe, 0x80})}, 1},
            {"wired, global v6 only", {v6("eth0", {0x20, 0x01})}, 1},
            {"wired and wireless", {v4("eth0", {192, 168, 1, 5}), v4("wlan0", {10, 1, 1, 1}, 1, true)}, 0},
        };
        auto wifi_v6 = v6("wlan0", {0x20, 0x01});
        wifi_v6.wireless = true;
        EXPECT_EQ(core::compute_connection_type({wifi_v6}), 2);
        for (const auto& c : cases)
            EXPECT_EQ(core::compute_connection_type(c.kernel), c.expected) << c.what;
    }

    TEST(network_interface_test, ThisMachinesListReads)
    {
        std::vector<core::network_interface> list;
        EXPECT_TRUE(core::get_network_interfaces(list, core::skip_host_virtual_interfaces));
        const int32_t type = core::compute_connection_type();
        EXPECT_GE(type, 0);
        EXPECT_LE(type, 3);
    }
} // namespace

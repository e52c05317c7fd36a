#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QString>

namespace common::utils
{
    // A new GUID as 8-4-4-4-12 upper-case hex digits without braces; empty when none could be made.
    QString new_guid_text();

    // A text identifying this machine: the root volume's id folded to 16 bits, the CPU identification folded
    // to 16 bits (both in decimal), then the host name. The core hashes it into the device hash.
    std::string get_machine_fingerprint();

    // The operating system's product name, e.g. "Debian GNU/Linux 12 (bookworm)".
    QString get_os_product_name();
    inline QString get_os_version()
    {
        return get_os_product_name();
    }

    // The operating-system version text the GUI learns from the core's "gui_settings";
    // "Windows" until then.
    void setOsVersion(const std::string& _version);
    const std::string& getOsVersion();

    namespace detail
    {
        uint16_t fold_volume_serial(uint32_t _serial) noexcept;
        uint16_t fold_cpu_id(const std::array<uint32_t, 4>& _registers) noexcept;
        QString os_product_name(const QString& _pretty_name, const QString& _type, const QString& _version);
    } // namespace detail
} // namespace common::utils

namespace common
{
    // The most results a search asks for.
    constexpr uint32_t search_results_limit() noexcept
    {
        return 100;
    }
} // namespace common

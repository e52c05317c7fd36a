#include "system_utils.h"

#include <QSysInfo>
#include <QUuid>

#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace common::utils
{
    namespace
    {
        std::string& osVersionText()
        {
            static std::string text = "Windows";
            return text;
        }
    } // namespace

    void setOsVersion(const std::string& _version)
    {
        if (&_version != &osVersionText())
            osVersionText() = _version;
    }

    const std::string& getOsVersion()
    {
        return osVersionText();
    }

    namespace
    {
        // Stands in for the system volume's serial number: the root file system's id (0 when unreadable).
        uint32_t root_volume_serial()
        {
            struct statvfs info = {};
            if (statvfs("/", &info) != 0)
                return 0;
            const auto fsid = static_cast<uint64_t>(info.f_fsid);
            return static_cast<uint32_t>(fsid) ^ static_cast<uint32_t>(fsid >> 32);
        }

        std::array<uint32_t, 4> cpu_id_leaf0()
        {
            std::array<uint32_t, 4> registers = {};
#if defined(__x86_64__) || defined(__i386__)
            __cpuid(0, registers[0], registers[1], registers[2], registers[3]);
#endif
            return registers;
        }

        std::string host_name()
        {
            char name[1024] = {};
            if (gethostname(name, sizeof(name) - 1) != 0)
                return {};
            return name;
        }
    } // namespace

    namespace detail
    {
        uint16_t fold_volume_serial(uint32_t _serial) noexcept
        {
            return static_cast<uint16_t>((_serial >> 16) + _serial);
        }

        uint16_t fold_cpu_id(const std::array<uint32_t, 4>& _registers) noexcept
        {
            uint32_t sum = 0;
            for (const auto r : _registers)
                sum += (r >> 16) + r;
            return static_cast<uint16_t>(sum);
        }

        QString os_product_name(const QString& _pretty_name, const QString& _type, const QString& _version)
        {
            if (_pretty_name.isEmpty() || _pretty_name == u"unknown")
                return QStringLiteral("%1 %2").arg(_type, _version);
            return _pretty_name;
        }
    } // namespace detail

    QString new_guid_text()
    {
        const auto uuid = QUuid::createUuid();
        if (uuid.isNull())
            return {};
        return uuid.toString(QUuid::WithoutBraces).toUpper();
    }

    std::string get_machine_fingerprint()
    {
        return std::to_string(detail::fold_volume_serial(root_volume_serial())) + std::to_string(detail::fold_cpu_id(cpu_id_leaf0())) +
               host_name();
    }

    QString get_os_product_name()
    {
        return detail::os_product_name(QSysInfo::prettyProductName(), QSysInfo::productType(), QSysInfo::productVersion());
    }
} // namespace common::utils

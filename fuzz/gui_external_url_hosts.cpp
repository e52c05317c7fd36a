// Arbitrary bytes as the "hosts" text of "external_url_config/hosts": parsing and taking the host
// table must never crash, and a text that does not parse changes nothing.
#include <cstdint>
#include <cstdlib>

#include "gui/url_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto& config = Ui::getUrlConfig();
    config.updateUrls({{QStringLiteral("profile"), QStringLiteral("before")}});
    QString error;
    if (!config.updateFromJson(QByteArray(reinterpret_cast<const char*>(_data), int(_size)), error))
    {
        if (config.getUrlProfile() != QLatin1String("before") || error.isEmpty())
            std::abort();
    }
    (void)config.getProfileDomains();
    return 0;
}

#include "gui/utils/ProxySettings.h"

namespace Utils
{
    QNetworkProxy::ProxyType ProxySettings::toQtProxyType(int _type)
    {
        switch (_type)
        {
        case 0:
            return QNetworkProxy::HttpProxy;
        case 4:
        case 5:
            return QNetworkProxy::Socks5Proxy;
        default:
            return QNetworkProxy::NoProxy;
        }
    }

    ProxySettings* getProxySettings()
    {
        static ProxySettings settings;
        return &settings;
    }
} // namespace Utils

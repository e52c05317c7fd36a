#pragma once

#include <QNetworkProxy>
#include <QString>

namespace Utils
{
    // The user's proxy settings as the core keeps them.
    struct ProxySettings
    {
        int type = -1;
        int authType = 0;
        QString username;
        bool needAuth = false;
        QString password;
        QString proxyServer;
        int port = -1;
        bool useSystemProxy = true;

        // 0 is an HTTP proxy, 4 and 5 SOCKS5, anything else none.
        static QNetworkProxy::ProxyType toQtProxyType(int _type);
    };

    ProxySettings* getProxySettings();
} // namespace Utils

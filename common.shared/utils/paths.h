#pragma once

#include <QString>

namespace common::utils
{
    // The product's per-user data folder: the application-data root and the product folder name,
    // no trailing separator.
    QString getProductDataPath();

    // The cached external configuration: "brixel-config.json" in the product data folder.
    QString getExternalConfigFileName();
    QString getExternalConfigFilePath();

    // The crash reports folder inside the product data folder, and the folder of those sent.
    QString getReportsPath();
    QString getSendedReportsPath();

    // The proxy file the core imports: "proxy.ini" in the product folder of the user's own
    // configuration location, whatever _public says (a folder every user can write would let one
    // user set another's proxy); empty when there is no such location.
    QString getProxySettingsPath(bool _public);

    QString getProductNameShort();
    // The short name followed by ".desktop": the name of the product's settings key.
    QString getDesktopAppName();
    // "palvex"; the sibling products' keys never match in this build.
    QString getProductKey();
    bool isSiblingProductBuild();

    // The id under which the avatar cache keeps the default avatar of calls.
    QString getDefaultCallAvatarId();

    // True when the process runs with the effective user id 0.
    bool isUserAdmin();
} // namespace common::utils

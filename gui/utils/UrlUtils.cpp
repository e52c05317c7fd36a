#include "gui/utils/UrlUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "gui/url_commands/UrlCommand.h"
#include "gui/utils/WebUtils.h"
#include "gui/utils/utils.h"

namespace Utils
{
    void openUrl(const QString& _url, OpenUrlConfirm)
    {
        // the sign-in pages carry the device id and the sign-in state in their query
        WebUtils::writeLog(maskAuthItemsForLog(QUrl(_url, QUrl::TolerantMode)), QStringLiteral("Request to open url"));

        if (auto command = parseUrlCommand(_url, UrlCommandSource::InApp); command->isValid())
        {
            command->execute();
            return;
        }

        const QUrl url(_url, QUrl::TolerantMode);
        if (url.isEmpty() || !QDesktopServices::openUrl(url))
            showToastOverMainWindow(QCoreApplication::translate("toast", "Unable to open invalid url \"%1\"").arg(_url), 1);
    }
} // namespace Utils

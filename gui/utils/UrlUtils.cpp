#include "gui/utils/UrlUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "gui/gui_settings.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/text_predicates.h"
#include "gui/utils/WebUtils.h"
#include "gui/utils/utils.h"

namespace Utils
{
    namespace
    {
        OpenUrlObserver& openUrlObserver()
        {
            static OpenUrlObserver observer;
            return observer;
        }
    } // namespace

    void setOpenUrlObserver(OpenUrlObserver _observer)
    {
        openUrlObserver() = std::move(_observer);
    }

    void openUrl(const QString& _url, OpenUrlConfirm _confirm)
    {
        // the sign-in pages carry the device id and the sign-in state in their query
        WebUtils::writeLog(maskAuthItemsForLog(QUrl(_url, QUrl::TolerantMode)), QStringLiteral("Request to open url"));
        if (const auto& observer = openUrlObserver())
            observer(_url, _confirm);
        if (isMentionLink(_url))
            return;

        if (auto command = parseUrlCommand(_url, UrlCommandSource::InApp); command->isValid())
        {
            command->execute();
            return;
        }

        if (_confirm == OpenUrlConfirm::Yes && !Ui::getGuiSettings()->getBoolValue("open_external_link_without_warning", false))
        {
            const QString shown = _url.size() > 140 ? _url.left(140) + QStringLiteral("...") : _url;
            if (!getConfirmation(QCoreApplication::translate("popup_window", "Cancel"), QCoreApplication::translate("popup_window", "Yes"),
                                 shown, QCoreApplication::translate("popup_window", "Are you sure you want to open an external link?")))
                return;
        }

        const QUrl url(_url, QUrl::TolerantMode);
        if (url.isEmpty() || !QDesktopServices::openUrl(url))
            showToastOverMainWindow(QCoreApplication::translate("toast", "Unable to open invalid url \"%1\"").arg(_url), 1);
    }
} // namespace Utils

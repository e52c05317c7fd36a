#include "gui/utils/ServiceUrlsManager.h"

#include <atomic>

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/MainWindow.h"
#include "gui/memory_stats/gui_memory_monitor.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/opengl.h"
#include "gui/utils/utils.h"

namespace service_urls_detail
{
    std::atomic<int32_t> lastRequestId{0};

    Utils::ServiceConfirmation& confirmationHook()
    {
        static Utils::ServiceConfirmation hook;
        return hook;
    }

    // A modal question over the main window with "Cancel" and "Yes".
    bool askInDialog(const QString& _title, const QString& _text)
    {
        auto content = new QWidget();
        auto layout = new QVBoxLayout(content);
        auto title = new QLabel(_title, content);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        auto text = new QLabel(_text, content);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto buttons = new QHBoxLayout();
        auto cancel = new QPushButton(QCoreApplication::translate("popup_window", "Cancel"), content);
        auto yes = new QPushButton(QCoreApplication::translate("popup_window", "Yes"), content);
        buttons->addWidget(cancel);
        buttons->addWidget(yes);
        layout->addLayout(buttons);

        Ui::GeneralDialog dialog(content, Utils::InterConnector::instance().getMainWindow());
        QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.rejectDialog(); });
        QObject::connect(yes, &QPushButton::clicked, &dialog, &Ui::GeneralDialog::acceptDialog);
        return dialog.execute();
    }

    bool confirm(const QString& _text)
    {
        const auto title = QCoreApplication::translate("popup_window", "Send logs");
        const auto& hook = confirmationHook();
        return hook ? hook(title, _text) : askInDialog(title, _text);
    }

    // The folder's plain files, newest first, at most _max of them (-1: all).
    QFileInfoList newestFiles(const QString& _folder, const QStringList& _patterns, int32_t _max)
    {
        auto files = QDir(_folder).entryInfoList(_patterns, QDir::Files, QDir::Time);
        if (_max >= 0 && files.size() > _max)
            files = files.mid(0, _max);
        return files;
    }

    QString osVersionText()
    {
        const auto pretty = QSysInfo::prettyProductName();
        if (!pretty.isEmpty() && pretty != QLatin1String("unknown"))
            return pretty;
        return QStringLiteral("%1 %2 (%3 %4)")
            .arg(QSysInfo::productType(), QSysInfo::productVersion(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    }

    QSize mainWindowScreenSize()
    {
        QScreen* screen = nullptr;
        if (auto window = Utils::InterConnector::instance().getMainWindow())
            screen = QGuiApplication::screenAt(window->geometry().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    }

    QString configText(config::values _id)
    {
        return config::get().qstring_value(_id);
    }

    // Asks the core where the logs are, then goes on with _then unless the handler is gone.
    template <typename Handler> void withLogsPath(Handler* _handler)
    {
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
        {
            Q_EMIT _handler->finished(_handler->request->id, Utils::RequestHandler::Result::Failure);
            return;
        }
        dispatcher->postMessageToCore("get_logs_path", nullptr, _handler,
                                      [_handler](core::icollection* _answer)
                                      {
                                          const core::coll_helper answer(_answer, false);
                                          const auto path = answer.is_value_exist("path")
                                                                ? QString::fromUtf8(answer.get_value_as_string("path"))
                                                                : QString();
                                          _handler->sendLogsFolder(path);
                                      });
    }

    // The memory report goes into the log first, so the logs that leave carry it.
    template <typename Handler> void withMemoryReport(Handler* _handler)
    {
        GuiMemoryMonitor::instance().writeLogMemoryReport(
            [handler = QPointer<Handler>(_handler)]
            {
                if (handler)
                    withLogsPath(handler.data());
            });
    }
} // namespace service_urls_detail

namespace Utils
{
    using namespace service_urls_detail;

    InternalServiceRequest::InternalServiceRequest(Command _command) : command(_command)
    {
        type = Internal;
    }

    SendLogsToServerRequest::SendLogsToServerRequest(int32_t _maxLogs) : maxLogs(_maxLogs)
    {
        type = SendLogsToServer;
    }

    SendLogsToUinRequest::SendLogsToUinRequest(const QString& _uin, int32_t _maxLogs, int32_t _maxDumps)
        : uin(_uin), maxLogs(_maxLogs), maxDumps(_maxDumps)
    {
        type = SendLogsToUin;
    }

    void setServiceConfirmation(ServiceConfirmation _confirmation)
    {
        confirmationHook() = std::move(_confirmation);
    }

    std::unique_ptr<ServiceRequest> parseServiceUrl(const QString& _url)
    {
        const QUrl url(_url, QUrl::TolerantMode);
        if (url.host(QUrl::FullyDecoded) != QLatin1String("service"))
            return nullptr;
        QString path = url.path(QUrl::FullyDecoded);
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);

        const auto recipient = [&path]
        {
            const auto parts = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
            return parts.size() > 1 ? parts.at(1) : QString();
        };
        const auto logs = [&recipient](int32_t _maxDumps) -> std::unique_ptr<ServiceRequest>
        {
            const auto uin = recipient();
            if (!uin.isEmpty())
                return std::make_unique<SendLogsToUinRequest>(uin, 10, _maxDumps);
            return std::make_unique<SendLogsToServerRequest>(10);
        };

        std::unique_ptr<ServiceRequest> request;
        if (path.startsWith(QLatin1String("getlogswithrtp")))
            request = logs(3);
        else if (path.startsWith(QLatin1String("getlogs")))
            request = logs(-1);
        else if (path.startsWith(QLatin1String("clear/cache")))
            request = std::make_unique<InternalServiceRequest>(InternalServiceRequest::ClearCache);
        else if (path.startsWith(QLatin1String("clear/avatars")))
            request = std::make_unique<InternalServiceRequest>(InternalServiceRequest::ClearAvatars);
        else if (path.startsWith(QLatin1String("debug")))
            request = std::make_unique<InternalServiceRequest>(InternalServiceRequest::Debug);
        else if (path.startsWith(QLatin1String("update")))
            request = std::make_unique<InternalServiceRequest>(InternalServiceRequest::Update);
        else
            return nullptr;
        request->id = ++lastRequestId;
        return request;
    }

    std::unique_ptr<RequestHandler> createRequestHandler(const std::shared_ptr<ServiceRequest>& _request)
    {
        if (!_request)
            return nullptr;
        switch (_request->type)
        {
        case ServiceRequest::SendLogsToServer:
            if (auto r = std::dynamic_pointer_cast<SendLogsToServerRequest>(_request))
                return std::make_unique<SendLogsToServerHandler>(std::move(r));
            return nullptr;
        case ServiceRequest::SendLogsToUin:
            if (auto r = std::dynamic_pointer_cast<SendLogsToUinRequest>(_request))
                return std::make_unique<SendLogsToUinHandler>(std::move(r));
            return nullptr;
        case ServiceRequest::Internal:
            if (auto r = std::dynamic_pointer_cast<InternalServiceRequest>(_request))
                return std::make_unique<InternalServiceHandler>(std::move(r));
            return nullptr;
        default:
            return nullptr;
        }
    }

    bool isLogRecipientAllowed(const QString& _uin)
    {
        static const QStringList allowed = configText(config::values::uins_for_send_log_csv).split(QLatin1Char(','), Qt::SkipEmptyParts);
        return allowed.contains(_uin);
    }

    void InternalServiceHandler::process()
    {
        auto dispatcher = Ui::getDispatcher();
        const auto ignoreAnswer = [](core::icollection*) {};
        switch (request->command)
        {
        case InternalServiceRequest::ClearAvatars:
            if (dispatcher)
                dispatcher->postMessageToCore("clear_avatars", nullptr, nullptr, ignoreAnswer);
            break;
        case InternalServiceRequest::ClearCache:
            if (dispatcher)
                dispatcher->postMessageToCore("remove_content_cache", nullptr, nullptr, ignoreAnswer);
            break;
        case InternalServiceRequest::Debug:
            Q_EMIT InterConnector::instance().showDebugSettings();
            break;
        case InternalServiceRequest::Update:
            if (dispatcher && updatesAllowed().first)
            {
                core::coll_helper collection(dispatcher->createCollection(), true);
                dispatcher->postMessageToCore("updates/check", collection.get());
            }
            break;
        }
        // the manager lets this handler go from here on
        Q_EMIT finished(request->id, Result::Success);
    }

    void SendLogsToServerHandler::process()
    {
        if (!confirm(QCoreApplication::translate("popup_window", "Are you sure you want to send the app logs?")))
        {
            Q_EMIT finished(request->id, Result::Failure);
            return;
        }
        withMemoryReport(this);
    }

    void SendLogsToServerHandler::sendLogsFolder(const QString& _path)
    {
        const auto folder = QDir::cleanPath(_path);
        auto dispatcher = Ui::getDispatcher();
        if (_path.isEmpty() || !QDir(folder).exists() || !dispatcher)
        {
            Q_EMIT finished(request->id, Result::Failure);
            return;
        }

        const auto aimId = Ui::getMyInfo()->aimId();
        const auto os = osVersionText();
        const auto screen = mainWindowScreenSize();
        const auto shortName = configText(config::values::product_name_short);
        const auto productVersion =
            QStringLiteral("%1 %2").arg(configText(config::values::product_name), QString::fromStdString(VersionInfo().toString()));
        const auto files = newestFiles(folder, {}, request->maxLogs);

        Ui::gui_coll_helper c(dispatcher->createCollection(), true);
        const auto feedbackUrl = config::get().url(config::urls::feedback);
        c.set_value_as_string("url", "https://" + std::string(feedbackUrl));
        c.set_value_as_string("opengl_mode", getOpenGLMode().toStdString());
        c.set_value_as_string("screen_resolution", QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        if (!shortName.isEmpty())
            c.set_value_as_string("referrer", shortName.toStdString());
        c.set_value_as_string("version", QStringLiteral("%1 %2 %3:%4").arg(os, productVersion, shortName, aimId).toStdString());
        c.set_value_as_string("os_version", os.toStdString());
        c.set_value_as_string("build_type", "live");
        c.set_value_as_string("platform", "Windows");
        c.set_value_as_string("user_name", Logic::GetFriendlyContainer()->getFriendly(aimId).toStdString());
        c.set_value_as_string("message", "Logs");
        c.set_value_as_string("communication_email", aimId.toStdString());
        c.set_value_as_string("language", QLocale::system().name().toStdString());
        c.set_value_as_string("attachements_count", std::to_string(files.size() + 1));
        if (!files.isEmpty())
        {
            QStringList names;
            for (const auto& file : files)
                names.push_back(file.fileName());
            const auto array = Ui::toArrayOfStrings(names, c);
            c.set_value_as_array("attachement", array.get());
        }
        dispatcher->postMessageToCore("feedback/send", c.get());
        Q_EMIT finished(request->id, Result::Success);
    }

    void SendLogsToUinHandler::process()
    {
        if (!isLogRecipientAllowed(request->uin))
        {
            Q_EMIT finished(request->id, Result::Failure);
            return;
        }
        if (auto window = InterConnector::instance().getMainWindow())
            window->showMessengerPage();

        const auto text = request->maxDumps != -1
                              ? QCoreApplication::translate("popup_window", "Are you sure you want to send app logs and call dumps?")
                              : QCoreApplication::translate("popup_window", "Are you sure you want to send the app logs?");
        if (!confirm(text))
        {
            Q_EMIT finished(request->id, Result::Failure);
            return;
        }
        withMemoryReport(this);
    }

    void SendLogsToUinHandler::sendLogsFolder(const QString& _path)
    {
        const auto folder = QDir::cleanPath(_path);
        if (_path.isEmpty() || !QDir(folder).exists())
        {
            Q_EMIT finished(request->id, Result::Failure);
            return;
        }
        for (const auto& file : newestFiles(folder, {}, request->maxLogs))
            sendFile(QDir(folder).filePath(file.fileName()));

        if (request->maxDumps != -1)
        {
            QDir parent(folder);
            if (parent.cdUp())
            {
                for (const auto& file : newestFiles(parent.path(), {QStringLiteral("*.pcapng")}, request->maxDumps))
                    sendFile(parent.filePath(file.fileName()));
            }
        }
        InterConnector::instance().openDialog(request->uin);
        Q_EMIT finished(request->id, Result::Success);
    }

    void SendLogsToUinHandler::sendFile(const QString& _path)
    {
        const QFileInfo info(_path);
        auto dispatcher = Ui::getDispatcher();
        if (!info.exists() || info.size() == 0 || !dispatcher)
            return;
        // a plain file upload: no description, quotes or mentions, not scheduled
        Ui::gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_string("file", _path.toStdString());
        c.set_value_as_string("description", std::string());
        c.set_value_as_string("contact", request->uin.toStdString());
        const auto quotes = Ui::toArrayOfStrings(QStringList(), c);
        c.set_value_as_array("quotes", quotes.get());
        const auto mentions = Ui::toArrayOfStrings(QStringList(), c);
        c.set_value_as_array("mentions", mentions.get());
        dispatcher->postMessageToCore("files/upload", c.get());
    }

    ServiceUrlsManager::~ServiceUrlsManager()
    {
        stopAll();
        clear();
    }

    void ServiceUrlsManager::processServiceUrls(const QVector<QString>& _urlsVector)
    {
        for (const auto& url : _urlsVector)
        {
            if (auto request = parseServiceUrl(url))
                processServiceRequest(std::shared_ptr<ServiceRequest>(std::move(request)));
        }
    }

    void ServiceUrlsManager::processServiceRequest(const std::shared_ptr<ServiceRequest>& _request)
    {
        auto handler = createRequestHandler(_request);
        if (!handler)
            return;
        connect(handler.get(), &RequestHandler::finished, this, [this](ServiceRequest::Id _id) { onRequestFinished(_id); });
        auto& slot = handlers_[_request];
        slot = std::move(handler);
        slot->process();
    }

    void ServiceUrlsManager::onRequestFinished(ServiceRequest::Id _id)
    {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        {
            if (it->first->id != _id)
                continue;
            // the handler is still inside its finished() signal: it goes once that has returned
            it->second.release()->deleteLater();
            handlers_.erase(it);
            return;
        }
    }

    void ServiceUrlsManager::stopAll()
    {
        for (auto& [request, handler] : handlers_)
        {
            if (handler)
                handler->stop();
        }
    }

    void ServiceUrlsManager::clear()
    {
        handlers_.clear();
    }
} // namespace Utils

#include "updates_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QVariantMap>

#include <fstream>

#include "async_task.h"
#include "coll_helper.h"
#include "common.shared/config/config.h"
#include "common.shared/log_categories.h"
#include "common.shared/registry/win32/registry_utils.h"
#include "common.shared/utils/paths.h"
#include "common.shared/versioninfo.h"
#include "configuration/app_config.h"
#include "configuration/host_config.h"
#include "core.h"
#include "http_request.h"
#include "libquorix/src/quorix.h"
#include "tools/binary_stream.h"
#include "tools/file_output_stream.h"
#include "utils.h"

namespace core
{
    namespace
    {
        constexpr int32_t request_priority = 150;
        constexpr int64_t installer_timeout_ms = 900000;

        QString to_qstring(std::string_view _text)
        {
            return QString::fromUtf8(_text.data(), static_cast<int>(_text.size()));
        }

        QString installer_file_name()
        {
            return config::get().qstring_value(config::values::installer_exe_win);
        }

        std::string user_agent(const std::string& _login)
        {
            return utils::get_user_agent(_login.empty() ? std::nullopt : std::optional<std::string>(_login));
        }

        VersionInfo version_of(const updates::json::data_fields& _data)
        {
            return VersionInfo(_data.major, _data.minor, _data.patch, _data.buildnumber);
        }

        void post_result(const updates_manager::services& _services, updates::status _status, std::optional<int64_t> _seq)
        {
            if (_status == updates::status::ready)
            {
                _services.post_message("updates/ready", 0, nullptr);
                return;
            }
            if (!_seq)
                return;
            coll_helper coll(_services.create_collection(), true);
            if (coll.get())
            {
                coll.set_value_as_bool("network_error", _status == updates::status::network_error);
                coll.set_value_as_bool("update_error", _status == updates::status::update_error);
            }
            _services.post_message("updates/not_ready", *_seq, coll.get());
        }

        // The installer subsystem has not defined yet how an installer is started on this platform,
        // so nothing downloaded is executed here.
        bool start_installer(const QString& _path)
        {
            qCCritical(lcAutoupdates, "starting an installer is not supported on this platform: %s", qUtf8Printable(_path));
            return false;
        }
    } // namespace

    updates_manager::updates_manager() : updates_manager(services{}) {}

    updates_manager::updates_manager(services _services) : services_(std::move(_services))
    {
        if (!services_.add_timer)
            services_.add_timer = [](std::function<void()> _f, int64_t _ms) { return g_core ? g_core->add_timer(std::move(_f), _ms) : 0; };
        if (!services_.stop_timer)
            services_.stop_timer = [](int32_t _id)
            {
                if (g_core)
                    g_core->stop_timer(_id);
            };
        if (!services_.get_login)
            services_.get_login = [] { return g_core ? g_core->get_login() : std::string(); };
        if (!services_.create_collection)
            services_.create_collection = []() -> icollection* { return g_core ? g_core->create_collection() : nullptr; };
        if (!services_.post_message)
            services_.post_message = [](std::string_view _name, int64_t _seq, icollection* _coll)
            {
                if (g_core)
                    g_core->post_message_to_gui(_name, _seq, _coll);
            };
        if (!services_.now)
            services_.now = [] { return clock::now(); };
    }

    updates_manager::~updates_manager()
    {
        stop();
    }

    void updates_manager::stop()
    {
        alive_.reset();
        stopping_->store(true);
        if (timer_id_ != 0)
        {
            services_.stop_timer(static_cast<int32_t>(timer_id_));
            timer_id_ = 0;
        }
        // joins the thread; a transfer in progress sees the stop flag and ends
        executer_.reset();
    }

    updates_manager::clock::time_point updates_manager::now() const
    {
        return services_.now();
    }

    uint32_t updates_manager::check_interval_secs()
    {
        const auto options = configuration::get_app_config();
        const uint32_t fallback = options ? options->app_update_interval_secs() : default_interval_secs;
        return quorixlib::value_uint("app_update_interval_secs", fallback);
    }

    void updates_manager::init(const coll_helper& _params)
    {
        if (initialized_)
        {
            qCWarning(lcAutoupdates, "already initialized");
            return;
        }

        const bool enabled = _params.get() && _params.is_value_exist("enabled") && _params.get_value_as_bool("enabled");
        qCInfo(lcAutoupdates, "enabled=%d", enabled ? 1 : 0);

        if (enabled && !stopping_->load())
        {
            std::weak_ptr<bool> alive = alive_;
            timer_id_ = static_cast<uint32_t>(services_.add_timer(
                [this, alive]()
                {
                    if (alive.lock())
                        on_timeout();
                },
                timer_period_ms));
            executer_ = std::make_unique<async_executer>("updates manager", 1);
            last_check_ = now() - std::chrono::seconds(check_interval_secs());
        }

        initialized_ = true;
    }

    void updates_manager::on_timeout()
    {
        qCInfo(lcAutoupdates, "on timeout");
        const std::chrono::nanoseconds interval(int64_t(check_interval_secs()) * 1000000000);
        if (now() - last_check_ <= interval)
            return;
        coll_helper empty(nullptr, false);
        check(std::nullopt, empty);
    }

    void updates_manager::check(std::optional<int64_t> _seq, const coll_helper& _params)
    {
        const std::string host = config::hosts::get_host_url(config::hosts::host_url_type::app_update);
        qCInfo(lcAutoupdates, "is_saas=%d, app_update=%s", 0, host.c_str());

        if (!host.empty())
        {
            if (!executer_)
            {
                // automatic updates are off for this GUI: no thread to check on
                qCWarning(lcAutoupdates, "updates are not enabled");
                post_result(services_, updates::status::update_error, _seq);
            }
            else
            {
                std::string url;
                if (_params.get() && _params.is_value_exist("url"))
                    url = _params.get_value_as_string("url");
                const std::string login = services_.get_login();

                auto stopping = stopping_;
                executer_->run_async_function(
                    [services = services_, stopping, login, url, _seq]()
                    {
                        const auto status = updates::check_impl(login, url, [stopping] { return stopping->load(); });
                        if (!stopping->load())
                            post_result(services, status, _seq);
                        return static_cast<int32_t>(status);
                    },
                    "updates check");
            }
        }

        last_check_ = now();
    }

    void updates_manager::run_update()
    {
        if (!updates::binary::run_update())
            services_.post_message("updates/failed", 0, nullptr);
    }

    bool updates_manager::run_staged_update()
    {
        const QString version = common::reg::valueString(common::reg::Root::CurrentUser, updates::registry_key(),
                                                         QString::fromLatin1(updates::update_version_value));
        if (version.isEmpty())
            return false;
        return updates::binary::run_update();
    }

    namespace updates
    {
        QString registry_key()
        {
            return QStringLiteral("SOFTWARE\\%1")
                .arg(config::get().qstring_value(config::values::product_name_short) + QStringLiteral(".desktop"));
        }

        std::string update_base_url(const std::string& _url)
        {
            if (_url.empty())
            {
                const auto host = config::hosts::get_host_url(config::hosts::host_url_type::app_update);
                return "https://" + host + '/';
            }
            // the installer comes from here: nothing but https, and a folder so that paths stay below it
            const QString url = to_qstring(_url);
            if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) || !url.endsWith(QLatin1Char('/')) ||
                url.size() <= int(sizeof("https://")))
            {
                qCCritical(lcAutoupdates, "bad update url: %s", _url.c_str());
                return {};
            }
            return _url;
        }

        QString json::data_fields::version() const
        {
            return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(patch).arg(buildnumber);
        }

        bool json::download(const std::string& _login, const std::string& _url, QJsonDocument& _doc, const stop_function& _stop)
        {
            qCInfo(lcAutoupdates, "json download");

            const std::string base = update_base_url(_url);
            if (base.empty())
                return false;

            http_request_simple request(user_agent(_login), request_priority, _stop);
            request.set_url(base + "version.json?login=" + _login);
            request.set_normalized_url("update");
            request.set_https_only(true);

            if (request.get() != curl_easy::completion_code::success)
            {
                qCCritical(lcAutoupdates, "send request failed");
                return false;
            }
            if (request.get_response_code() != 200)
            {
                qCCritical(lcAutoupdates, "wrong http code: %d", request.get_response_code());
                return false;
            }
            const auto response = request.get_response();
            const std::string_view body = response ? response->read_available() : std::string_view();
            if (body.empty())
            {
                qCCritical(lcAutoupdates, "bad response");
                return false;
            }
            _doc = QJsonDocument::fromJson(QByteArray(body.data(), static_cast<int>(body.size())));
            return true;
        }

        json::data_fields json::parse(const QJsonDocument& _doc)
        {
            const QVariantMap root = _doc.object().toVariantMap();
            const QVariantMap info = root.value(QStringLiteral("info")).toMap();
            const QVariantMap version = info.value(QStringLiteral("version")).toMap();

            data_fields data;
            data.major = version.value(QStringLiteral("major")).toInt();
            data.minor = version.value(QStringLiteral("minor")).toInt();
            data.patch = version.value(QStringLiteral("patch")).toInt();
            data.buildnumber = version.value(QStringLiteral("buildnumber")).toInt();
            data.file = info.value(QStringLiteral("file")).toString();
            data.md5 = info.value(QStringLiteral("md5")).toString();
            return data;
        }

        QString binary::temp_filename()
        {
            const QString folder = QDir::tempPath();
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
            {
                qCCritical(lcAutoupdates, "error get temp path");
                return {};
            }
            QString prefix = installer_file_name();
            prefix.chop(4);
            QTemporaryFile file(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX.tmp"));
            file.setAutoRemove(false);
            if (!file.open())
            {
                qCCritical(lcAutoupdates, "error get temp file name");
                return {};
            }
            const QString path = file.fileName();
            file.close();
            qCInfo(lcAutoupdates, "binary filename = %s", qUtf8Printable(path));
            return path;
        }

        QString binary::file_md5(const QString& _path)
        {
            QFile file(_path);
            if (!file.open(QIODevice::ReadOnly))
                return {};
            QCryptographicHash hash(QCryptographicHash::Md5);
            if (!hash.addData(&file))
                return {};
            return QString::fromLatin1(hash.result().toHex());
        }

        bool binary::download(const QString& _temp, const json::data_fields& _data, const std::string& _login, const std::string& _url,
                              const stop_function& _stop)
        {
            qCInfo(lcAutoupdates, "binary download");

            const std::string base = update_base_url(_url);
            if (base.empty())
                return false;

            std::ofstream out(QFile::encodeName(_temp).toStdString(), std::ios::binary | std::ios::trunc);
            if (!out.is_open())
            {
                qCCritical(lcAutoupdates, "error opening tmp file for writing");
                return false;
            }
            auto stream = std::make_shared<tools::file_output_stream>(std::move(out));

            http_request_simple request(user_agent(_login), request_priority, _stop);
            request.set_url(base + _data.file.toStdString());
            request.set_normalized_url("update_installer");
            request.set_https_only(true);
            request.set_timeout(installer_timeout_ms);
            request.set_need_log(false);
            request.set_gzip(true);
            request.set_output_stream(stream);

            const auto code = request.get();
            stream->flush();
            if (code != curl_easy::completion_code::success)
            {
                qCCritical(lcAutoupdates, "send request failed");
                return false;
            }
            if (request.get_response_code() != 200)
            {
                qCCritical(lcAutoupdates, "wrong http code: %d", request.get_response_code());
                return false;
            }
            if (!stream->good())
            {
                qCCritical(lcAutoupdates, "error writing tmp file");
                return false;
            }
            stream.reset();

            if (!QFile::exists(_temp) || !QFileInfo(_temp).isReadable())
            {
                qCCritical(lcAutoupdates, "error opening tmp file for reading");
                return false;
            }
            const QString md5 = file_md5(_temp);
            if (md5.isEmpty())
            {
                qCCritical(lcAutoupdates, "error opening tmp file for reading");
                return false;
            }
            if (md5 != _data.md5)
            {
                qCCritical(lcAutoupdates, "wrong md5");
                return false;
            }
            return true;
        }

        QString binary::installer_path(const QString& _version)
        {
            const QString folder = QStringLiteral("%1/%2/%3").arg(common::utils::getProductDataPath(), QStringLiteral("updates"), _version);
            return QStringLiteral("%1/%2").arg(folder, installer_file_name());
        }

        bool binary::prepare(const QString& _temp, const json::data_fields& _data)
        {
            qCInfo(lcAutoupdates, "prepare");

            const QString version = _data.version();
            qCInfo(lcAutoupdates, "update version is %s", qUtf8Printable(version));

            const QString installer = installer_path(version);
            if (!QDir().mkpath(QFileInfo(installer).absolutePath()))
            {
                qCCritical(lcAutoupdates, "mkpath failed");
                return false;
            }
            if (QFile::exists(installer))
            {
                QFile::remove(installer);
                qCWarning(lcAutoupdates, "installer existed");
            }
            if (!QFile::copy(_temp, installer))
            {
                qCCritical(lcAutoupdates, "copy failed");
                return false;
            }

            using common::reg::Root;
            const QString key = registry_key();
            common::reg::createKeyIfNotExists(Root::CurrentUser, key);
            // the checksum goes with the version so that it can be checked again before the start
            common::reg::setValueString(Root::CurrentUser, key, QString::fromLatin1(update_md5_value), _data.md5);
            common::reg::setValueString(Root::CurrentUser, key, QString::fromLatin1(update_version_value), version);
            return true;
        }

        bool binary::run_update()
        {
            qCInfo(lcAutoupdates, "run update");

            using common::reg::Root;
            const QString key = registry_key();
            const QString text = common::reg::valueString(Root::CurrentUser, key, QString::fromLatin1(update_version_value));
            if (text.isEmpty())
            {
                qCCritical(lcAutoupdates, "update_version is empty");
                return false;
            }
            qCInfo(lcAutoupdates, "update_version is %s", qUtf8Printable(text));

            const VersionInfo running;
            const VersionInfo offered(text);
            if (!(running < offered))
            {
                qCCritical(lcAutoupdates, "update version is less or equal than current version(%s)", running.toString().c_str());
                return false;
            }

            // the path is built from the parsed numbers, never from the stored text
            const QString installer = installer_path(QString::fromStdString(offered.toString()));
            if (!QFile::exists(installer))
            {
                qCCritical(lcAutoupdates, "installer doesn't exist");
                return false;
            }

            const QString expected = common::reg::valueString(Root::CurrentUser, key, QString::fromLatin1(update_md5_value));
            if (expected.isEmpty() || file_md5(installer) != expected)
            {
                qCCritical(lcAutoupdates, "wrong md5");
                return false;
            }

            if (!start_installer(QDir::toNativeSeparators(installer)))
                return false;

            common::reg::removeValue(Root::CurrentUser, key, QString::fromLatin1(update_version_value));
            common::reg::removeValue(Root::CurrentUser, key, QString::fromLatin1(update_md5_value));
            return true;
        }

        status check_impl(const std::string& _login, const std::string& _url, const stop_function& _stop)
        {
            qCInfo(lcAutoupdates, "check impl begin");

            // a base URL the GUI gave that is not https is refused before anything is fetched
            if (update_base_url(_url).empty())
                return status::update_error;

            QJsonDocument doc;
            if (!json::download(_login, _url, doc, _stop))
                return status::network_error;

            const auto doc_text = [&doc] { return doc.toJson(QJsonDocument::Compact).toStdString(); };
            if (doc.isNull() || !doc.isObject())
            {
                qCCritical(lcAutoupdates, "bad json doc: %s", doc_text().c_str());
                return status::update_error;
            }

            const auto data = json::parse(doc);
            if (data.major < 0 || data.minor < 0 || data.patch < 0 || data.buildnumber < 0 || data.file.isEmpty() || data.md5.isEmpty())
            {
                qCCritical(lcAutoupdates, "bad json data: %s", doc_text().c_str());
                return status::update_error;
            }

            const VersionInfo running;
            const VersionInfo offered = version_of(data);
            if (running >= offered)
            {
                qCCritical(lcAutoupdates, "local version(%s) is greater or equal than server version(%s)", running.toString().c_str(),
                           qUtf8Printable(data.version()));
                return status::no_update;
            }

            const QString temp = binary::temp_filename();
            if (temp.isEmpty())
                return status::update_error;

            if (!binary::download(temp, data, _login, _url, _stop))
                return status::network_error;

            if (!binary::prepare(temp, data))
                return status::update_error;

            qCInfo(lcAutoupdates, "update is ready");
            return status::ready;
        }
    } // namespace updates
} // namespace core

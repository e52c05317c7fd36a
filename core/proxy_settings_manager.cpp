#include "proxy_settings_manager.h"

#include <cstdlib>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QtGlobal>

#include "common.shared/config/config.h"
#include "core_settings.h"

namespace core
{
    namespace
    {
        QString ini_text(const QSettings& _ini, const char* _key, const QString& _default = {})
        {
            const QVariant value = _ini.value(QLatin1String(_key), _default);
            // the INI reader splits a text with commas into a list
            if (value.type() == QVariant::StringList)
                return value.toStringList().join(QLatin1Char(','));
            return value.toString();
        }

        bool ini_bool(const QSettings& _ini, const char* _key)
        {
            const QString text = ini_text(_ini, _key);
            return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }

        std::optional<int32_t> env_proxy_type(const QString& _scheme)
        {
            if (_scheme == QLatin1String("http"))
                return int32_t(proxy_type::http);
            if (_scheme == QLatin1String("socks4") || _scheme == QLatin1String("socks4a"))
                return int32_t(proxy_type::socks4);
            if (_scheme == QLatin1String("socks5") || _scheme == QLatin1String("socks5h"))
                return int32_t(proxy_type::socks5);
            return std::nullopt;
        }

        QString env_value(const char* _lower, const char* _upper)
        {
            QString value = qEnvironmentVariable(_lower);
            if (value.isEmpty())
                value = qEnvironmentVariable(_upper);
            return value.trimmed();
        }
    } // namespace

    proxy_settings_manager::proxy_settings_manager(core_settings& _settings)
    {
        proxy_settings imported;
        if (try_load_from_ini(imported))
            _settings.set_user_proxy_settings(imported);
        store_ = [&_settings](const proxy_settings& _user) { _settings.set_user_proxy_settings(_user); };
        init(_settings.get_user_proxy_settings(), load_system_settings());
    }

    proxy_settings_manager::proxy_settings_manager(proxy_settings _user, std::optional<proxy_settings> _system, store_function _store)
        : store_(std::move(_store))
    {
        proxy_settings system;
        system.is_system = true;
        init(std::move(_user), _system.value_or(system));
    }

    void proxy_settings_manager::init(proxy_settings _user, proxy_settings _system)
    {
        proxy_settings direct_record;
        direct_record.use_system_proxy = _user.use_system_proxy;
        current_ = _user.proxy_type == int32_t(proxy_type::auto_proxy) ? direct : user;
        candidates_ = {std::move(_user), std::move(direct_record), std::move(_system)};
        const auto& system_record = candidates_[system];
        qInfo("System proxy: %s", system_record.use_proxy ? system_record.to_string().c_str() : "disabled");
    }

    QString proxy_settings_manager::proxy_ini_path()
    {
        // only the user's own folder: a folder every user can write would let one user set another's proxy
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const auto product = config::get().string_value(config::values::product_name_short);
        if (folder.isEmpty() || product.empty())
            return {};
        return folder + QLatin1Char('/') + QString::fromUtf8(product.data(), int(product.size())) + QStringLiteral("/proxy.ini");
    }

    bool proxy_settings_manager::try_load_from_ini(proxy_settings& _out)
    {
        return try_load_from_ini(proxy_ini_path(), _out);
    }

    bool proxy_settings_manager::try_load_from_ini(const QString& _path, proxy_settings& _out)
    {
        if (_path.isEmpty())
        {
            qCritical("[proxy settings] failed to retrieve ini filename");
            return false;
        }
        if (!QFile::exists(_path))
            return false;

        qInfo("[proxy settings] ini-file detected");
        proxy_settings loaded;
        {
            const QSettings ini(_path, QSettings::IniFormat);
            const QString type_text = ini_text(ini, proxy_ini_keys::proxy_type, QStringLiteral("auto")).toLower();
            const auto type = proxy_type_from_text(type_text.toStdString());
            if (!type)
            {
                qCritical("[proxy settings] wrong proxy type: %s", qUtf8Printable(type_text));
                return false;
            }

            if (*type != proxy_type::auto_proxy)
            {
                loaded.use_proxy = true;
                loaded.proxy_type = int32_t(*type);
                loaded.server = ini_text(ini, proxy_ini_keys::host).toStdString();
                loaded.port = ini_text(ini, proxy_ini_keys::port).toInt();
                loaded.need_auth = ini_bool(ini, proxy_ini_keys::need_auth);
                if (loaded.need_auth)
                {
                    loaded.username = ini_text(ini, proxy_ini_keys::username).toStdString();
                    loaded.password = ini_text(ini, proxy_ini_keys::password).toStdString();
                    if (*type == proxy_type::http)
                    {
                        const QString auth_text = ini_text(ini, proxy_ini_keys::auth_type, QStringLiteral("basic")).toLower();
                        const auto auth = proxy_auth_from_text(auth_text.toStdString());
                        if (!auth)
                        {
                            qCritical("[proxy settings] wrong auth type: %s", qUtf8Printable(auth_text));
                            return false;
                        }
                        loaded.auth_type = int32_t(*auth);
                    }
                }
            }
            loaded.use_system_proxy = ini_bool(ini, proxy_ini_keys::use_system);
        }

        if (!QFile::remove(_path))
        {
            qCritical("[proxy settings] failed to remove %s", qUtf8Printable(_path));
            return false;
        }
        qInfo("[proxy settings] loaded from ini-file");
        _out = std::move(loaded);
        return true;
    }

    proxy_settings proxy_settings_manager::load_system_settings()
    {
        proxy_settings s;
        s.is_system = true;

        for (const auto& [lower, upper] :
             {std::pair{"https_proxy", "HTTPS_PROXY"}, std::pair{"http_proxy", "HTTP_PROXY"}, std::pair{"all_proxy", "ALL_PROXY"}})
        {
            QString text = env_value(lower, upper);
            if (text.isEmpty())
                continue;
            if (!text.contains(QLatin1String("://")))
                text.prepend(QLatin1String("http://"));
            const QUrl url(text, QUrl::TolerantMode);
            const auto type = env_proxy_type(url.scheme().toLower());
            if (!url.isValid() || url.host().isEmpty() || !type)
                continue;

            s.use_proxy = true;
            s.proxy_type = *type;
            s.server = url.host().toStdString();
            s.port = url.port(*type == int32_t(proxy_type::http) ? 80 : 1080);
            s.username = url.userName(QUrl::FullyDecoded).toStdString();
            if (!s.username.empty())
            {
                s.need_auth = true;
                s.password = url.password(QUrl::FullyDecoded).toStdString();
            }
            s.add_no_proxy_list(env_value("no_proxy", "NO_PROXY").toStdString());
            break;
        }
        return s;
    }

    proxy_settings proxy_settings_manager::get_current_settings() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return candidates_[current_];
    }

    void proxy_settings_manager::update_settings(const proxy_settings& _settings)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (_settings.proxy_type == int32_t(proxy_type::auto_proxy))
            {
                candidates_[direct].use_system_proxy = _settings.use_system_proxy;
                current_ = direct;
            }
            else
            {
                candidates_[user] = _settings;
                current_ = user;
            }
        }
        if (store_)
            store_(_settings);
    }

    bool proxy_settings_manager::try_to_apply_alternative_settings()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (current_ != direct || !candidates_[direct].use_system_proxy)
            return false;
        current_ = system;
        qInfo("Try to use System proxy: current_settings=system");
        return true;
    }
} // namespace core

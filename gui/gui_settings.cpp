#include "gui/gui_settings.h"

#include <climits>
#include <cstring>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "gui/core_dispatcher.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/gui_coll_helper.h"

namespace Ui
{
    namespace
    {
        namespace settings_detail
        {
            template <class T> bool readExact(const QByteArray* _bytes, T& _out)
            {
                if (!_bytes || _bytes->size() != int(sizeof(T)))
                    return false;
                std::memcpy(&_out, _bytes->constData(), sizeof(T));
                return true;
            }

            template <class T> QByteArray bytesOf(const T& _value)
            {
                return QByteArray(reinterpret_cast<const char*>(&_value), int(sizeof(T)));
            }

            // Folders that do not exist have no canonical path: those compare by their clean
            // absolute paths.
            bool sameFolder(const QString& _a, const QString& _b)
            {
                const QFileInfo a(_a);
                const QFileInfo b(_b);
                if (a.exists() && b.exists())
                    return a.canonicalFilePath() == b.canonicalFilePath();
                return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
            }

            QString textOf(const QByteArray& _bytes)
            {
                const int zero = _bytes.indexOf('\0');
                return QString::fromUtf8(_bytes.constData(), zero < 0 ? _bytes.size() : zero);
            }
        } // namespace settings_detail
    }     // namespace

    using namespace settings_detail;

    const QByteArray* qt_gui_settings::find(QStringView _key) const
    {
        const auto it = values_.find(_key.toString());
        return it == values_.end() ? nullptr : &it->second;
    }

    bool qt_gui_settings::getRawValue(const char* _key, QByteArray& _bytes) const
    {
        return getRawValue(QStringView(QString::fromLatin1(_key)), _bytes);
    }

    bool qt_gui_settings::getRawValue(QStringView _key, QByteArray& _bytes) const
    {
        const auto v = find(_key);
        if (!v)
            return false;
        _bytes = *v;
        return true;
    }

    bool qt_gui_settings::getBoolValue(const char* _key, bool _default) const
    {
        return getBoolValue(QString::fromLatin1(_key), _default);
    }

    bool qt_gui_settings::getBoolValue(QStringView _key, bool _default) const
    {
        const auto v = find(_key);
        if (!v || v->size() != 1)
            return _default;
        return v->at(0) != 0;
    }

    int32_t qt_gui_settings::getIntValue(const char* _key, int32_t _default) const
    {
        return getIntValue(QString::fromLatin1(_key), _default);
    }

    int32_t qt_gui_settings::getIntValue(QStringView _key, int32_t _default) const
    {
        int32_t value = 0;
        return readExact(find(_key), value) ? value : _default;
    }

    int64_t qt_gui_settings::getInt64Value(const char* _key, int64_t _default) const
    {
        return getInt64Value(QString::fromLatin1(_key), _default);
    }

    int64_t qt_gui_settings::getInt64Value(QStringView _key, int64_t _default) const
    {
        int64_t value = 0;
        return readExact(find(_key), value) ? value : _default;
    }

    double qt_gui_settings::getDoubleValue(const char* _key, double _default) const
    {
        return getDoubleValue(QString::fromLatin1(_key), _default);
    }

    double qt_gui_settings::getDoubleValue(QStringView _key, double _default) const
    {
        double value = 0;
        return readExact(find(_key), value) ? value : _default;
    }

    QString qt_gui_settings::getStringValue(const char* _key, const QString& _default) const
    {
        return getStringValue(QString::fromLatin1(_key), _default);
    }

    QString qt_gui_settings::getStringValue(QStringView _key, const QString& _default) const
    {
        const auto v = find(_key);
        return v ? textOf(*v) : _default;
    }

    std::string qt_gui_settings::getStdStringValue(const char* _key, const std::string& _default) const
    {
        const auto v = find(QString::fromLatin1(_key));
        return v ? v->toStdString() : _default;
    }

    QRect qt_gui_settings::getRectValue(const char* _key, const QRect& _default) const
    {
        return getRectValue(QString::fromLatin1(_key), _default);
    }

    QRect qt_gui_settings::getRectValue(QStringView _key, const QRect& _default) const
    {
        const auto v = find(_key);
        if (!v || v->size() != 16)
            return _default;
        int32_t parts[4];
        std::memcpy(parts, v->constData(), sizeof(parts));
        // a rectangle whose far edge lies beyond the int range is damaged
        const auto fits = [](int32_t _start, int32_t _length)
        {
            const int64_t end = int64_t(_start) + _length;
            return end > INT32_MIN && end <= INT32_MAX;
        };
        if (!fits(parts[0], parts[2]) || !fits(parts[1], parts[3]))
            return _default;
        return QRect(parts[0], parts[1], parts[2], parts[3]);
    }

    std::vector<int32_t> qt_gui_settings::getIntVectorValue(const char* _key, const std::vector<int32_t>& _default) const
    {
        return getIntVectorValue(QString::fromLatin1(_key), _default);
    }

    std::vector<int32_t> qt_gui_settings::getIntVectorValue(QStringView _key, const std::vector<int32_t>& _default) const
    {
        const auto v = find(_key);
        if (!v || v->isEmpty() || v->size() % 4 != 0)
            return _default;
        std::vector<int32_t> result(size_t(v->size() / 4));
        std::memcpy(result.data(), v->constData(), size_t(v->size()));
        return result;
    }

    std::map<QString, int32_t> qt_gui_settings::getStringIntMapValue(QStringView _key, const std::map<QString, int32_t>& _default) const
    {
        const auto v = find(_key);
        if (!v)
            return _default;
        std::map<QString, int32_t> result;
        QDataStream in(*v);
        while (!in.atEnd())
        {
            char* key = nullptr;
            in >> key;
            const QString name = key ? QString::fromUtf8(key) : QString();
            delete[] key;
            if (in.status() != QDataStream::Ok || name.isEmpty())
                break;
            qint32 value = 0;
            in >> value;
            if (in.status() != QDataStream::Ok)
                break;
            result.emplace(name, value);
        }
        return result;
    }

    std::map<int64_t, int64_t> qt_gui_settings::getInt64MapValue(QStringView _key, const std::map<int64_t, int64_t>& _default) const
    {
        const auto v = find(_key);
        if (!v)
            return _default;
        std::map<int64_t, int64_t> result;
        QDataStream in(*v);
        while (!in.atEnd())
        {
            qint64 key = 0;
            qint64 value = 0;
            in >> key >> value;
            if (in.status() != QDataStream::Ok)
                return _default;
            result[key] = value;
        }
        return result;
    }

    void qt_gui_settings::postValue(const QString& _key, const QByteArray& _bytes) const
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        if (!c.get())
            return;
        c.set_value_as_qstring("name", _key);
        auto stream = c.get()->create_stream();
        if (!_bytes.isEmpty())
            stream->write(reinterpret_cast<const uint8_t*>(_bytes.constData()), uint64_t(_bytes.size()));
        c.set_value_as_stream("value", stream);
        stream->release();
        dispatcher->postMessageToCore("settings/value/set", c.get());
    }

    void qt_gui_settings::setRawValue(const QString& _key, const char* _data, int _length, bool _postToCore)
    {
        auto& slot = values_[_key];
        slot = _length > 0 ? QByteArray(_data, _length) : QByteArray();
        if (_postToCore)
            postValue(_key, slot);
        Q_EMIT changed(_key);
    }

    void qt_gui_settings::setBoolValue(const QString& _key, bool _value)
    {
        const char byte = _value ? 1 : 0;
        setRawValue(_key, &byte, 1, true);
    }

    void qt_gui_settings::setIntValue(const QString& _key, int32_t _value)
    {
        const auto bytes = bytesOf(_value);
        setRawValue(_key, bytes.constData(), bytes.size(), true);
    }

    void qt_gui_settings::setInt64Value(const QString& _key, int64_t _value)
    {
        const auto bytes = bytesOf(_value);
        setRawValue(_key, bytes.constData(), bytes.size(), true);
    }

    void qt_gui_settings::setDoubleValue(const QString& _key, double _value)
    {
        const auto bytes = bytesOf(_value);
        setRawValue(_key, bytes.constData(), bytes.size(), true);
    }

    void qt_gui_settings::setStringValue(const QString& _key, const QString& _value)
    {
        QByteArray bytes = _value.toUtf8();
        bytes.append('\0');
        setRawValue(_key, bytes.constData(), bytes.size(), true);
    }

    void qt_gui_settings::setStringValue(const char* _key, const QString& _value)
    {
        setStringValue(QString::fromLatin1(_key), _value);
    }

    void qt_gui_settings::setStdStringValue(const QString& _key, const std::string& _value)
    {
        setRawValue(_key, _value.data(), int(_value.size()), true);
    }

    void qt_gui_settings::setRectValue(const QString& _key, const QRect& _value)
    {
        const int32_t parts[4] = {_value.left(), _value.top(), _value.width(), _value.height()};
        setRawValue(_key, reinterpret_cast<const char*>(parts), int(sizeof(parts)), true);
    }

    void qt_gui_settings::setIntVectorValue(const QString& _key, const std::vector<int32_t>& _value)
    {
        setRawValue(_key, reinterpret_cast<const char*>(_value.data()), int(_value.size() * sizeof(int32_t)), true);
    }

    void qt_gui_settings::setStringIntMapValue(const QString& _key, const std::map<QString, int32_t>& _value)
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            for (const auto& [key, value] : _value)
            {
                const QByteArray name = key.toUtf8();
                out << name.constData() << qint32(value);
            }
        }
        setRawValue(_key, bytes.constData(), bytes.size(), true);
    }

    void qt_gui_settings::setInt64MapValue(const QString& _key, const std::map<int64_t, int64_t>& _value)
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            for (const auto& [key, value] : _value)
                out << qint64(key) << qint64(value);
        }
        setRawValue(_key, bytes.constData(), bytes.size(), true);
    }

    void qt_gui_settings::save()
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        dispatcher->postMessageToCore("settings/save", c.get());
    }

    void qt_gui_settings::clear()
    {
        values_.clear();
        loaded_ = false;
    }

    void qt_gui_settings::unserialize(const core::coll_helper& _collection)
    {
        const auto values = _collection.get_value_as_array("values");
        if (!values)
            return;
        for (int32_t i = 0; i < values->size(); ++i)
        {
            const auto item = values->get_at(i);
            const auto element = item ? item->get_as_collection() : nullptr;
            if (!element)
                continue;
            const core::coll_helper e(element, false);
            const QString name = QString::fromUtf8(e.get_value_as_string("name"));
            QByteArray bytes;
            if (auto stream = e.get_value_as_stream("value"))
            {
                if (const auto size = stream->size())
                {
                    bytes = QByteArray(reinterpret_cast<const char*>(stream->read(size)), int(size));
                    // another reader of the same message still finds the bytes
                    stream->write(reinterpret_cast<const uint8_t*>(bytes.constData()), size);
                }
            }
            values_[name] = bytes;
            Q_EMIT changed(name);
        }

        if (_collection.is_value_exist("user_agent"))
        {
            QByteArray agent(_collection.get_value_as_string("user_agent"));
            agent.append('\0');
            setRawValue(QStringLiteral("user_agent"), agent.constData(), agent.size(), false);
        }

        // the chat-list density once came from "settings_show_last_message"
        const QString view = QStringLiteral("settings_recents_view");
        const QString showLast = QStringLiteral("settings_show_last_message");
        if (!find(view))
        {
            const bool compactByDefault = config::get().is_on(config::features::compact_mode_by_default);
            setIntValue(view, getBoolValue(showLast, !compactByDefault) ? 0 : 2);
        }
        if (find(showLast))
        {
            values_.erase(showLast);
            postValue(showLast, QByteArray());
        }

        Q_EMIT received();
        loaded_ = true;
    }

    int qt_gui_settings::getCurrentShadowWidth() const
    {
        return getBoolValue("window_maximized", false) ? 0 : shadowWidth_;
    }

    qt_gui_settings* getGuiSettings()
    {
        static qt_gui_settings settings;
        return &settings;
    }

    void setDownloadPath(const QString& _path, bool _create)
    {
        if (_create && !QDir().mkpath(_path))
            qWarning("failed to mkpath download path: %s", _path.toUtf8().constData());
        getGuiSettings()->setStringValue(QStringLiteral("user_download_directory"), _path);
    }

    void setSaveAsPath(const QString& _path)
    {
        getGuiSettings()->setStringValue(QStringLiteral("download_directory_save_as"), _path);
    }

    QString getDownloadPath()
    {
        auto settings = getGuiSettings();
        const QString userKey = QStringLiteral("user_download_directory");
        const QString saveAsKey = QStringLiteral("download_directory_save_as");
        const QString user = QDir::toNativeSeparators(settings->getStringValue(userKey, QString()));
        if (!user.isEmpty() && !QFileInfo::exists(user))
        {
            settings->setStringValue(userKey, QString());
            Q_EMIT Utils::InterConnector::instance().downloadPathUpdated();
        }
        const QString saveAs = QDir::toNativeSeparators(settings->getStringValue(saveAsKey, QString()));
        if (!saveAs.isEmpty() && !QFileInfo::exists(saveAs))
            settings->setStringValue(saveAsKey, QString());
        QString folder = QDir::toNativeSeparators(settings->getStringValue(userKey, QString()));
        if (folder.isEmpty())
            folder = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        return QFileInfo(folder).canonicalFilePath();
    }

    QString getSaveAsPath()
    {
        const QString saveAs = getGuiSettings()->getStringValue("download_directory_save_as", QString());
        return saveAs.isEmpty() ? getDownloadPath() : QDir::toNativeSeparators(saveAs);
    }

    void migrateDownloadPath()
    {
        auto settings = getGuiSettings();
        const QString old = settings->getStringValue("download_directory", QString());
        if (old.isEmpty())
            return;
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        const QString productFolder = downloads + QLatin1Char('/') + config::get().qstring_value(config::values::product_name);
        if (sameFolder(old, downloads) || sameFolder(old, productFolder))
        {
            settings->setStringValue(QStringLiteral("download_directory"), QString());
            return;
        }
        // a folder the user has chosen since wins over the old one
        if (settings->getStringValue("user_download_directory", QString()).isEmpty())
            settings->setStringValue(QStringLiteral("user_download_directory"), old);
    }

    bool checkFoldersView()
    {
        return getGuiSettings()->getIntValue("settings_folders_view", 0) != 1;
    }

    std::string getAccountSettingName(const std::string& _name)
    {
        return getMyInfo()->aimId().toStdString() + '/' + _name;
    }
} // namespace Ui

#include "gui/url_config.h"

#include <QVariantList>

#include "common.shared/config/config.h"
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace Ui
{
    namespace
    {
        namespace url_config_detail
        {
            QVariant toVariant(const rapidjson::Value& _value)
            {
                if (_value.IsString())
                    return QString::fromUtf8(_value.GetString(), int(_value.GetStringLength()));
                if (_value.IsBool())
                    return _value.GetBool();
                if (_value.IsInt64())
                    return qint64(_value.GetInt64());
                if (_value.IsNumber())
                    return _value.GetDouble();
                if (_value.IsArray())
                {
                    QVariantList list;
                    for (const auto& item : _value.GetArray())
                        list.append(toVariant(item));
                    return list;
                }
                if (_value.IsObject())
                {
                    QVariantMap map;
                    for (const auto& member : _value.GetObject())
                        map.insert(QString::fromUtf8(member.name.GetString(), int(member.name.GetStringLength())), toVariant(member.value));
                    return map;
                }
                return QVariant();
            }
        } // namespace url_config_detail
    }     // namespace

    void UrlConfig::updateUrls(const QVariantMap& _hosts)
    {
        profile_ = _hosts.value(QStringLiteral("profile")).toString();
        authUrl_ = _hosts.value(QStringLiteral("auth_url")).toString();
        profileDomains_ = _hosts.value(QStringLiteral("profileParsing")).toStringList();
        mailWin_ = _hosts.value(QStringLiteral("mailWin")).toString();
        glentaAuthUrl_ = _hosts.value(QStringLiteral("glenta_auth_url")).toString();
        files_ = _hosts.value(QStringLiteral("files")).toString();
        filesParsing_.clear();
        for (const auto& host : _hosts.value(QStringLiteral("filesParsing")).toList())
            filesParsing_.push_back(host.toString());
    }

    QVector<QString> UrlConfig::getFilesParsingHosts() const
    {
        auto hosts = filesParsing_;
        const auto extra = config::get().string_value(config::values::additional_fs_parser_urls_csv);
        for (const auto& part : QString::fromUtf8(extra.data(), int(extra.size())).split(u',', Qt::SkipEmptyParts))
            hosts.push_back(part);
        return hosts;
    }

    bool UrlConfig::updateFromJson(const QByteArray& _json, QString& _error)
    {
        rapidjson::Document doc;
        doc.Parse(_json.constData(), size_t(_json.size()));
        if (doc.HasParseError())
        {
            _error = QString::fromUtf8(rapidjson::GetParseError_En(doc.GetParseError()));
            return false;
        }
        updateUrls(doc.IsObject() ? url_config_detail::toVariant(doc).toMap() : QVariantMap());
        return true;
    }

    UrlConfig& getUrlConfig()
    {
        static UrlConfig config;
        return config;
    }
} // namespace Ui

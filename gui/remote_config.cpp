#include "gui/remote_config.h"

#include <atomic>
#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/coll_helper.h"

namespace Logic
{
    // The document is never changed in place: an update swaps in a new one, so a reader that
    // holds the old pointer keeps a consistent document. The spin lock covers only the pointer.
    class RemoteConfigValues
    {
    public:
        RemoteConfigValues() : document_(std::make_shared<rapidjson::Document>()) { document_->SetObject(); }

        void install(std::shared_ptr<rapidjson::Document> _document)
        {
            lock();
            document_.swap(_document);
            loaded_.exchange(true);
            unlock();
            // the old document goes here, after the lock is free
        }

        std::shared_ptr<const rapidjson::Document> document() const
        {
            if (!loaded_.load())
                return nullptr;
            lock();
            std::shared_ptr<const rapidjson::Document> copy = document_;
            unlock();
            return copy;
        }

    private:
        void lock() const
        {
            while (spin_.exchange(1, std::memory_order_acquire) != 0)
            {
            }
        }
        void unlock() const { spin_.store(0, std::memory_order_release); }

        std::atomic<bool> loaded_{false};
        mutable std::atomic<int32_t> spin_{0};
        std::shared_ptr<rapidjson::Document> document_;
    };

    RemoteConfigValues& getRemoteConfigValues()
    {
        static RemoteConfigValues values;
        return values;
    }

    namespace
    {
        namespace remote_detail
        {
            // Calls _take with the member when there is one; holds the document meanwhile.
            template <class T, class Take> T lookup(const char* _key, T _default, Take&& _take)
            {
                const auto doc = getRemoteConfigValues().document();
                if (!doc || !doc->IsObject() || !_key)
                    return _default;
                const auto it = doc->FindMember(_key);
                if (it == doc->MemberEnd())
                    return _default;
                return _take(it->value, std::move(_default));
            }

            std::string compactJson(const rapidjson::Value& _value)
            {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                _value.Accept(writer);
                return std::string(buffer.GetString(), buffer.GetSize());
            }
        } // namespace remote_detail
    }     // namespace

    void updateRemoteConfigText(const std::string& _data)
    {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(_data.data(), _data.size());
        if (doc->HasParseError())
            return;
        getRemoteConfigValues().install(std::move(doc));
    }

    void updateRemoteConfig(const core::coll_helper& _collection)
    {
        if (!_collection.is_value_exist("data"))
            return;
        updateRemoteConfigText(_collection.get_value_as_string("data"));
    }

    bool remoteConfigBool(const char* _key, bool _default)
    {
        return remote_detail::lookup(_key, _default, [](const rapidjson::Value& _v, bool _d) { return _v.IsBool() ? _v.GetBool() : _d; });
    }

    int32_t remoteConfigInt(const char* _key, int32_t _default)
    {
        return remote_detail::lookup(_key, _default, [](const rapidjson::Value& _v, int32_t _d) { return _v.IsInt() ? _v.GetInt() : _d; });
    }

    int64_t remoteConfigInt64(const char* _key, int64_t _default)
    {
        return remote_detail::lookup(_key, _default,
                                     [](const rapidjson::Value& _v, int64_t _d) { return _v.IsInt64() ? _v.GetInt64() : _d; });
    }

    QString remoteConfigString(const char* _key, const QString& _default)
    {
        return remote_detail::lookup(_key, _default,
                                     [](const rapidjson::Value& _v, QString _d)
                                     { return _v.IsString() ? QString::fromUtf8(_v.GetString(), int(_v.GetStringLength())) : _d; });
    }

    std::string remoteConfigStdString(const char* _key, const std::string& _default)
    {
        return remote_detail::lookup(_key, _default,
                                     [](const rapidjson::Value& _v, std::string _d)
                                     { return _v.IsString() ? std::string(_v.GetString(), _v.GetStringLength()) : _d; });
    }

    QString remoteConfigJson(const char* _key, const QString& _default)
    {
        return remote_detail::lookup(_key, _default,
                                     [](const rapidjson::Value& _v, QString _d) {
                                         return (_v.IsObject() || _v.IsArray()) ? QString::fromStdString(remote_detail::compactJson(_v))
                                                                                : _d;
                                     });
    }

    std::string remoteConfigJsonStdString(const char* _key, const std::string& _default)
    {
        return remote_detail::lookup(_key, _default,
                                     [](const rapidjson::Value& _v, std::string _d)
                                     { return (_v.IsObject() || _v.IsArray()) ? remote_detail::compactJson(_v) : _d; });
    }
} // namespace Logic

#include "quorix.h"

#include <atomic>
#include <memory>
#include <mutex>

#include <rapidjson/document.h>

namespace quorixlib
{
    namespace
    {
        // The loaded values are never changed in place, only replaced whole, so a reader
        // copies the reference and looks up without holding the lock.
        struct value_store
        {
            std::atomic<bool> loaded{false};
            std::mutex mutex;
            std::shared_ptr<const rapidjson::Document> values;
        };

        value_store& store()
        {
            static value_store s;
            return s;
        }

        std::shared_ptr<const rapidjson::Document> current_values()
        {
            auto& s = store();
            if (!s.loaded.load(std::memory_order_acquire))
                return {};
            std::lock_guard<std::mutex> lock(s.mutex);
            return s.values;
        }

        const rapidjson::Value* find(const rapidjson::Document& _values, const char* _key)
        {
            if (!_key || !_values.IsObject())
                return nullptr;
            const auto it = _values.FindMember(_key);
            return it == _values.MemberEnd() ? nullptr : &it->value;
        }
    } // namespace

    bool value_bool(const char* _key, bool _default)
    {
        const auto values = current_values();
        if (!values)
            return _default;
        const auto v = find(*values, _key);
        return v && v->IsBool() ? v->GetBool() : _default;
    }

    int32_t value_int(const char* _key, int32_t _default)
    {
        const auto values = current_values();
        if (!values)
            return _default;
        const auto v = find(*values, _key);
        return v && v->IsInt() ? v->GetInt() : _default;
    }

    std::optional<int64_t> find_int64(const char* _key)
    {
        const auto values = current_values();
        if (!values)
            return std::nullopt;
        const auto v = find(*values, _key);
        if (v && v->IsInt64())
            return v->GetInt64();
        return std::nullopt;
    }

    std::string value_string(const char* _key, std::string_view _default)
    {
        const auto values = current_values();
        const auto v = values ? find(*values, _key) : nullptr;
        if (v && v->IsString())
            return std::string(v->GetString(), v->GetStringLength());
        return std::string(_default);
    }

    bool publish_values(std::string_view _config_object_json)
    {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(_config_object_json.data(), _config_object_json.size());
        if (doc->HasParseError() || !doc->IsObject())
            return false;

        auto& s = store();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.values = std::move(doc);
        }
        s.loaded.store(true, std::memory_order_release);
        return true;
    }

    namespace testing
    {
        bool set_values(std::string_view _config_object_json)
        {
            return publish_values(_config_object_json);
        }

        void clear_values()
        {
            auto& s = store();
            s.loaded.store(false, std::memory_order_release);
            std::lock_guard<std::mutex> lock(s.mutex);
            s.values.reset();
        }
    } // namespace testing
} // namespace quorixlib

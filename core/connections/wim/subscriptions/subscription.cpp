#include "subscription.h"

#include <typeinfo>

#include "libquorix/src/quorix.h"

namespace core::wim::subscriptions
{
    namespace
    {
        // Remote values are seconds; a wild one saturates instead of wrapping.
        std::chrono::nanoseconds from_seconds(int64_t _seconds)
        {
            int64_t ns = 0;
            if (__builtin_mul_overflow(_seconds, int64_t(1'000'000'000), &ns))
                ns = _seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
            return std::chrono::nanoseconds(ns);
        }

        std::chrono::nanoseconds remote_interval(const char* _key, int64_t _default_seconds)
        {
            return from_seconds(quorixlib::value_int64(_key, _default_seconds));
        }
    } // namespace

    bool subscription_base::equal(const subscription_base& _other) const
    {
        return type_ == _other.type_ && typeid(*this) == typeid(_other) && payload_equal(_other);
    }

    int64_t subscription_base::steady_now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    payload_subscription::payload_subscription(subscription_type _type, std::vector<std::string> _ids, const char* _key, bool _hidden)
        : subscription_base(_type)
        , ids_(std::move(_ids))
        , key_(_key)
        , hidden_(_hidden)
    {
    }

    void payload_subscription::add_payload(rapidjson::Value& _data, rapidjson::Document::AllocatorType& _a) const
    {
        _data.AddMember(rapidjson::StringRef(key_), rapidjson::Value(rapidjson::kArrayType), _a);
        append_payload(_data, _a);
    }

    void payload_subscription::append_payload(rapidjson::Value& _data, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_data.IsObject())
            return;
        const auto it = _data.FindMember(key_);
        if (it == _data.MemberEnd() || !it->value.IsArray())
            return;
        for (const auto& id : ids_)
            it->value.PushBack(rapidjson::StringRef(id.data(), rapidjson::SizeType(id.size())), _a);
    }

    std::vector<std::string> payload_subscription::hidden_log_keys() const
    {
        if (hidden_)
            return {key_};
        return {};
    }

    bool payload_subscription::payload_equal(const subscription_base& _other) const
    {
        const auto other = dynamic_cast<const payload_subscription*>(&_other);
        return other && ids_ == other->ids_;
    }

    antivirus_subscription::antivirus_subscription(std::vector<std::string> _file_hashes)
        : payload_subscription(subscription_type::antivirus, std::move(_file_hashes), "fileHashes", true)
    {
    }

    std::chrono::nanoseconds antivirus_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_antivirus", 570);
    }

    status_subscription::status_subscription(std::vector<std::string> _contacts)
        : payload_subscription(subscription_type::status, std::move(_contacts), "contacts", false)
    {
    }

    std::chrono::nanoseconds status_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_status", 60);
    }

    call_room_info_subscription::call_room_info_subscription(std::vector<std::string> _room_ids)
        : payload_subscription(subscription_type::call_room_info, std::move(_room_ids), "roomIds", false)
    {
    }

    std::chrono::nanoseconds call_room_info_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_call_room_info", 270);
    }

    thread_subscription::thread_subscription(std::vector<std::string> _thread_ids)
        : payload_subscription(subscription_type::thread_update, std::move(_thread_ids), "threads", false)
    {
    }

    std::chrono::nanoseconds thread_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_thread", 60);
    }

    task_subscription::task_subscription(std::vector<std::string> _task_ids)
        : payload_subscription(subscription_type::task, std::move(_task_ids), "tasks", false)
    {
    }

    std::chrono::nanoseconds task_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_task", 60);
    }

    tasks_counter_subscription::tasks_counter_subscription()
        : counter_subscription(subscription_type::tasks_counter)
    {
    }

    std::chrono::nanoseconds tasks_counter_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_tasks_counter", 900);
    }

    mails_counter_subscription::mails_counter_subscription()
        : counter_subscription(subscription_type::mails_counter)
    {
    }

    std::chrono::nanoseconds mails_counter_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_mails_counter", 900);
    }

    cloud_status_subscription::cloud_status_subscription(std::vector<std::string> _file_hashes)
        : payload_subscription(subscription_type::cloud_file_status, std::move(_file_hashes), "fileHashes", true)
    {
    }

    std::chrono::nanoseconds cloud_status_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_cloud", 300);
    }

    user_state_subscription::user_state_subscription(std::vector<std::string> _contacts)
        : payload_subscription(subscription_type::user_state, std::move(_contacts), "contacts", false)
    {
    }

    std::chrono::nanoseconds user_state_subscription::renew_interval() const
    {
        return from_seconds(quorixlib::value_int("subscr_renew_interval_user_state", 300));
    }

    mini_apps_settings_subscription::mini_apps_settings_subscription()
        : counter_subscription(subscription_type::mini_apps_settings)
    {
    }

    std::chrono::nanoseconds mini_apps_settings_subscription::renew_interval() const
    {
        return remote_interval("subscr_renew_interval_mini_apps_settings", 300);
    }
} // namespace core::wim::subscriptions

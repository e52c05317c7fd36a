#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "subscription_type.h"

namespace core::wim::subscriptions
{
    // One wish for events of a kind the service sends only to subscribers. It lapses on the service
    // unless it is sent again within its renewal interval.
    class subscription_base
    {
    public:
        static constexpr int64_t never = std::numeric_limits<int64_t>::min();

        explicit subscription_base(subscription_type _type)
            : type_(_type)
        {
        }
        virtual ~subscription_base() = default;

        // Adds the payload key with an empty array to _data, then appends the payload.
        virtual void add_payload(rapidjson::Value& _data, rapidjson::Document::AllocatorType& _a) const = 0;
        // Appends the payload to the array under the payload key; nothing when the key is missing.
        // The strings are referenced, not copied: the subscription must outlive the document.
        virtual void append_payload(rapidjson::Value& _data, rapidjson::Document::AllocatorType& _a) const = 0;
        // Read from the remote configuration on every call.
        virtual std::chrono::nanoseconds renew_interval() const = 0;
        // Keys whose array values are masked in request logs.
        virtual std::vector<std::string> hidden_log_keys() const { return {}; }
        virtual bool payload_equal(const subscription_base& _other) const = 0;

        // Same kind, same class and same payload.
        bool equal(const subscription_base& _other) const;

        subscription_type get_type() const { return type_; }

        // Steady-clock nanoseconds of the last hand-out for sending, or never.
        int64_t renewal_time() const { return renewal_time_; }
        bool has_renewal_time() const { return renewal_time_ != never; }
        void reset_renewal() { renewal_time_ = never; }
        void mark_renewed() { mark_renewed(steady_now()); }
        void mark_renewed(int64_t _now) { renewal_time_ = _now; }

        static int64_t steady_now();

    private:
        const subscription_type type_;
        int64_t renewal_time_ = never;
    };

    // A kind that names the objects it is about (files, contacts, rooms, threads, tasks).
    class payload_subscription : public subscription_base
    {
    public:
        const std::vector<std::string>& get_ids() const { return ids_; }

        void add_payload(rapidjson::Value& _data, rapidjson::Document::AllocatorType& _a) const override;
        void append_payload(rapidjson::Value& _data, rapidjson::Document::AllocatorType& _a) const override;
        std::vector<std::string> hidden_log_keys() const override;
        bool payload_equal(const subscription_base& _other) const override;

    protected:
        payload_subscription(subscription_type _type, std::vector<std::string> _ids, const char* _key, bool _hidden);

    private:
        const std::vector<std::string> ids_;
        const char* const key_;
        // file hashes stay out of logs unless full logging is on
        const bool hidden_;
    };

    // A kind without payload: one per account.
    class counter_subscription : public subscription_base
    {
    public:
        void add_payload(rapidjson::Value&, rapidjson::Document::AllocatorType&) const override {}
        void append_payload(rapidjson::Value&, rapidjson::Document::AllocatorType&) const override {}
        bool payload_equal(const subscription_base&) const override { return true; }

    protected:
        using subscription_base::subscription_base;
    };

    class antivirus_subscription : public payload_subscription
    {
    public:
        explicit antivirus_subscription(std::vector<std::string> _file_hashes);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class status_subscription : public payload_subscription
    {
    public:
        explicit status_subscription(std::vector<std::string> _contacts);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class call_room_info_subscription : public payload_subscription
    {
    public:
        explicit call_room_info_subscription(std::vector<std::string> _room_ids);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class thread_subscription : public payload_subscription
    {
    public:
        explicit thread_subscription(std::vector<std::string> _thread_ids);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class task_subscription : public payload_subscription
    {
    public:
        explicit task_subscription(std::vector<std::string> _task_ids);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class tasks_counter_subscription : public counter_subscription
    {
    public:
        tasks_counter_subscription();
        std::chrono::nanoseconds renew_interval() const override;
    };

    class mails_counter_subscription : public counter_subscription
    {
    public:
        mails_counter_subscription();
        std::chrono::nanoseconds renew_interval() const override;
    };

    class cloud_status_subscription : public payload_subscription
    {
    public:
        explicit cloud_status_subscription(std::vector<std::string> _file_hashes);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class user_state_subscription : public payload_subscription
    {
    public:
        explicit user_state_subscription(std::vector<std::string> _contacts);
        std::chrono::nanoseconds renew_interval() const override;
    };

    class mini_apps_settings_subscription : public counter_subscription
    {
    public:
        mini_apps_settings_subscription();
        std::chrono::nanoseconds renew_interval() const override;
    };
} // namespace core::wim::subscriptions

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/thread_parent_topic.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"
#include "lastseen.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // One member of a list of users with their presence.
    struct chat_member
    {
        std::string sn;
        std::string role;
        lastseen lastseen_;
        std::optional<int64_t> can_remove_till;
    };

    // One thread's subscriber count, whether the user follows it and its top subscribers.
    struct thread_info
    {
        std::string thread_id;
        bool you_subscriber = false;
        int32_t subscribers_count = 0;
        std::vector<chat_member> top_subscribers;
        archive::persons_map persons = std::make_shared<archive::persons_map::element_type>();

        int32_t unserialize(const rapidjson::Value& _results);
        void serialize(coll_helper& _coll) const;
    };

    // One page of a thread's subscribers.
    struct thread_subscribers
    {
        // not in the answer: the request that asked fills it in
        std::string thread_id;
        std::string cursor;
        std::vector<chat_member> subscribers;
        archive::persons_map persons = std::make_shared<archive::persons_map::element_type>();

        int32_t unserialize(const rapidjson::Value& _results);
        void serialize(coll_helper& _coll) const;
    };

    // Creates a thread under a parent topic ("thread/add").
    class thread_add : public kestrum_packet, public persons_packet
    {
    public:
        thread_add(wim_packet_params _params, archive::thread_parent_topic _topic);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "thread/add"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const std::string& get_thread_id() const { return thread_id_; }
        const archive::persons_map& get_persons() const override { return persons_; }

    private:
        archive::thread_parent_topic topic_;
        std::string thread_id_;
        archive::persons_map persons_;
    };

    // Starts ("thread/subscribe") or stops ("thread/unsubscribe") following one thread.
    class thread_subscription_packet : public kestrum_packet
    {
    public:
        thread_subscription_packet(wim_packet_params _params, std::string_view _thread_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t get_min_api_version() const override { return first_api_version(); }

    private:
        std::string thread_id_;
    };

    class thread_subscribe : public thread_subscription_packet
    {
    public:
        using thread_subscription_packet::thread_subscription_packet;
        std::string_view get_method() const override { return "thread/subscribe"; }
    };

    class thread_unsubscribe : public thread_subscription_packet
    {
    public:
        using thread_subscription_packet::thread_subscription_packet;
        std::string_view get_method() const override { return "thread/unsubscribe"; }
    };

    // One thread's information ("thread/get").
    class get_thread_info : public kestrum_packet, public persons_packet
    {
    public:
        get_thread_info(wim_packet_params _params, std::string _thread_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "thread/get"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        bool resend_after_temporary_error() const override { return true; }

        const thread_info& get_result() const { return result_; }
        // The answer's names are not read: the map stays empty.
        const archive::persons_map& get_persons() const override { return result_.persons; }

    private:
        std::string thread_id_;
        thread_info result_;
    };

    // A page of a thread's subscribers, all of them or those whose names match a keyword.
    class thread_subscribers_page_packet : public kestrum_packet, public persons_packet
    {
    public:
        bool is_status_ok() const override;

        const thread_subscribers& get_result() const { return result_; }
        bool get_reset_pages() const { return reset_pages_; }
        const archive::persons_map& get_persons() const override { return result_.persons; }
        int32_t get_min_api_version() const override { return first_api_version(); }

    protected:
        thread_subscribers_page_packet(wim_packet_params _params, std::string_view _thread_id, std::string_view _role,
                                       std::string_view _keyword, int32_t _page_size, std::string_view _cursor);

        // _with_filter adds the keyword filter to a first page.
        int32_t build_request(const std::shared_ptr<http_request_simple>& _request, bool _with_filter);
        int32_t read_page(const rapidjson::Value& _results);

        std::string thread_id_;
        // kept for the session; the service is not told
        std::string role_;
        std::string keyword_;
        int32_t page_size_;
        std::string cursor_;
        bool reset_pages_ = false;
        thread_subscribers result_;
    };

    class get_thread_subscribers : public thread_subscribers_page_packet
    {
    public:
        get_thread_subscribers(wim_packet_params _params, std::string_view _thread_id, std::string_view _role, int32_t _page_size,
                               std::string_view _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "thread/subscribers/get"; }
        int32_t get_priority() const override { return 3; }
    };

    class search_thread_subscribers : public thread_subscribers_page_packet
    {
    public:
        search_thread_subscribers(wim_packet_params _params, std::string_view _thread_id, std::string_view _role, std::string_view _keyword,
                                  int32_t _page_size, std::string_view _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "thread/subscribers/search"; }
    };

    // Whether the user follows a chat's new threads, optionally also its existing ones ("thread/autosubscribe").
    class thread_autosubscribe : public kestrum_packet
    {
    public:
        thread_autosubscribe(wim_packet_params _params, std::string _chat_id, bool _enable, bool _with_existing);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "thread/autosubscribe"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        int32_t get_priority() const override { return 3; }

    private:
        std::string chat_id_;
        bool enable_;
        bool with_existing_;
    };
} // namespace core::wim

#include "thread_requests.h"

#include "aimsid_log_filter.h"
#include "core/coll_helper.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/record_helpers.h"
#include "core/connections/wim/log_markers.h"

namespace core::wim
{
    namespace thread_requests_detail
    {
        namespace records = tools::records;

        // "sn" and the presence of each element; an element without "sn" still counts.
        void read_members(const rapidjson::Value& _results, const char* _name, std::vector<chat_member>& _out)
        {
            const auto list = records::find(_results, _name);
            if (!list || !list->IsArray())
                return;
            _out.reserve(_out.size() + list->Size());
            for (const auto& element : list->GetArray())
            {
                chat_member member;
                if (element.IsObject())
                {
                    records::read_string(element, "sn", member.sn);
                    member.lastseen_.unserialize(element);
                }
                _out.push_back(std::move(member));
            }
        }

        void write_members(coll_helper& _coll, std::string_view _name, std::string_view _id_key, const std::vector<chat_member>& _members)
        {
            std::vector<coll_helper> items;
            items.reserve(_members.size());
            for (const auto& member : _members)
            {
                auto child = records::make_child(_coll);
                if (!member.sn.empty())
                    child.set_value_as_string(_id_key, member.sn);
                member.lastseen_.serialize(child);
                items.push_back(std::move(child));
            }
            records::add_collection_array(_coll, _name, items);
        }
    } // namespace thread_requests_detail

    int32_t thread_info::unserialize(const rapidjson::Value& _results)
    {
        namespace records = tools::records;
        if (!_results.IsObject())
            return 0;
        records::read_int(_results, "subscribersCount", subscribers_count);
        records::read_string(_results, "threadId", thread_id);
        if (const auto you = records::find(_results, "you"); you && you->IsObject())
            records::read_flag(*you, "subscriber", you_subscriber);
        thread_requests_detail::read_members(_results, "topSubscribers", top_subscribers);
        return 0;
    }

    void thread_info::serialize(coll_helper& _coll) const
    {
        if (!thread_id.empty())
            _coll.set_value_as_string("thread_id", thread_id);
        _coll.set_value_as_int("subscribers_count", subscribers_count);
        _coll.set_value_as_bool("you_subscriber", you_subscriber);
        thread_requests_detail::write_members(_coll, "top_subscribers", "sn", top_subscribers);
    }

    int32_t thread_subscribers::unserialize(const rapidjson::Value& _results)
    {
        tools::records::read_string(_results, "cursor", cursor);
        thread_requests_detail::read_members(_results, "subscribers", subscribers);
        // the session may already hold the map: keep the object, replace what it holds
        *persons = std::move(*parse_persons(_results));
        return 0;
    }

    void thread_subscribers::serialize(coll_helper& _coll) const
    {
        if (!thread_id.empty())
            _coll.set_value_as_string("aimid", thread_id);
        if (!cursor.empty())
            _coll.set_value_as_string("cursor", cursor);
        thread_requests_detail::write_members(_coll, "subscribers", "aimid", subscribers);
    }

    thread_add::thread_add(wim_packet_params _params, archive::thread_parent_topic _topic)
        : kestrum_packet(std::move(_params)), topic_(std::move(_topic)), persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    int32_t thread_add::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value topic(rapidjson::kObjectType);
        topic_.serialize(topic, a);
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("parentTopic", std::move(topic), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t thread_add::parse_results(const rapidjson::Value& _results)
    {
        if (!tools::records::read_string(_results, "threadId", thread_id_))
            return wpie_json_parse_error;
        *persons_ = std::move(*parse_persons(_results));
        return wpie_success;
    }

    thread_subscription_packet::thread_subscription_packet(wim_packet_params _params, std::string_view _thread_id)
        : kestrum_packet(std::move(_params)), thread_id_(_thread_id)
    {
    }

    int32_t thread_subscription_packet::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("threadId", tools::records::make_string(thread_id_, a), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    get_thread_info::get_thread_info(wim_packet_params _params, std::string _thread_id)
        : kestrum_packet(std::move(_params)), thread_id_(std::move(_thread_id))
    {
    }

    int32_t get_thread_info::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("threadId", tools::records::make_string(thread_id_, a), a);
        doc.AddMember("params", std::move(params), a);
        setup_json_request(doc, a, _request, get_method(), false);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        if (!get_params().full_log)
            filter.add_message_markers();
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t get_thread_info::parse_results(const rapidjson::Value& _results)
    {
        result_.unserialize(_results);
        return wpie_success;
    }

    thread_subscribers_page_packet::thread_subscribers_page_packet(wim_packet_params _params, std::string_view _thread_id,
                                                                   std::string_view _role, std::string_view _keyword, int32_t _page_size,
                                                                   std::string_view _cursor)
        : kestrum_packet(std::move(_params)), thread_id_(_thread_id), role_(_role), keyword_(_keyword), page_size_(_page_size),
          cursor_(_cursor)
    {
    }

    bool thread_subscribers_page_packet::is_status_ok() const
    {
        return get_status_code() == 20000 || get_status_code() == 20002;
    }

    int32_t thread_subscribers_page_packet::build_request(const std::shared_ptr<http_request_simple>& _request, bool _with_filter)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("threadId", tools::records::make_string(thread_id_, a), a);
        // a cursor continues the listing it names: size and filter are the first page's
        if (!cursor_.empty())
        {
            params.AddMember("cursor", tools::records::make_string(cursor_, a), a);
        }
        else
        {
            params.AddMember("pageSize", uint32_t(page_size_), a);
            if (_with_filter)
            {
                rapidjson::Value filter(rapidjson::kObjectType);
                filter.AddMember("keyword", tools::records::make_string(keyword_, a), a);
                params.AddMember("filter", std::move(filter), a);
            }
        }
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t thread_subscribers_page_packet::read_page(const rapidjson::Value& _results)
    {
        if (get_status_code() == 20002)
            reset_pages_ = true;
        result_.unserialize(_results);
        return wpie_success;
    }

    get_thread_subscribers::get_thread_subscribers(wim_packet_params _params, std::string_view _thread_id, std::string_view _role,
                                                   int32_t _page_size, std::string_view _cursor)
        : thread_subscribers_page_packet(std::move(_params), _thread_id, _role, {}, _page_size, _cursor)
    {
    }

    int32_t get_thread_subscribers::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        return build_request(_request, false);
    }

    int32_t get_thread_subscribers::parse_results(const rapidjson::Value& _results)
    {
        read_page(_results);
        result_.thread_id = thread_id_;
        return wpie_success;
    }

    search_thread_subscribers::search_thread_subscribers(wim_packet_params _params, std::string_view _thread_id, std::string_view _role,
                                                         std::string_view _keyword, int32_t _page_size, std::string_view _cursor)
        : thread_subscribers_page_packet(std::move(_params), _thread_id, _role, _keyword, _page_size, _cursor)
    {
    }

    int32_t search_thread_subscribers::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        return build_request(_request, true);
    }

    int32_t search_thread_subscribers::parse_results(const rapidjson::Value& _results)
    {
        return read_page(_results);
    }

    thread_autosubscribe::thread_autosubscribe(wim_packet_params _params, std::string _chat_id, bool _enable, bool _with_existing)
        : kestrum_packet(std::move(_params)), chat_id_(std::move(_chat_id)), enable_(_enable), with_existing_(_with_existing)
    {
    }

    int32_t thread_autosubscribe::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("chatId", tools::records::make_string(chat_id_, a), a);
        params.AddMember("enable", enable_, a);
        params.AddMember("withExisting", with_existing_, a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }
} // namespace core::wim

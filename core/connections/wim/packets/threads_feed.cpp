#include "threads_feed.h"

#include "aimsid_log_filter.h"
#include "core/coll_helper.h"
#include "core/connections/wim/log_markers.h"
#include "core/connections/wim/wim_history.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    thread_feed_item::thread_feed_item()
    {
        parent_topic.set_message_id(-1);
    }

    void thread_feed_item::unserialize(const rapidjson::Value& _thread, const archive::persons_map& _persons)
    {
        namespace records = tools::records;
        if (const auto topic = records::find(_thread, "parentTopic"))
            parent_topic.unserialize(*topic);
        records::read_string(_thread, "threadId", thread_id);
        if (_thread.IsObject())
        {
            records::read_int64(_thread, "olderMsgId", older_msg_id);
            records::read_int64(_thread, "repliesCount", replies_count);
            records::read_int64(_thread, "unreadCnt", unread_count);
        }
        if (const auto list = records::find(_thread, "messages"); list && list->IsArray())
            parse_history_messages_array(*list, -1, thread_id, messages, _persons);
        if (const auto pinned = records::find(_thread, "pinned"); pinned && pinned->IsArray())
        {
            archive::history_block roots;
            reverse_parse_history_messages_range(pinned->Begin(), pinned->End(), -1, thread_id, roots, _persons);
            if (!roots.empty())
            {
                parent_message = *roots.front();
                parent_message.set_thread_id(thread_id);
            }
        }
    }

    void thread_feed_item::serialize(coll_helper& _coll, int32_t _time_offset) const
    {
        parent_topic.serialize(_coll);
        auto parent = tools::records::make_child(_coll);
        parent_message.serialize(parent.get(), int64_t(_time_offset));
        tools::records::add_collection(_coll, "parent_message", parent);
        if (!thread_id.empty())
            _coll.set_value_as_string("thread_id", thread_id);
        _coll.set_value_as_int64("older_msg_id", older_msg_id);
        _coll.set_value_as_int64("replies_count", replies_count);
        _coll.set_value_as_int64("unread_count", unread_count);
        std::vector<coll_helper> items;
        items.reserve(messages.size());
        for (const auto& message : messages)
        {
            auto child = tools::records::make_child(_coll);
            message->serialize(child.get(), int64_t(_time_offset));
            items.push_back(std::move(child));
        }
        tools::records::add_collection_array(_coll, "messages", items);
    }

    get_threads_feed::get_threads_feed(wim_packet_params _params, const std::string& _cursor)
        : kestrum_packet(std::move(_params)), cursor_(_cursor), persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    int32_t get_threads_feed::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("pageSize", 10, a);
        params.AddMember("cursor", tools::records::make_string(cursor_, a), a);
        rapidjson::Value filter(rapidjson::kObjectType);
        filter.AddMember("type", "all", a);
        params.AddMember("filter", std::move(filter), a);
        doc.AddMember("params", std::move(params), a);
        setup_json_request(doc, a, _request, get_method(), false);

        log_replace_functor masking;
        log_markers::add_json_value(masking, "aimsid", aimsid_range_evaluator());
        if (!get_params().full_log)
            masking.add_message_markers();
        _request->set_replace_log_function([masking](tools::binary_stream& _stream) { masking(_stream); });
        return wpie_success;
    }

    bool get_threads_feed::is_status_ok() const
    {
        return get_status_code() == 20000 || get_status_code() == 20002;
    }

    int32_t get_threads_feed::parse_results(const rapidjson::Value& _results)
    {
        if (get_status_code() == 20002)
            reset_page_ = true;
        *persons_ = std::move(*parse_persons(_results));
        if (const auto list = tools::records::find(_results, "threads"); list && list->IsArray())
        {
            threads_.reserve(list->Size());
            for (const auto& element : list->GetArray())
            {
                thread_feed_item item;
                item.unserialize(element, persons_);
                threads_.push_back(std::move(item));

                archive::thread_update update;
                update.set_parent_topic(archive::thread_parent_topic({}, {}, -1));
                update.unserialize(element);
                // every thread of the feed is one the user follows
                update.set_subscriber(true);
                thread_updates_.push_back(std::move(update));
            }
        }
        cursor_.clear();
        tools::records::read_string(_results, "cursor", cursor_);
        return wpie_success;
    }
} // namespace core::wim

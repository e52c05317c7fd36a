#include "get_history.h"

#include <QtDebug>

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    void history_answer::read_head(const rapidjson::Value& _results, std::string_view _aimid, int64_t* _older_msgid)
    {
        using namespace tools::records;
        auto& state = *dlg_state;
        if (const auto unreads = find(_results, "unreadCnt"); unreads && unreads->IsUint())
            state.set_unreads(unreads->GetUint());
        if (const auto mentions = find(_results, "unreadMentionMeCount"); mentions && mentions->IsUint())
            state.set_unread_mention_count(mentions->GetUint());
        if (_older_msgid)
            read_int64(_results, "olderMsgId", *_older_msgid);
        if (int64_t last = 0; read_int64(_results, "lastMsgId", last))
            state.set_last_msgid(last);

        if (const auto yours = find(_results, "yours"); yours && yours->IsObject())
        {
            if (int64_t id = 0; read_int64(*yours, "lastRead", id))
                state.set_yours_last_read(id);
            if (int64_t id = 0; read_int64(*yours, "lastReadMention", id))
                state.set_last_read_mention(id);
        }
        if (const auto theirs = find(_results, "theirs"); theirs && theirs->IsObject())
        {
            if (int64_t id = 0; read_int64(*theirs, "lastDelivered", id))
                state.set_theirs_last_delivered(id);
            if (int64_t id = 0; read_int64(*theirs, "lastRead", id))
                state.set_theirs_last_read(id);
        }
        if (std::string version; read_string(_results, "patchVersion", version) && !version.empty())
            state.set_history_patch(std::move(version));

        qDebug("parsing incoming history from a server contact=<%s> history-patch=<%s>", std::string(_aimid).c_str(),
               state.get_history_patch_text().c_str());

        if (const auto patch = find(_results, "patch"))
            patches = parse_history_patches(*patch);
        persons = parse_persons(_results);
        if (const auto heads = find(_results, "lastMessageHeads"); heads && heads->IsArray())
            state.set_heads(parse_last_message_heads(*heads, persons));
    }

    void history_answer::read_tail(const rapidjson::Value& _results, std::string_view _aimid)
    {
        using namespace tools::records;
        auto& state = *dlg_state;
        if (const auto it = persons->find(std::string(_aimid)); it != persons->end())
        {
            state.set_friendly(it->second.friendly);
            state.set_official(it->second.official.value_or(false));
        }

        archive::history_block pinned;
        if (parse_history_messages(_results, "pinned", -1, _aimid, pinned, persons, history_order_newest_first) && !pinned.empty())
            state.set_pinned_message(*pinned.front());

        if (const auto no_recents = find(_results, "noRecentsUpdate"))
        {
            if (const auto flag = as_flag(*no_recents))
                state.set_no_recents_update(*flag);
        }
        if (const auto topic = find(_results, "parentTopic"); topic && topic->IsObject())
        {
            archive::thread_parent_topic parent;
            parent.unserialize(*topic);
            state.set_parent_topic(std::move(parent));
        }

        update_last_message(*messages, state);
        apply_history_patches(patches, *messages, unpinned, state);
    }

    void set_history_log_filter(http_request_simple& _request, bool _full_log)
    {
        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        if (!_full_log)
            filter.add_message_markers();
        _request.set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
    }

    get_history::get_history(wim_packet_params _params, const get_history_params& _history, const std::string& _locale)
        : kestrum_packet(std::move(_params)), params_(_history), locale_(_locale)
    {
    }

    int32_t get_history::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", params_.aimid, a);
        params.AddMember("fromMsgId", rapidjson::Value(params_.from_msg_id), a);
        if (params_.till_msg_id > 0)
            params.AddMember("tillMsgId", rapidjson::Value(params_.till_msg_id), a);
        params.AddMember("count", rapidjson::Value(params_.count), a);
        add_string(params, "patchVersion", params_.patch_version, a);
        if (!locale_.empty())
            add_string(params, "lang", locale_, a);
        rapidjson::Value mentions(rapidjson::kObjectType);
        mentions.AddMember("resolve", false, a);
        params.AddMember("mentions", std::move(mentions), a);

        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);

        qDebug("get history request initialized contact=<%s> patch-version=<%s>", params_.aimid.c_str(), params_.patch_version.c_str());
        set_history_log_filter(*_request, get_params().full_log);
        return wpie_success;
    }

    int32_t get_history::parse_results(const rapidjson::Value& _results)
    {
        answer_.read_head(_results, params_.aimid, &older_msgid_);
        const int32_t order = params_.count <= 0 ? history_order_newest_first : 0;
        if (!parse_history_messages(_results, "messages", older_msgid_, params_.aimid, *answer_.messages, answer_.persons, order))
            return wpie_invalid_response;
        answer_.read_tail(_results, params_.aimid);
        return wpie_success;
    }
} // namespace core::wim

#include "fetch_event_dlg_state.h"

#include <QtDebug>

#include "core/archive/thread_parent_topic.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/wim_history.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    namespace dlg_state_event_detail
    {
        using namespace core::tools::records;

        constexpr int32_t wrong_format = 15;

        bool read_uint32(const rapidjson::Value& _object, const char* _name, uint32_t& _out)
        {
            const auto v = find(_object, _name);
            if (!v || !v->IsUint())
                return false;
            _out = v->GetUint();
            return true;
        }

        template <class Set> void read_flag_into(const rapidjson::Value& _object, const char* _name, Set _set)
        {
            if (const auto v = find(_object, _name))
            {
                if (const auto flag = as_flag(*v))
                    _set(*flag);
            }
        }

        template <class Set> void read_int64_into(const rapidjson::Value& _object, const char* _name, Set _set)
        {
            int64_t value = 0;
            if (read_int64(_object, _name, value))
                _set(value);
        }

        // "tail" is sent newest first and read from its end; "intro" is read in order.
        bool read_message_list(const rapidjson::Value& _list, const std::string& _aimid, const archive::persons_map& _persons,
                               archive::history_block& _messages, int32_t _order)
        {
            int64_t older_msgid = -1;
            read_int64(_list, "olderMsgId", older_msgid);
            return parse_history_messages(_list, "messages", older_msgid, _aimid, _messages, _persons, _order);
        }
    } // namespace dlg_state_event_detail

    fetch_event_dlg_state::fetch_event_dlg_state()
        : tail_messages_(std::make_shared<archive::history_block>()), intro_messages_(std::make_shared<archive::history_block>()),
          persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    fetch_event_dlg_state::~fetch_event_dlg_state() = default;

    int32_t fetch_event_dlg_state::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace dlg_state_event_detail;
        const auto& data = _node_event_data;

        std::string aimid;
        int64_t last_msgid = 0;
        if (!read_string(data, "sn", aimid) || !read_int64(data, "lastMsgId", last_msgid))
        {
            qDebug("failed to parse incoming dlg state event");
            return wrong_format;
        }
        aimid_ = std::move(aimid);
        state_.set_last_msgid(last_msgid);

        uint32_t count = 0;
        if (read_uint32(data, "unreadCnt", count))
            state_.set_unreads(count);
        read_flag_into(data, "attention", [this](bool _v) { state_.set_attention(_v); });
        if (read_uint32(data, "unreadMentionMeCount", count))
            state_.set_unread_mention_count(count);
        read_int64_into(data, "lastReadMention", [this](int64_t _v) { state_.set_last_read_mention(_v); });

        if (const auto yours = find(data, "yours"); yours && yours->IsObject())
            read_int64_into(*yours, "lastRead", [this](int64_t _v) { state_.set_yours_last_read(_v); });
        if (const auto theirs = find(data, "theirs"); theirs && theirs->IsObject())
        {
            read_int64_into(*theirs, "lastRead", [this](int64_t _v) { state_.set_theirs_last_read(_v); });
            read_int64_into(*theirs, "lastDelivered", [this](int64_t _v) { state_.set_theirs_last_delivered(_v); });
        }

        std::string text;
        if (read_string(data, "patchVersion", text))
            state_.set_patch_version(std::move(text));
        read_int64_into(data, "delUpto", [this](int64_t _v) { state_.set_del_up_to(_v); });
        read_flag_into(data, "suspicious", [this](bool _v) { state_.set_suspicious(_v); });
        read_flag_into(data, "stranger", [this](bool _v) { state_.set_stranger(_v); });
        read_flag_into(data, "noRecentsUpdate", [this](bool _v) { state_.set_no_recents_update(_v); });

        if (const auto mchat = find(data, "mchatState"); mchat && mchat->IsObject())
        {
            std::string version;
            if (read_string(*mchat, "infoVersion", version))
                state_.set_info_version(std::move(version));
            if (read_string(*mchat, "membersVersion", version))
                state_.set_members_version(std::move(version));
        }

        if (const auto persons = find(data, "persons"); persons && persons->IsArray())
            *persons_ = std::move(*parse_persons(data));

        if (const auto tail = find(data, "tail"); tail && tail->IsObject())
        {
            if (!read_message_list(*tail, aimid_, persons_, *tail_messages_, history_order_newest_first))
            {
                qDebug("failed to parse incoming tail dlg state messages");
                return wrong_format;
            }
        }
        if (const auto intro = find(data, "intro"); intro && intro->IsObject())
        {
            if (!read_message_list(*intro, aimid_, persons_, *intro_messages_, 0))
            {
                qDebug("failed to parse incoming intro dlg state messages");
                return wrong_format;
            }
        }

        if (const auto it = persons_->find(aimid_); it != persons_->end())
        {
            state_.set_friendly(it->second.friendly);
            state_.set_official(it->second.official.value_or(false));
        }

        if (const auto heads = find(data, "lastMessageHeads"); heads && heads->IsArray())
            state_.set_heads(parse_last_message_heads(*heads, persons_));

        if (const auto topic_node = find(data, "parentTopic"); topic_node && topic_node->IsObject())
        {
            archive::thread_parent_topic topic;
            topic.unserialize(*topic_node);
            state_.set_parent_topic(std::move(topic));
        }

        return 0;
    }

    void fetch_event_dlg_state::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_dlg_state(this, std::move(_on_complete));
    }
} // namespace core::wim

#include "wim_history.h"

#include <algorithm>
#include <map>

#include <QtDebug>

namespace core::wim
{
    namespace
    {
        // A list of messages under _member: an answer without one has nothing to read (_list stays
        // null), one that is no array is wrong (false).
        bool find_message_list(const rapidjson::Value& _node, const char* _member, const rapidjson::Value*& _list)
        {
            _list = nullptr;
            if (!_node.IsObject())
                return true;
            const auto it = _node.FindMember(_member);
            if (it == _node.MemberEnd())
                return true;
            if (!it->value.IsArray())
                return false;
            _list = &it->value;
            return true;
        }

        history_patch_type patch_type_from_string(std::string_view _type)
        {
            static const std::pair<std::string_view, history_patch_type> types[] = {
                {"delete", history_patch_type::deleted},         {"modify", history_patch_type::modified},
                {"pinned", history_patch_type::pinned},          {"unpinned", history_patch_type::unpinned},
                {"update", history_patch_type::updated},         {"clear", history_patch_type::cleared},
                {"setReactions", history_patch_type::reactions}, {"addThread", history_patch_type::thread_added},
            };
            for (const auto& [name, type] : types)
            {
                if (name == _type)
                    return type;
            }
            return history_patch_type::unknown;
        }

        // One element: read, skipped when it repeats the boundary id, else chained and named.
        void parse_one(const rapidjson::Value& _element, int64_t _older_msgid, int64_t& _prev_msgid, std::string_view _chat_id,
                       archive::history_block& _messages, const archive::persons_map& _persons)
        {
            auto msg = std::make_shared<archive::history_message>();
            if (msg->unserialize(_element, _chat_id) != 0)
                return;

            if (msg->get_msgid() == _prev_msgid)
            {
                qDebug("server issue detected, message skipped older_msg_id=<%lld> prev_msg_id=<%lld> msg_id=<%lld>",
                       static_cast<long long>(_older_msgid), static_cast<long long>(_prev_msgid), static_cast<long long>(msg->get_msgid()));
                return;
            }

            msg->set_prev_msgid(_prev_msgid);
            _prev_msgid = msg->get_msgid();
            apply_persons(*msg, _persons, _chat_id);
            _messages.push_back(std::move(msg));
        }
    } // namespace

    bool parse_history_messages(const rapidjson::Value& _node, const char* _member, int64_t _older_msgid, std::string_view _chat_id,
                                archive::history_block& _messages, const archive::persons_map& _persons, int32_t _order)
    {
        const rapidjson::Value* list = nullptr;
        if (!find_message_list(_node, _member, list))
            return false;
        if (!list || list->Empty())
            return true;
        const auto& array = *list;

        _messages.reserve(_messages.size() + array.Size());
        if (_order == history_order_newest_first)
            reverse_parse_history_messages_range(array.Begin(), array.End(), _older_msgid, _chat_id, _messages, _persons);
        else
            parse_history_messages_array(array, _older_msgid, _chat_id, _messages, _persons);
        return true;
    }

    void parse_history_messages_array(const rapidjson::Value& _array, int64_t _older_msgid, std::string_view _chat_id,
                                      archive::history_block& _messages, const archive::persons_map& _persons)
    {
        if (!_array.IsArray())
            return;
        int64_t prev_msgid = _older_msgid;
        for (const auto& element : _array.GetArray())
            parse_one(element, _older_msgid, prev_msgid, _chat_id, _messages, _persons);
    }

    void reverse_parse_history_messages_range(rapidjson::Value::ConstValueIterator _begin, rapidjson::Value::ConstValueIterator _end,
                                              int64_t _older_msgid, std::string_view _chat_id, archive::history_block& _messages,
                                              const archive::persons_map& _persons)
    {
        int64_t prev_msgid = _older_msgid;
        for (auto it = _end; it != _begin;)
        {
            --it;
            parse_one(*it, _older_msgid, prev_msgid, _chat_id, _messages, _persons);
        }
    }

    void apply_persons(archive::history_message& _message, const archive::persons_map& _persons, std::string_view _chat_id)
    {
        if (_persons && !_persons->empty())
        {
            // Only the sender's own entry names the sender: any other would put a stranger's name on the message.
            std::string sender;
            if (const auto& chat = _message.get_chat_data(); chat && !chat->sender.empty())
                sender = chat->sender;
            else if (!_message.is_outgoing())
                sender = std::string(_chat_id);

            const auto it = sender.empty() ? _persons->end() : _persons->find(sender);
            _message.set_sender_friendly(it == _persons->end() ? std::string() : it->second.friendly);
        }
        _message.apply_persons(_persons);
    }

    std::vector<history_patch> parse_history_patches(const rapidjson::Value& _patches)
    {
        std::vector<history_patch> result;
        if (!_patches.IsArray() || _patches.Empty())
            return result;

        std::map<int64_t, history_patch_type> pins;
        std::map<int64_t, history_patch_type> changes;
        for (const auto& element : _patches.GetArray())
        {
            if (!element.IsObject())
                continue;
            const auto id = element.FindMember("msgId");
            const auto type_member = element.FindMember("type");
            if (id == element.MemberEnd() || !id->value.IsInt64() || type_member == element.MemberEnd() || !type_member->value.IsString())
                continue;

            const auto type =
                patch_type_from_string(std::string_view(type_member->value.GetString(), type_member->value.GetStringLength()));
            const auto msgid = id->value.GetInt64();
            switch (type)
            {
            case history_patch_type::unknown:
                break;
            case history_patch_type::pinned:
            case history_patch_type::unpinned:
                pins[msgid] = type;
                break;
            default:
                if (const auto [existing, inserted] = changes.emplace(msgid, type);
                    !inserted && existing->second != history_patch_type::deleted)
                    existing->second = type;
                break;
            }
        }

        result.reserve(changes.size() + pins.size());
        for (const auto& [msgid, type] : changes)
            result.push_back({msgid, type});
        for (const auto& [msgid, type] : pins)
            result.push_back({msgid, type});
        return result;
    }

    void apply_history_patches(const std::vector<history_patch>& _patches, archive::history_block& _messages, bool& _pinned_changed,
                               archive::dlg_state& _state)
    {
        // only the messages of the answer, not the modifications appended below
        const auto parsed_count = _messages.size();
        for (const auto& patch : _patches)
        {
            const auto parsed_end = _messages.begin() + parsed_count;
            const auto found =
                std::find_if(_messages.begin(), parsed_end,
                             [&patch](const archive::history_message_sptr& _msg) { return _msg && _msg->get_msgid() == patch.message_id; });
            const auto found_msg = found == parsed_end ? archive::history_message_sptr() : *found;

            switch (patch.type)
            {
            case history_patch_type::deleted:
                _messages.push_back(archive::history_message::make_deleted_patch(patch.message_id, std::string()));
                break;
            case history_patch_type::modified:
                _messages.push_back(archive::history_message::make_modified_patch(patch.message_id, std::string(),
                                                                                  found_msg ? found_msg->get_chat_event_data() : nullptr));
                break;
            case history_patch_type::updated:
            case history_patch_type::reactions:
            case history_patch_type::thread_added:
                _messages.push_back(archive::history_message::make_updated_patch(patch.message_id, std::string()));
                break;
            case history_patch_type::cleared:
                _messages.push_back(archive::history_message::make_cleared_patch(patch.message_id, std::string()));
                break;
            case history_patch_type::unpinned:
                if (_state.has_pinned_message() && _state.get_pinned_message().get_msgid() == patch.message_id)
                    _state.clear_pinned_message();
                _pinned_changed = true;
                break;
            case history_patch_type::pinned:
            case history_patch_type::unknown:
                break;
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> resolve_person_names(const rapidjson::Value& _array,
                                                                          const archive::persons_map& _persons)
    {
        std::vector<std::pair<std::string, std::string>> result;
        if (!_array.IsArray())
            return result;
        for (const auto& element : _array.GetArray())
        {
            if (!element.IsObject())
                continue;
            const auto sn = element.FindMember("sn");
            if (sn == element.MemberEnd() || !sn->value.IsString())
                continue;
            std::string id(sn->value.GetString(), sn->value.GetStringLength());
            std::string friendly;
            if (_persons)
            {
                if (const auto it = _persons->find(id); it != _persons->end())
                    friendly = it->second.friendly;
            }
            result.emplace_back(std::move(id), std::move(friendly));
        }
        return result;
    }

    bool parse_scheduled_messages(const rapidjson::Value& _node, std::string_view _chat_id, archive::history_block& _messages,
                                  const char* _member)
    {
        const rapidjson::Value* list = nullptr;
        if (!find_message_list(_node, _member, list))
            return false;
        if (!list)
            return true;

        _messages.reserve(_messages.size() + list->Size());
        for (const auto& element : list->GetArray())
        {
            auto msg = std::make_shared<archive::history_message>();
            if (msg->unserialize(element, _chat_id) != 0)
                continue;
            if (!msg->is_scheduled())
                msg->set_scheduled_time(0);
            _messages.push_back(std::move(msg));
        }
        return true;
    }

    void set_last_message_from(const archive::history_block& _messages, archive::dlg_state& _state)
    {
        const auto last_msgid = _state.get_last_msgid();
        if (last_msgid <= 0)
            return;
        const auto it =
            std::find_if(_messages.begin(), _messages.end(),
                         [last_msgid](const archive::history_message_sptr& _msg) { return _msg && _msg->get_msgid() == last_msgid; });
        if (it != _messages.end())
            _state.set_last_message(**it);
    }
} // namespace core::wim

#include "core/connections/wim/cl_presence.h"

#include "core/coll_helper.h"
#include "core/configuration/api_version.h"
#include "core/tools/record_helpers.h"
#include "core/tools/strings.h"
#include "core/tools/system.h"

namespace core::wim
{
    namespace
    {
        using namespace core::tools::records;

        // Before this client API version the service took "counterEnabled" as the reverse of "mute".
        constexpr int32_t counter_enabled_api_version = 106;

        // A bool, or an integer standing for one; anything else keeps the flag.
        void read_flag(const rapidjson::Value& _node, const char* _name, bool& _flag)
        {
            const auto v = find(_node, _name);
            if (!v)
                return;
            if (v->IsBool())
                _flag = v->GetBool();
            else if (v->IsInt64())
                _flag = v->GetInt64() != 0;
            else if (v->IsUint64())
                _flag = true;
        }

        void add_string_if(rapidjson::Value& _node, const char* _name, const std::string& _text, json_allocator& _a)
        {
            if (!_text.empty())
                add_string(_node, _name, _text, _a);
        }

        void set_string_if(coll_helper& _coll, std::string_view _name, const std::string& _text)
        {
            if (!_text.empty())
                _coll.set_value_as_string(_name, _text);
        }

        std::vector<cl_presence::search_cache::word> word_positions(const std::string& _text)
        {
            std::vector<cl_presence::search_cache::word> words;
            for (const auto w : core::tools::split_words(_text))
                words.emplace_back(size_t(w.data() - _text.data()), w.size());
            return words;
        }
    } // namespace

    void cl_presence::search_cache::clear()
    {
        aimid.clear();
        friendly.clear();
        nick.clear();
        ab_contact_name.clear();
        sms_number.clear();
        friendly_words.clear();
        ab_contact_name_words.clear();
    }

    void cl_presence::unserialize(const rapidjson::Value& _node)
    {
        clear_search_cache();

        read_string(_node, "userType", user_type);
        read_string(_node, "statusMsg", status_msg);
        read_string(_node, "otherNumber", other_number);
        read_string(_node, "smsNumber", sms_number);
        read_string(_node, "friendly", friendly);
        read_string(_node, "nick", nick);
        read_string(_node, "abContactName", ab_contact_name);
        read_string(_node, "iconId", icon_id);
        read_string(_node, "bigIconId", big_icon_id);
        read_string(_node, "largeIconId", large_icon_id);

        read_flag(_node, "official", official);
        read_flag(_node, "livechat", is_live_chat);
        read_flag(_node, "public", is_public);
        read_flag(_node, "deleted", deleted);
        read_flag(_node, "mute", muted);
        read_flag(_node, "counterEnabled", is_counter_enabled);

        read_int(_node, "outgoingCount", outgoing_count);

        read_flag(_node, "bot", is_bot);
        read_flag(_node, "fedUsers", fed_users);

        read_string(_node, "chatType", chat_type);
        is_channel = chat_type == "channel";

        user_state.unserialize(_node);

        if (const auto caps = find(_node, "capabilities"); caps && caps->IsArray())
        {
            for (const auto& cap : caps->GetArray())
            {
                if (cap.IsString())
                    capabilities.emplace(as_view(cap));
            }
        }

        if (const auto status_node = find(_node, "status"); status_node && status_node->IsObject())
            status.unserialize(*status_node);

        if (const auto auto_addition = find(_node, "autoAddition"); auto_addition && auto_addition->IsString())
            auto_added = auto_addition->GetStringLength() != 0;
    }

    void cl_presence::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        serialize(_node, _a, get_api_version_info().effective_version());
    }

    void cl_presence::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a, int32_t _api_version) const
    {
        add_string_if(_node, "userType", user_type, _a);
        add_string_if(_node, "friendly", friendly, _a);
        add_string_if(_node, "iconId", icon_id, _a);
        add_string_if(_node, "bigIconId", big_icon_id, _a);
        add_string_if(_node, "largeIconId", large_icon_id, _a);
        add_string_if(_node, "statusMsg", status_msg, _a);
        add_string_if(_node, "nick", nick, _a);

        if (muted)
            _node.AddMember("mute", true, _a);

        const bool counter_enabled = _api_version < counter_enabled_api_version ? !muted : is_counter_enabled;
        _node.AddMember("counterEnabled", counter_enabled, _a);

        if (official)
            _node.AddMember("official", true, _a);
        if (deleted)
            _node.AddMember("deleted", true, _a);

        if (outgoing_count > 0)
            _node.AddMember("outgoingCount", outgoing_count, _a);

        if (is_chat)
        {
            if (is_public)
                _node.AddMember("public", true, _a);
            if (is_live_chat)
                _node.AddMember("livechat", true, _a);
            add_string_if(_node, "chatType", chat_type, _a);
        }
        else
        {
            user_state.to_json(_node, _a);
            add_string_if(_node, "abContactName", ab_contact_name, _a);
            add_string_if(_node, "smsNumber", sms_number, _a);
            add_string_if(_node, "otherNumber", other_number, _a);
        }

        if (!status.get_status().empty())
        {
            rapidjson::Value status_node(rapidjson::kObjectType);
            status.serialize(status_node, _a);
            _node.AddMember("status", std::move(status_node), _a);
        }

        if (auto_added)
            _node.AddMember("autoAddition", "autoAddSaved", _a);

        _node.AddMember("bot", is_bot, _a);
        _node.AddMember("fedUsers", fed_users, _a);

        if (!capabilities.empty())
        {
            rapidjson::Value caps(rapidjson::kArrayType);
            for (const auto& cap : capabilities)
                caps.PushBack(make_string(cap, _a), _a);
            _node.AddMember("capabilities", std::move(caps), _a);
        }
    }

    void cl_presence::serialize(coll_helper& _coll) const
    {
        set_string_if(_coll, "userType", user_type);
        set_string_if(_coll, "statusMsg", status_msg);
        set_string_if(_coll, "otherNumber", other_number);
        set_string_if(_coll, "smsNumber", sms_number);
        set_string_if(_coll, "friendly", friendly);
        set_string_if(_coll, "nick", nick);
        set_string_if(_coll, "abContactName", ab_contact_name);
        _coll.set_value_as_bool("is_chat", is_chat);
        _coll.set_value_as_bool("mute", muted);
        _coll.set_value_as_bool("counterEnabled", is_counter_enabled);
        _coll.set_value_as_bool("official", official);
        _coll.set_value_as_int("outgoingCount", outgoing_count);
        _coll.set_value_as_bool("livechat", is_live_chat);
        set_string_if(_coll, "iconId", icon_id);
        set_string_if(_coll, "bigIconId", big_icon_id);
        set_string_if(_coll, "largeIconId", large_icon_id);
        _coll.set_value_as_bool("public", is_public);
        _coll.set_value_as_bool("channel", is_channel);
        _coll.set_value_as_bool("autoAddition", auto_added);
        _coll.set_value_as_bool("deleted", deleted);
        _coll.set_value_as_bool("bot", is_bot);
        _coll.set_value_as_bool("fedUsers", fed_users);
        user_state.serialize(_coll);
        if (!status.get_status().empty())
            status.serialize(_coll);
    }

    void cl_presence::fill_search_cache(std::string_view _aimid)
    {
        if (search.is_filled())
            return;

        search.aimid = core::tools::to_upper(_aimid);
        search.friendly = core::tools::to_upper(friendly);
        search.nick = core::tools::to_upper(nick);
        search.ab_contact_name = core::tools::to_upper(ab_contact_name);
        search.sms_number = sms_number;
        search.friendly_words = word_positions(search.friendly);
        search.ab_contact_name_words = word_positions(search.ab_contact_name);
    }

    bool cl_presence::icons_equal(const cl_presence& _a, const cl_presence& _b)
    {
        return _a.large_icon_id == _b.large_icon_id && _a.big_icon_id == _b.big_icon_id && _a.icon_id == _b.icon_id;
    }
} // namespace core::wim

#include "core/connections/wim/my_info.h"

#include "core/coll_helper.h"
#include "core/features.h"
#include "core/connections/wim/wim_im.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    namespace
    {
        // A bool member also accepts an integer, true when not 0.
        void read_flag(const rapidjson::Value& _object, const char* _name, bool& _out)
        {
            const auto v = find(_object, _name);
            if (!v)
                return;
            if (v->IsBool())
                _out = v->GetBool();
            else if (v->IsInt64())
                _out = v->GetInt64() != 0;
            else if (v->IsUint64())
                _out = v->GetUint64() != 0;
        }

        std::string normalized_state(const std::string& _state)
        {
            if (_state == "occupied" || _state == "na" || _state == "busy")
                return "dnd";
            // "dnd" is what we write to the cache ourselves: reading it back must keep it.
            if (_state == "dnd" || _state == "away" || _state == "offline" || _state == "invisible")
                return _state;
            return "online";
        }

        void set_if_not_empty(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }
    } // namespace

    my_info::my_info() : trusted_(!features::restricted_files_enabled()) {}

    int32_t my_info::unserialize(const rapidjson::Value& _node)
    {
        if (!read_string(_node, "aimId", aimid_))
            return -1;

        read_string(_node, "nick", nick_);
        read_string(_node, "friendly", friendly_);
        read_string(_node, "state", state_);
        read_string(_node, "userType", user_type_);
        read_string(_node, "attachedPhoneNumber", phone_number_);

        if (const auto flags = find(_node, "globalFlags"); flags && flags->IsUint())
            flags_ = flags->GetUint();

        read_flag(_node, "hasMail", has_mail_);
        read_flag(_node, "official", official_);
        read_flag(_node, "cachedTrusted", trusted_);

        if (const auto expressions = find(_node, "expressions"); expressions && expressions->IsObject())
            read_string(*expressions, "largeBuddyIcon", large_icon_id_);

        if (const auto agreement = find(_node, "userAgreement"); agreement && agreement->IsArray())
        {
            user_agreements fresh;
            fresh.unserialize(*agreement);
            user_agreement_ = std::move(fresh);
        }

        state_ = normalized_state(state_);
        return 0;
    }

    void my_info::serialize(coll_helper& _coll) const
    {
        set_if_not_empty(_coll, "aimId", aimid_);
        set_if_not_empty(_coll, "nick", nick_);
        set_if_not_empty(_coll, "friendly", friendly_);
        set_if_not_empty(_coll, "state", state_);
        set_if_not_empty(_coll, "userType", user_type_);
        set_if_not_empty(_coll, "attachedPhoneNumber", phone_number_);
        // The collection has no unsigned number: the flag word travels bit for bit.
        _coll.set_value_as_int("globalFlags", static_cast<int32_t>(flags_));
        set_if_not_empty(_coll, "largeIconId", large_icon_id_);
        _coll.set_value_as_bool("hasMail", has_mail_);
        _coll.set_value_as_bool("official", official_);
        _coll.set_value_as_bool("trusted", trusted_);
        user_agreement_.serialize(_coll);
    }

    void my_info::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();
        add_string(_node, "aimId", aimid_, _a);
        add_string(_node, "nick", nick_, _a);
        add_string(_node, "friendly", friendly_, _a);
        add_string(_node, "state", state_, _a);
        add_string(_node, "userType", user_type_, _a);
        add_string(_node, "attachedPhoneNumber", phone_number_, _a);
        _node.AddMember("globalFlags", flags_, _a);
        _node.AddMember("hasMail", has_mail_, _a);
        _node.AddMember("official", official_, _a);
        _node.AddMember("cachedTrusted", trusted_, _a);
    }

    bool my_info::operator==(const my_info& _other) const
    {
        return aimid_ == _other.aimid_ && nick_ == _other.nick_ && friendly_ == _other.friendly_ && state_ == _other.state_ &&
               user_type_ == _other.user_type_ && phone_number_ == _other.phone_number_ && flags_ == _other.flags_ &&
               large_icon_id_ == _other.large_icon_id_ && has_mail_ == _other.has_mail_ && official_ == _other.official_ &&
               user_agreement_ == _other.user_agreement_ && trusted_ == _other.trusted_;
    }

    my_info_cache::my_info_cache() : info_(std::make_shared<my_info>()) {}

    void my_info_cache::set_info(const std::shared_ptr<my_info>& _info)
    {
        if (_info)
            *info_ = *_info;
        changed_ = true;
    }

    void my_info_cache::set_status(user_status _status)
    {
        status_ = std::move(_status);
        changed_ = true;
    }

    int32_t my_info_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();

        rapidjson::Value info(rapidjson::kObjectType);
        info_->serialize(info, _a);
        _node.AddMember("info", info, _a);

        if (!status_.get_status().empty())
        {
            rapidjson::Value status(rapidjson::kObjectType);
            status_.serialize(status, _a);
            _node.AddMember("status", status, _a);
        }
        return 0;
    }

    int32_t my_info_cache::unserialize(const rapidjson::Value& _node)
    {
        if (!_node.IsObject())
            return -1;

        int32_t result = 0;
        const auto status = find(_node, "status");
        const bool has_status = status && status->IsObject();
        if (has_status)
            result = status_.unserialize(*status) ? 0 : -1;

        if (const auto info = find(_node, "info"); info && info->IsObject())
            return info_->unserialize(*info);

        // Older files hold the bare record.
        if (!has_status)
            return info_->unserialize(_node);

        return result;
    }

    int32_t my_info_cache::load(const std::filesystem::path& _path)
    {
        return cache_detail::load_from_disk(_path, [this](rapidjson::Document& _doc) { return unserialize(_doc); });
    }
} // namespace core::wim

#include "auth_parameters.h"

#include <chrono>

#include "common.shared/config/config.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

namespace core::wim
{
    namespace
    {
        enum auth_record : uint32_t
        {
            at_aimid = 1,
            at_atoken = 2,
            at_devid = 4,
            at_aimsid = 5,
            at_expiredin = 7,
            at_timeoffset = 8,
            at_app_version = 11,
            at_locale = 12,
            at_timeoffset_local = 13,
            at_o2token = 14,
            at_o2refresh_token = 15,
            at_access_token = 16,
            at_refresh_token = 17,
            at_token_type = 18,
            at_tenant_id = 19,
            at_id_token = 20,
            at_aux_text = 100,
            at_aux_number = 101,
        };

        constexpr uint32_t outer_record = 0;

        int64_t unix_seconds_now()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        void take_text(tools::tlvpack& _pack, uint32_t _type, std::string& _field)
        {
            if (auto record = _pack.get_item(_type))
                _field = record->get_value_string();
        }

        void take_text(tools::tlvpack& _pack, uint32_t _type, std::optional<std::string>& _field)
        {
            if (auto record = _pack.get_item(_type))
                _field = record->get_value_string();
        }
    } // namespace

    auth_parameters::auth_parameters() : devid(config::get_dev_id()), expiredin(unix_seconds_now()) {}

    void auth_parameters::reset()
    {
        aimid.clear();
        o2token.reset();
        atoken.clear();
        devid.clear();
        aimsid.clear();
        app_version.clear();
        productguid.clear();
        hollistoken.clear();
        tenant_id.clear();
        tasks_miniapp_aimsid.clear();
        access_token.reset();
        refresh_token.reset();
        token_type.reset();
        id_token.reset();
        aux_text.clear();
        aux_number = -1;
    }

    bool auth_parameters::has_atoken() const
    {
        return !atoken.empty() && !devid.empty();
    }

    bool auth_parameters::has_o2token() const
    {
        return o2token.has_value() && !devid.empty();
    }

    bool auth_parameters::has_glenta_tokens() const
    {
        return access_token.has_value() && refresh_token.has_value();
    }

    bool auth_parameters::has_hollis_token() const
    {
        return !hollistoken.empty() && !login.empty() && !productguid.empty();
    }

    bool auth_parameters::is_valid() const
    {
        return has_atoken() || (!password_md5.empty() && !login.empty()) || has_hollis_token() || has_o2token() || has_glenta_tokens();
    }

    void auth_parameters::serialize(tools::binary_stream& _stream) const
    {
        if (!serializable)
            return;

        tools::tlvpack inner;
        inner.push_child(tools::tlv(at_aimid, aimid));
        inner.push_child(tools::tlv(at_atoken, atoken));
        if (o2token)
            inner.push_child(tools::tlv(at_o2token, *o2token));
        if (o2refresh_token)
            inner.push_child(tools::tlv(at_o2refresh_token, *o2refresh_token));
        inner.push_child(tools::tlv(at_tenant_id, tenant_id));
        inner.push_child(tools::tlv(at_devid, devid));
        inner.push_child(tools::tlv(at_aimsid, aimsid));
        inner.push_child(tools::tlv(at_expiredin, expiredin));
        inner.push_child(tools::tlv(at_timeoffset, timeoffset));
        inner.push_child(tools::tlv(at_timeoffset_local, timeoffset_local));
        inner.push_child(tools::tlv(at_app_version, app_version));
        inner.push_child(tools::tlv(at_locale, locale));
        inner.push_child(tools::tlv(at_aux_text, aux_text));
        inner.push_child(tools::tlv(at_aux_number, aux_number));
        if (access_token)
            inner.push_child(tools::tlv(at_access_token, *access_token));
        if (refresh_token)
            inner.push_child(tools::tlv(at_refresh_token, *refresh_token));
        if (token_type)
            inner.push_child(tools::tlv(at_token_type, *token_type));
        if (id_token)
            inner.push_child(tools::tlv(at_id_token, *id_token));

        tools::tlvpack outer;
        outer.push_child(tools::tlv(outer_record, inner));
        outer.serialize(_stream);
    }

    bool auth_parameters::unserialize(tools::binary_stream& _stream)
    {
        tools::tlvpack outer;
        if (!outer.unserialize(_stream))
            return false;
        const auto root = outer.get_item(outer_record);
        if (!root)
            return false;

        auto inner_stream = root->get_value_stream();
        tools::tlvpack inner;
        if (!inner.unserialize(inner_stream))
            return false;

        const auto has = [&inner](uint32_t _type) { return inner.get_item(_type) != nullptr; };
        if (!has(at_aimid) || !has(at_devid) || !has(at_aimsid) || !has(at_expiredin) || !has(at_timeoffset))
            return false;
        if (!has(at_atoken) && !has(at_o2token) && !(has(at_access_token) && has(at_refresh_token)))
            return false;

        aimid = inner.get_item(at_aimid)->get_value_string();
        devid = inner.get_item(at_devid)->get_value_string();
        aimsid = inner.get_item(at_aimsid)->get_value_string();
        expiredin = inner.get_item(at_expiredin)->get_value<int64_t>();
        timeoffset = inner.get_item(at_timeoffset)->get_value<int64_t>();

        take_text(inner, at_atoken, atoken);
        take_text(inner, at_o2token, o2token);
        take_text(inner, at_o2refresh_token, o2refresh_token);
        take_text(inner, at_tenant_id, tenant_id);
        if (auto record = inner.get_item(at_timeoffset_local))
            timeoffset_local = record->get_value<int64_t>();
        take_text(inner, at_app_version, app_version);
        take_text(inner, at_locale, locale);
        take_text(inner, at_aux_text, aux_text);
        if (auto record = inner.get_item(at_aux_number))
            aux_number = record->get_value<int32_t>(0);
        take_text(inner, at_access_token, access_token);
        take_text(inner, at_refresh_token, refresh_token);
        take_text(inner, at_token_type, token_type);
        take_text(inner, at_id_token, id_token);
        return true;
    }
} // namespace core::wim

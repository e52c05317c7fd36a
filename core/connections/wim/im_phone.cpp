// Sign-in by phone number and SMS code.

#include <QtGlobal>

#include "auth_parameters.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/connections/login_info.h"
#include "core/core.h"
#include "im.h"
#include "packets/attach_phone.h"
#include "packets/normalize_phone.h"
#include "packets/phone_login.h"
#include "packets/phoneinfo.h"
#include "packets/validate_phone.h"

namespace core::wim
{
    namespace
    {
        void post_sms_code_failure(int64_t _seq, int32_t _error)
        {
            if (!g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            c.set_value_as_bool("result", false);
            c.set_value_as_int("error", _error);
            g_core->post_message_to_gui("login_get_sms_code_result", _seq, c.get());
        }
    } // namespace

    void im::login_get_sms_code(int64_t _seq, const std::string& _country, const std::string& _phone, const std::string& _locale,
                                bool _is_login)
    {
        if (_phone.empty() || _country.empty())
        {
            post_sms_code_failure(_seq, 7);
            return;
        }
        auto packet = std::make_shared<normalize_phone>(build_packet_params(), _country, _phone);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq, _locale, _is_login](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == wpie_success)
            {
                self->send_validate_phone(_seq, packet->get_msisdn(), _locale, _is_login);
                return;
            }
            const bool network = _result == wpie_network_error || _result == wpie_http_error || _result == wpie_resolve_error;
            post_sms_code_failure(_seq, network ? 2 : 7);
        };
    }

    int32_t im::sms_code_error(int32_t _result)
    {
        switch (_result)
        {
        case wpie_network_error:
        case wpie_resolve_error:
            return 2;
        case 12:
            return 4;
        case 23:
            return 6;
        case 34:
            return 8;
        default:
            return 5;
        }
    }

    void im::validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale)
    {
        send_validate_phone(_seq, _phone, _locale, true);
    }

    void im::send_validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale, bool _is_login)
    {
        auto packet = std::make_shared<wim::validate_phone>(build_packet_params(), _phone, _locale);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq, _is_login](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
            {
                const int32_t error = sms_code_error(_result);
                post_sms_code_failure(_seq, error);
                return;
            }

            auto info = std::make_shared<phone_info>();
            info->phone = packet->get_phone();
            info->trans_id = packet->get_trans_id();
            info->existing = packet->is_existing();
            if (_is_login)
                self->phone_registration_data_ = std::move(info);
            else
                self->attach_phone_info_ = std::move(info);

            if (!g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            c.set_value_as_bool("result", true);
            c.set_value_as_int("code_length", packet->get_code_length());
            if (!packet->get_ivr_url().empty())
                c.set_value_as_string("ivr_url", packet->get_ivr_url());
            if (!packet->get_checks().empty())
                c.set_value_as_string("checks", packet->get_checks());
            self->post_to_gui("login_get_sms_code_result", _seq, c);
        };
    }

    void im::attach_phone(int64_t _seq, const phone_info& _info)
    {
        if (!attach_phone_info_ || _info.sms_code.empty())
            return;
        phone_info info = *attach_phone_info_;
        info.sms_code = _info.sms_code;
        auto packet = std::make_shared<wim::attach_phone>(build_packet_params(), info);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            if (_result == wpie_success)
            {
                self->phone_registration_data_ = self->attach_phone_info_;
                c.set_value_as_bool("result", true);
            }
            else
            {
                const auto status = packet->get_attach_error();
                c.set_value_as_bool("result", false);
                c.set_value_as_int("error", status == 6 ? 1 : (status == 34 ? 8 : 2));
            }
            self->post_to_gui("login_result_attach_phone", _seq, c);
        };
    }

    void im::phoneinfo(int64_t _seq, const std::string& _phone, const std::string& _gui_locale)
    {
        auto packet = std::make_shared<wim::phoneinfo>(build_packet_params(), _phone, _gui_locale);
        // the answer is the GUI's whatever became of the session that asked
        post_packet(packet)->on_result = [packet, _seq](int32_t _result)
        {
            if (_result != wpie_success || !g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            const auto& d = packet->get_details();
            const auto text = [&c](std::string_view _name, const std::string& _value)
            {
                if (!_value.empty())
                    c.set_value_as_string(_name, _value);
            };
            const auto texts = [&c](std::string_view _name, const std::vector<std::string>& _values)
            {
                if (_values.empty())
                    return;
                auto array = c.get()->create_array();
                for (const auto& v : _values)
                {
                    auto value = c.get()->create_value();
                    value->set_as_string(v.c_str(), int32_t(v.size()));
                    array->push_back(value);
                    value->release();
                }
                c.set_value_as_array(_name, array);
                array->release();
            };
            text("operator", d.operator_name);
            text("phone", d.phone);
            text("iso_country", d.iso_country);
            texts("printable", d.printable);
            text("status", d.status);
            c.set_value_as_bool("is_phone_valid", d.is_ok);
            text("trunk_code", d.trunk_code);
            text("modified_phone_number", d.modified_phone_number);
            if (!d.remaining_lengths.empty())
            {
                auto array = c.get()->create_array();
                for (const auto v : d.remaining_lengths)
                {
                    auto value = c.get()->create_value();
                    value->set_as_int64(v);
                    array->push_back(value);
                    value->release();
                }
                c.set_value_as_array("remaining_lengths", array);
                array->release();
            }
            texts("prefix_state", d.prefix_state);
            text("modified_prefix", d.modified_prefix);
            g_core->post_message_to_gui("phoneinfo/result", _seq, c.get());
        };
    }

    void im::login_by_phone(int64_t _seq, const phone_info& _info)
    {
        if (!phone_registration_data_)
        {
            qWarning("phone registration data is empty");
            return;
        }
        if (_info.sms_code.empty())
        {
            qWarning("sms code is empty");
            return;
        }
        phone_info info = *phone_registration_data_;
        info.sms_code = _info.sms_code;
        auto packet = std::make_shared<phone_login>(build_packet_params(), std::move(info));
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
            {
                self->post_login_result(_seq, _result, false, packet->get_need_fill_profile());
                return;
            }
            auto& auth = *self->auth_params_;
            auth.atoken = packet->get_token();
            auth.expiredin = packet->get_expires_in();
            auth.timeoffset = packet->get_time_offset();
            qDebug("new offset is %lld", static_cast<long long>(auth.timeoffset));
            self->post_login_result(_seq, wpie_success, false, packet->get_need_fill_profile());
            self->start_session(is_login(1), 0);
        };
    }
} // namespace core::wim

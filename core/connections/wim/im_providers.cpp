// Identity-provider sign-in, linking and listing, the silent tokens of mini apps and the mail key.

#include <QtGlobal>

#include "auth_parameters.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "glenta/once_auth_token_packet.h"
#include "glenta/openid_auth_token_packet.h"
#include "glenta/provider_edit.h"
#include "glenta/provider_info.h"
#include "glenta/silent_auth_token_packet.h"
#include "im.h"
#include "im_oauth_state.h"
#include "packets/ostim_get_key.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t already_linked = 52;

        std::string method_of(const wim_packet& _packet)
        {
            return std::string(_packet.get_method());
        }
    } // namespace

    void im::get_providers_list(int64_t _seq)
    {
        auto packet = std::make_shared<glenta::provider_info>(build_packet_params());
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
            {
                qCritical("%s error: %d", method_of(*packet).c_str(), _result);
                return;
            }
            if (!g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            auto array = c.get()->create_array();
            for (const auto& provider : packet->get_providers())
            {
                coll_helper entry(c.get()->create_collection(), true);
                provider.serialize(entry);
                auto value = c.get()->create_value();
                value->set_as_collection(entry.get());
                array->push_back(value);
                value->release();
            }
            c.set_value_as_array("providers", array);
            array->release();
            self->post_to_gui("glenta/providers/result", _seq, c);
        };
    }

    void im::provider_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state)
    {
        // a code that comes back without the state of the sign-in started here is someone else's
        auto verifier = take_oauth_code_verifier(_state);
        if (!verifier)
        {
            qWarning("provider sign-in callback refused: no sign-in with this state is pending");
            post_login_result(_seq, 38, true, false);
            return;
        }

        auto packet = std::make_shared<glenta::openid_auth_token_packet>(build_packet_params(), _code);
        packet->set_code_verifier(std::move(*verifier));
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
            {
                qCritical("%s error: %d", method_of(*packet).c_str(), _result);
                self->post_login_result(_seq, 38, true, false);
                return;
            }
            auto& auth = *self->auth_params_;
            auth.access_token = packet->get_access_token();
            auth.refresh_token = packet->get_refresh_token();
            auth.id_token = packet->get_id_token();
            auth.token_type = packet->get_token_type();
            qInfo("%s store access tokens", method_of(*packet).c_str());
            self->store_auth_parameters();
            self->post_login_result(_seq, wpie_success, false, false);
            self->start_session(is_login(1), 0);
        };
    }

    void im::provider_edit_auth_callback(int64_t, const std::string& _code, const std::string&, const std::string& _action,
                                         const std::string& _type)
    {
        const bool unlink = _action != "link";
        auto packet = std::make_shared<glenta::once_auth_token_packet>(build_packet_params(), _code, _type, unlink);
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
            {
                qCritical("%s error: %d", method_of(*packet).c_str(), _result);
                return;
            }
            self->edit_provider(0, packet->get_access_token(), packet->get_token_type(), packet->get_provider_type(), packet->get_unlink());
        };
    }

    void im::edit_provider(int64_t, const std::string& _access_token, const std::string& _token_type, const std::string& _provider_type,
                           bool _unlink)
    {
        const int action = _unlink ? 1 : 0;
        auto packet = std::make_shared<glenta::provider_edit>(build_packet_params(), _access_token, _token_type, _provider_type, action);
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            const auto method = method_of(*packet);
            if (_result != wpie_success)
            {
                qCritical("%s error: %d", method.c_str(), _result);
                if (_result == already_linked)
                    self->post_to_gui("provider/already_linked_error", 0);
                return;
            }
            const char* action = packet->get_action() == 0 ? "linked" : "unlinked";
            const std::string type(packet->get_provider_type());
            qInfo("%s: %s was %s", type.c_str(), method.c_str(), action);
            if (g_core)
            {
                coll_helper c(g_core->create_collection(), true);
                if (c.get())
                {
                    if (!type.empty())
                        c.set_value_as_string("type", type);
                    c.set_value_as_string("action", action);
                }
                self->post_to_gui("provider/edit/result", 0, c);
            }
            self->get_providers_list(0);
        };
    }

    void im::get_silent_token(int64_t _seq, const std::string& _miniapp_id)
    {
        auto packet = std::make_shared<glenta::silent_auth_token_packet>(build_packet_params(), _miniapp_id);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
                qCritical("error: %d", _result);
            if (!g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            c.set_value_as_int("httpCode", packet->get_http_code());
            if (!packet->get_silent_token().empty())
                c.set_value_as_string("silent_token", packet->get_silent_token());
            self->post_to_gui("silent_token/get/result", _seq, c);
        };
    }

    void im::get_ostim_key(int64_t _seq, const std::string& _email)
    {
        auto packet = std::make_shared<ostim_get_key>(build_packet_params(), _email);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            // without a key the GUI has nothing to open: it gets no answer
            if (_result != wpie_success || packet->get_key().empty())
                return;
            coll_helper c(g_core->create_collection(), true);
            if (!c.get())
                return;
            c.set_value_as_string("key", packet->get_key());
            self->post_to_gui("ostim/get_key/result", _seq, c);
        };
    }
} // namespace core::wim

// The session's message and thread searches on the service: one request per page, the result
// posted under the GUI request's sequence number.
#include "core/configuration/app_config.h"
#include "core/connections/wim/friendly_map.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/packets/search_chat_threads.h"
#include "core/connections/wim/packets/search_dialogs.h"
#include "core/coll_helper.h"
#include "core/core.h"

namespace core::wim
{
    namespace message_search_detail
    {
        bool hide_keyword()
        {
            const auto config = configuration::get_app_config();
            return config && config->is_hide_keyword_pattern();
        }
    } // namespace message_search_detail

    void im::search_dialogs_server(int64_t _seq, std::string_view _keyword)
    {
        start_dialogs_search(_seq, _keyword, std::string_view(), std::string_view());
    }

    void im::search_in_dialog_server(int64_t _seq, std::string_view _keyword, std::string_view _contact)
    {
        start_dialogs_search(_seq, _keyword, _contact, std::string_view());
    }

    void im::search_dialogs_server_next_page(int64_t _seq, std::string_view _cursor, std::string_view _contact)
    {
        start_dialogs_search(_seq, std::string_view(), _contact, _cursor);
    }

    void im::search_threads_server(int64_t _seq, std::string_view _keyword, std::string_view _contact)
    {
        start_threads_search(_seq, _keyword, _contact, std::string_view());
    }

    void im::search_threads_server_next_page(int64_t _seq, std::string_view _cursor, std::string_view _contact)
    {
        start_threads_search(_seq, std::string_view(), _contact, _cursor);
    }

    void im::start_dialogs_search(int64_t _seq, std::string_view _keyword, std::string_view _contact, std::string_view _cursor)
    {
        // nothing to search for: no request and no answer
        if (_keyword.empty() && _cursor.empty())
            return;
        auto packet = std::make_shared<search_dialogs>(build_packet_params(), _keyword, _contact, _cursor);
        packet->set_hide_keyword(message_search_detail::hide_keyword());
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            if (const auto self = weak.lock())
                self->post_search_dialogs_result_to_gui(_seq, *packet, _result);
        };
    }

    void im::start_threads_search(int64_t _seq, std::string_view _keyword, std::string_view _contact, std::string_view _cursor)
    {
        if (_keyword.empty() && _cursor.empty())
            return;
        auto packet = std::make_shared<search_chat_threads>(build_packet_params(), _keyword, _contact, _cursor);
        packet->set_hide_keyword(message_search_detail::hide_keyword());
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            if (const auto self = weak.lock())
                self->post_search_threads_result_to_gui(_seq, *packet, _result);
        };
    }

    void im::post_search_dialogs_result_to_gui(int64_t _seq, const message_search_packet& _packet, int32_t _result)
    {
        post_message_search_result(_seq, _packet, _result, "dialogs/search/server/result", true);
    }

    void im::post_search_threads_result_to_gui(int64_t _seq, const message_search_packet& _packet, int32_t _result)
    {
        post_message_search_result(_seq, _packet, _result, "threads/search/server/result", false);
    }

    void im::post_message_search_result(int64_t _seq, const message_search_packet& _packet, int32_t _result, std::string_view _name,
                                        bool _report_api_version)
    {
        if (!g_core)
            return;
        // the names of the senders first, so that the hits show them
        if (friendly_map_)
        {
            if (const auto& persons = _packet.get_persons(); persons && !persons->empty())
                post_friendly_to_gui(friendly_map_->update_persons(persons, friendly_map::source_answer, 0));
        }

        coll_helper coll(g_core->create_collection(), true);
        if (_result != wpie_success)
        {
            coll.set_value_as_int("error", _result);
            if (_report_api_version && _result == wpie_api_version_mismatch)
                coll.set_value_as_bool("api_version_error", true);
        }
        else
        {
            _packet.get_results().serialize(coll, auth_params_ ? auth_params_->timeoffset : 0);
        }
        post_to_gui(_name, _seq, coll);
    }
} // namespace core::wim

// The session's smaller requests about one user or one dialog: profiles, presence, telephone
// numbers, ids, shared chats, group name suggestions, the stranger mark and the attention mark.
#include "im.h"

#include <chrono>

#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/tools/record_helpers.h"
#include "active_dialogs.h"
#include "auth_parameters.h"
#include "contacts_cache.h"
#include "friendly_map.h"
#include "packets/get_common_chats.h"
#include "packets/get_history.h"
#include "packets/get_id_info.h"
#include "packets/get_user_info.h"
#include "packets/get_user_last_seen.h"
#include "packets/get_user_pbx_info.h"
#include "packets/set_attention_attribute.h"
#include "packets/set_dlg_state.h"
#include "packets/suggest_group_nick.h"

namespace core::wim
{
    namespace im_users_detail
    {
        coll_helper make_collection()
        {
            return coll_helper(g_core ? g_core->create_collection() : nullptr, true);
        }

        constexpr int32_t favorites_set_event = 29001;
        constexpr int32_t favorites_unset_event = 29002;

        void add_text_if_set(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }
    } // namespace im_users_detail

    template <typename Packet, typename Fill>
    void im::post_answer_to_gui(std::shared_ptr<Packet> _packet, int64_t _seq, std::string_view _message, Fill _fill)
    {
        post_packet(_packet)->on_result =
            [weak = weak_self(), _packet, _seq, message = std::string(_message), fill = std::move(_fill)](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_users_detail::make_collection();
            if (!coll.get())
                return;
            fill(*self, *_packet, _result, coll);
            self->post_to_gui(message, _seq, coll);
        };
    }

    void im::get_user_info(int64_t _seq, const std::string& _contact)
    {
        post_answer_to_gui(std::make_shared<wim::get_user_info>(build_packet_params(), _contact), _seq, "get_user_info/result",
                           [_contact](im& _self, const wim::get_user_info& _packet, int32_t _result, coll_helper& _coll)
                           {
                               if (_result == wpie_success)
                               {
                                   // the names first, so that the profile and the lists agree
                                   _self.post_friendly_from(_packet.get_persons());
                                   _packet.get_info().serialize(_coll);
                               }
                               im_users_detail::add_text_if_set(_coll, "aimid", _contact);
                               _coll.set_value_as_int("error", _result);
                           });
    }

    void im::get_user_last_seen(int64_t _seq, std::vector<std::string> _ids)
    {
        post_answer_to_gui(std::make_shared<wim::get_user_last_seen>(build_packet_params(), std::move(_ids)), _seq,
                           "get_user_last_seen/result",
                           [](im&, const wim::get_user_last_seen& _packet, int32_t _result, coll_helper& _coll)
                           {
                               if (_result == wpie_success)
                               {
                                   const auto& presences = _packet.get_result();
                                   std::vector<coll_helper> ids;
                                   ids.reserve(presences.size());
                                   for (const auto& id : _packet.get_order())
                                   {
                                       const auto it = presences.find(id);
                                       if (it == presences.end())
                                           continue;
                                       auto child = tools::records::make_child(_coll);
                                       im_users_detail::add_text_if_set(child, "aimid", id);
                                       it->second.serialize(child);
                                       ids.push_back(std::move(child));
                                   }
                                   tools::records::add_collection_array(_coll, "ids", ids);
                               }
                               _coll.set_value_as_int("error", _result);
                           });
    }

    void im::get_user_pbx_info(int64_t _seq, const std::string& _contact)
    {
        post_answer_to_gui(std::make_shared<wim::get_user_pbx_info>(build_packet_params(), _contact), _seq, "get_user_pbx_info/result",
                           [_contact](im&, const wim::get_user_pbx_info& _packet, int32_t _result, coll_helper& _coll)
                           {
                               // a failed request leaves the list empty
                               tools::records::add_string_array(_coll, "pbx_numbers", _packet.get_numbers());
                               im_users_detail::add_text_if_set(_coll, "aimid", _contact);
                               _coll.set_value_as_int("error", _result);
                           });
    }

    void im::get_id_info(int64_t _seq, std::string_view _id)
    {
        post_answer_to_gui(std::make_shared<wim::get_id_info>(build_packet_params(), std::string(_id)), _seq, "idinfo/get/result",
                           [](im& _self, const wim::get_id_info& _packet, int32_t _result, coll_helper& _coll)
                           {
                               if (_result != wpie_success)
                               {
                                   _coll.set_value_as_int("error", _result);
                                   return;
                               }
                               _self.post_friendly_from(_packet.get_persons());
                               _packet.get_info().serialize(_coll);
                           });
    }

    void im::get_common_chats(int64_t _seq, const std::string& _contact)
    {
        post_answer_to_gui(std::make_shared<wim::get_common_chats>(build_packet_params(), _contact), _seq, "common_chats/get/result",
                           [](im&, const wim::get_common_chats& _packet, int32_t _result, coll_helper& _coll)
                           {
                               if (_result == wpie_success)
                               {
                                   std::vector<coll_helper> chats;
                                   chats.reserve(_packet.get_result().size());
                                   for (const auto& chat : _packet.get_result())
                                   {
                                       auto child = tools::records::make_child(_coll);
                                       chat.serialize(child);
                                       chats.push_back(std::move(child));
                                   }
                                   tools::records::add_collection_array(_coll, "chats", chats);
                               }
                               _coll.set_value_as_int("error", _result);
                           });
    }

    void im::suggest_group_nick(int64_t _seq, const std::string& _chat_id, bool _public)
    {
        post_answer_to_gui(std::make_shared<wim::suggest_group_nick>(build_packet_params(), _chat_id, _public), _seq,
                           "suggest_group_nick/result",
                           [](im&, const wim::suggest_group_nick& _packet, int32_t _result, coll_helper& _coll)
                           {
                               _coll.set_value_as_int("error", _result);
                               im_users_detail::add_text_if_set(_coll, "nick", _packet.get_stamp());
                           });
    }

    void im::post_friendly_from(const archive::persons_map& _persons)
    {
        if (_persons && !_persons->empty() && friendly_map_)
            post_friendly_to_gui(friendly_map_->update_persons(_persons, friendly_map::source_answer, 0));
    }

    void im::close_stranger(const std::string& _contact)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            // a cleared history keeps its stored state until the service sends a new one
            if (!self || _state.get_skip_read_marks())
                return;
            auto state = _state;
            state.set_stranger(false);
            self->get_archive_face()->set_dlg_state(_contact, state)->on_result =
                [weak, _contact](const archive::dlg_state&, const archive::dlg_state_changes&)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                set_dlg_state_params params;
                params.aimid = _contact;
                params.stranger = false;
                auto packet = std::make_shared<wim::set_dlg_state>(self->build_packet_params(), std::move(params));
                // the local change stands whatever the service says
                self->post_packet(packet)->on_result = [weak, _contact](int32_t)
                {
                    if (const auto self = weak.lock())
                        self->post_dlg_state_to_gui(_contact, false, true, false);
                };
            };
        };
    }

    void im::set_attention_attribute(int64_t /*_seq*/, std::string _contact, bool _value, bool _resend)
    {
        if (!_resend)
            get_archive_face()->update_attention_attribute(_contact, _value);
        auto packet = std::make_shared<wim::set_attention_attribute>(build_packet_params(), _contact, _value);
        post_packet(packet)->on_result = [weak = weak_self(), contact = std::move(_contact)](int32_t _result)
        {
            if (!is_temporary_error(_result))
                return;
            if (const auto self = weak.lock())
                self->failed_attention_.insert(contact);
        };
    }

    void im::pin_chat(const std::string& _contact)
    {
        if (!favorites_)
            return;
        const auto local_now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        cached_contact entry;
        entry.aimid = _contact;
        entry.time = local_now - auth_params_->timeoffset;
        if (friendly_map_)
        {
            if (const auto known = friendly_map_->get(_contact))
                entry.person = archive::person{known->friendly, known->nick, known->official};
        }
        favorites_->update(std::move(entry));

        if (active_dialogs_ && active_dialogs_->contains(_contact))
        {
            post_dlg_state_to_gui(_contact, true, true, false);
        }
        else
        {
            get_history_params params(_contact, -1, -1, -1, "none");
            params.patched = true;
            // the chat shows whether or not its history came
            get_history_from_server(params)->on_result = [weak = weak_self(), _contact](int32_t, const std::shared_ptr<get_history>&)
            {
                if (const auto self = weak.lock())
                    self->post_dlg_state_to_gui(_contact, true, true, false);
            };
        }
        if (g_core)
            g_core->insert_event(im_users_detail::favorites_set_event);
    }

    void im::unpin_chat(const std::string& _contact)
    {
        if (!favorites_)
            return;
        favorites_->remove(_contact);
        if (active_dialogs_ && active_dialogs_->contains(_contact))
            post_dlg_state_to_gui(_contact, false, true, false);
        if (g_core)
            g_core->insert_event(im_users_detail::favorites_unset_event);
    }
} // namespace core::wim

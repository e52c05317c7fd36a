// The GUI's send, edit and typing requests: messages become pending messages first.
#include "im.h"

#include <QtDebug>

#include "auth_parameters.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/utils.h"
#include "packets/send_message_typing.h"
#include "send_builders.h"

namespace core::wim
{
    namespace im_send_detail
    {
        constexpr int64_t send_ticks_per_second = 10'000'000;
        constexpr int32_t connection_connecting = 0;
        constexpr int32_t connection_online = 2;

        std::vector<std::string> recipients_of(const coll_helper& _params)
        {
            std::vector<std::string> out;
            if (!_params.is_value_exist("contacts"))
            {
                out.emplace_back(_params.get_value_as_string("contact"));
                return out;
            }
            // anything but an array gives no recipients
            if (const auto* array = _params.get_value_as_array("contacts"))
            {
                for (int32_t i = 0; i < array->size(); ++i)
                {
                    if (const auto* value = array->get_at(i))
                        out.emplace_back(value->get_as_string());
                }
            }
            return out;
        }

        bool waits_for_upload(const archive::not_sent_message& _message)
        {
            // a file message with its description but no link yet is sent once the upload ends
            return !_message.get_description().empty() && _message.get_url().empty();
        }
    } // namespace im_send_detail

    using namespace im_send_detail;

    void im::send_message(int64_t _seq, coll_helper& _params)
    {
        const auto now_seconds = now().count() / send_ticks_per_second;
        for (const auto& contact : recipients_of(_params))
        {
            if (contact.empty())
            {
                qWarning("send_message: a message without a recipient is not sent");
                continue;
            }
            insert_pending_message(_seq, contact, make_not_sent_message(contact, _params, *auth_params_, now_seconds));
        }
    }

    void im::insert_pending_message(int64_t _seq, const std::string& _contact, const archive::not_sent_message_sptr& _message)
    {
        get_archive_face()->insert_not_sent_message(_contact, _message)->on_result =
            [weak = weak_self(), _seq, _contact, _message](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != 0 && g_core)
            {
                // the store refused it (too large): the GUI hears that it was not sent
                qWarning("msg with reqId=%s could not be stored for sending", _message->get_internal_id().c_str());
                coll_helper coll(g_core->create_collection(), true);
                coll.set_value_as_bool("result", false);
                if (!_contact.empty())
                    coll.set_value_as_string("contact", _contact);
                if (!self->auth_params_->aimid.empty())
                    coll.set_value_as_string("my_aimid", self->auth_params_->aimid);
                auto array = coll.get()->create_array();
                coll_helper item(g_core->create_collection(), true);
                _message->serialize(item.get(), self->auth_params_->timeoffset);
                auto value = coll.get()->create_value();
                value->set_as_collection(item.get());
                array->push_back(value);
                value->release();
                coll.set_value_as_array("messages", array);
                array->release();
                self->post_to_gui("messages/received/message_status", 0, coll);
                return;
            }

            if (_message->get_message()->is_scheduled())
            {
                self->post_scheduled_messages_of(0, _contact, true);
                return;
            }

            self->send_pending_messages();
            if (self->is_dialog_opened(_contact))
                self->post_pending_message_to_gui(_seq, _message);

            self->get_archive_face()->get_dlg_state(_contact)->on_result = [weak, _contact, _message](const archive::dlg_state& _state)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                auto state = _state;
                const auto& message = _message->get_message();
                if (message->get_msgid() > 0)
                    state.set_last_msgid(message->get_msgid());
                state.set_last_message(*message);
                state.set_unreads(0);
                state.set_visible(true);
                state.set_fake(true);
                self->get_archive_face()->set_dlg_state(_contact, state)->on_result =
                    [weak, _contact](const archive::dlg_state&, const archive::dlg_state_changes&)
                {
                    if (const auto self = weak.lock())
                        self->post_dlg_state_to_gui(_contact, false, true, false);
                };
            };
        };
    }

    void im::post_pending_message_to_gui(int64_t _seq, const archive::not_sent_message_sptr& _message)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_message->get_contact().empty())
            coll.set_value_as_string("contact", _message->get_contact());
        auto array = coll.get()->create_array();
        coll_helper item(g_core->create_collection(), true);
        _message->serialize(item.get(), auth_params_->timeoffset);
        auto value = coll.get()->create_value();
        value->set_as_collection(item.get());
        array->push_back(value);
        value->release();
        coll.set_value_as_array("messages", array);
        array->release();
        if (!auth_params_->aimid.empty())
            coll.set_value_as_string("my_aimid", auth_params_->aimid);
        coll.set_value_as_bool("result", true);
        post_to_gui("archive/messages/pending", _seq, coll);
    }

    void im::update_message(int64_t _seq, coll_helper& _params)
    {
        const std::string contact = _params.get_value_as_string("contact");
        if (contact.empty())
        {
            qWarning("update_message: an edit without a chat is not sent");
            return;
        }
        const int64_t id = _params.is_value_exist("id") ? _params.get_value_as_int64("id") : -1;
        auto message = make_not_sent_message(contact, _params, *auth_params_, now().count() / send_ticks_per_second);
        const auto& history = message->get_message();
        const auto archive = get_archive_face();

        if (_params.get_value_as_bool("is_scheduled"))
        {
            history->set_scheduled_id(id);
            archive->insert_not_sent_message(contact, message)->on_result = [weak = weak_self(), message](int32_t)
            {
                const auto self = weak.lock();
                if (self && !waits_for_upload(*message))
                    self->send_pending_messages();
            };
            return;
        }

        history->set_msgid(id);
        history->set_update_patch_version(history->get_update_patch_version(), history->get_offline_version() + 1);
        if (id == -1)
        {
            message->set_updated(true);
            archive->update_if_exist_not_sent_message(contact, message);
        }
        else
        {
            // the stored message keeps no request id of its own; the edit goes out under a fresh one,
            // since the service takes a known request id for a repeat of the first send
            auto stored = *history;
            stored.set_internal_id(std::string());
            archive->update_message_data(contact, stored);
            history->set_internal_id(utils::generate_internal_id());
            archive->insert_not_sent_message(contact, message);
        }

        if (is_dialog_opened(contact))
            post_pending_message_to_gui(_seq, message);

        if (id != -1 && g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_bool("result", true);
            coll.set_value_as_string("contact", contact);
            if (!auth_params_->aimid.empty())
                coll.set_value_as_string("my_aimid", auth_params_->aimid);
            // the GUI reloads the message by its id; the flag marks an update that is no patch
            auto patch = std::make_shared<archive::history_message>();
            patch->set_msgid(id);
            patch->set_internal_id(std::string());
            patch->set_updated(true);
            auto array = coll.get()->create_array();
            coll_helper item(g_core->create_collection(), true);
            patch->serialize(item.get(), auth_params_->timeoffset);
            auto value = coll.get()->create_value();
            value->set_as_collection(item.get());
            array->push_back(value);
            value->release();
            coll.set_value_as_array("ids", array);
            array->release();
            post_to_gui("messages/received/updated", 0, coll);
        }

        if (!waits_for_upload(*message))
            send_pending_messages();

        update_stored_last_message(contact, history);
    }

    void im::send_message_typing(int64_t, const std::string& _contact, const int32_t& _status, const std::string& _id)
    {
        auto packet = std::make_shared<wim::send_message_typing>(build_packet_params(), _contact, _status, _id);
        post_packet(packet)->on_result = [weak = weak_self()](int32_t _result)
        {
            // a typing request doubles as a probe of the connection
            if (const auto self = weak.lock())
                self->set_connection_state(is_network_error(_result) ? connection_connecting : connection_online);
        };
    }
} // namespace core::wim

// Deleting messages and histories: applied locally at once, queued in the archive, and sent to
// the service one group at a time so that deletions made offline arrive later.

#include "im.h"

#include <algorithm>

#include <QDebug>
#include <QString>

#include "auth_parameters.h"
#include "caches/chats_threads_cache.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/delete_message.h"
#include "core/archive/dlg_state.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "packets/del_history.h"
#include "packets/del_message_batch.h"

namespace core::wim
{
    namespace deletions_detail
    {
        constexpr int32_t message_delete_my_event = 18002;
        constexpr int32_t message_delete_all_event = 18003;

        struct pending_id
        {
            int64_t id;
            std::string internal_id;
        };

        void add_int64_array(coll_helper& _coll, std::string_view _name, const std::vector<int64_t>& _ids)
        {
            auto* array = _coll.get()->create_array();
            array->reserve(int32_t(_ids.size()));
            for (const auto id : _ids)
            {
                auto* value = _coll.get()->create_value();
                value->set_as_int64(id);
                array->push_back(value);
                value->release();
            }
            _coll.set_value_as_array(_name, array);
            array->release();
        }
    } // namespace deletions_detail

    void im::delete_archive_messages(int64_t _seq, const std::string& _contact, const std::vector<archive::delete_message>& _messages)
    {
        if (_messages.empty())
            return;
        using deletions_detail::pending_id;
        auto left = std::make_shared<std::vector<pending_id>>();
        left->reserve(_messages.size());
        for (const auto& message : _messages)
            left->push_back({message.message_id, message.internal_id});

        // the queue is sent once, after the last message of the request is recorded
        auto on_recorded = [weak = weak_self(), left](int64_t _id, const std::string& _internal_id)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            left->erase(std::remove_if(left->begin(), left->end(),
                                       [&](const pending_id& _entry)
                                       { return _id == -1 ? _entry.internal_id == _internal_id : _entry.id == _id; }),
                        left->end());
            if (left->empty())
                self->send_pending_delete_messages(false);
        };
        for (const auto& message : _messages)
            delete_archive_message(_seq, _contact, message, on_recorded);
    }

    void im::delete_archive_message(int64_t _seq, const std::string& _contact, const archive::delete_message& _message,
                                    std::function<void(int64_t, const std::string&)> _on_recorded)
    {
        if (chats_threads_)
            chats_threads_->remove_thread_by_message(_contact, _message.message_id);

        const bool for_all = _message.is_for_all();
        get_archive_face()->get_not_sent_message_by_iid(_message.internal_id)->on_result =
            [weak = weak_self(), _seq, _contact, id = _message.message_id, internal_id = _message.internal_id, for_all,
             on_recorded = std::move(_on_recorded)](archive::not_sent_message_sptr _pending)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (for_all)
                self->remove_message_local_files(_contact, id);

            if (_pending && _pending->is_file_sharing())
            {
                // a file still on its way up: stopping the upload is the deletion
                self->abort_file_sharing_upload(_seq, _contact, internal_id);
                if (g_core)
                {
                    coll_helper coll(g_core->create_collection(), true);
                    if (!_contact.empty())
                        coll.set_value_as_string("contact", _contact);
                    if (!internal_id.empty())
                        coll.set_value_as_string("id", internal_id);
                    self->post_to_gui("files_sharing/upload/aborted", 0, coll);
                }
                return;
            }

            self->apply_deletion_locally(_contact, id, internal_id, for_all);
            qDebug().noquote() << QStringLiteral(
                                      "requested to delete a history message\n    message-id=<%1>\n    contact=<%2>\n    for_all=<%3>")
                                      .arg(id)
                                      .arg(QString::fromStdString(_contact), for_all ? QStringLiteral("yes") : QStringLiteral("no"));

            const auto operation = for_all ? archive::delete_message::operation_for_all : archive::delete_message::operation_for_me;
            self->get_archive_face()
                ->insert_pending_delete_message(_contact, archive::delete_message(_contact, id, internal_id, operation))
                ->on_result = [on_recorded](int64_t _id, std::string_view _internal_id)
            {
                if (on_recorded)
                    on_recorded(_id, std::string(_internal_id));
            };
        };
    }

    void im::apply_deletion_locally(const std::string& _contact, int64_t _id, const std::string& _internal_id, bool _for_all)
    {
        // for everybody the message stays as a "deleted" stub, unless deletions are silent
        const bool as_modified = _for_all && !features::silent_message_delete();
        archive::history_message_sptr patch;
        if (as_modified)
        {
            patch = archive::history_message::make_updated_patch(_id, _internal_id);
            patch->set_modified(true);
        }
        else
        {
            patch = archive::history_message::make_deleted_patch(_id, _internal_id);
        }

        if (g_core)
        {
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_bool("result", true);
            if (!_contact.empty())
                coll.set_value_as_string("contact", _contact);
            if (!auth_params_->aimid.empty())
                coll.set_value_as_string("my_aimid", auth_params_->aimid);
            deletions_detail::add_int64_array(coll, "ids", {});
            coll_helper item(coll.get()->create_collection(), true);
            patch->serialize(item.get(), auth_params_->timeoffset);
            auto* array = coll.get()->create_array();
            auto* value = coll.get()->create_value();
            value->set_as_collection(item.get());
            array->push_back(value);
            value->release();
            coll.set_value_as_array(as_modified ? "modified" : "deleted", array);
            array->release();
            post_to_gui("messages/received/server", 0, coll);
        }

        // a message the service never confirmed has nothing stored under an id
        if (_id <= 0)
            return;
        auto block = std::make_shared<archive::history_block>(1, patch);
        get_archive_face()->update_history(_contact, block, 0, archive::local_history::has_older_message_id::yes)->on_result =
            [weak = weak_self(), _contact](std::shared_ptr<archive::headers_list> _headers, const archive::dlg_state& _state,
                                           const archive::dlg_state_changes&, archive::storage::result_type)
        {
            if (const auto self = weak.lock())
                self->update_call_log(_contact, _headers, _state.get_del_up_to());
        };
    }

    void im::delete_archive_messages_from(int64_t, const std::string& _contact, int64_t _from_id)
    {
        qDebug().noquote() << QStringLiteral("requested to delete history messages from-id=<%1> contact=<%2>")
                                  .arg(_from_id)
                                  .arg(QString::fromStdString(_contact));
        get_archive_face()
            ->insert_pending_delete_message(
                _contact, archive::delete_message(_contact, _from_id, std::string(), archive::delete_message::operation_from))
            ->on_result = [weak = weak_self()](int64_t, std::string_view)
        {
            if (const auto self = weak.lock())
                self->send_pending_delete_messages(false);
        };
        on_del_up_to_changed(_contact, _from_id, nullptr);
    }

    void im::delete_archive_all_messages(int64_t _seq, std::string_view _contact)
    {
        std::string contact(_contact);
        get_archive_face()->get_dlg_state(contact)->on_result = [weak = weak_self(), _seq, contact](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->delete_archive_messages_from(_seq, contact, _state.get_last_msgid());
            self->mark_history_cleared(contact);
        };
    }

    void im::mark_history_cleared(const std::string& _contact)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto cleared = _state;
            // the chat keeps its place in the list, with an empty last message
            auto last = _state.get_last_message();
            last.copy_body_from(archive::history_message());
            cleared.set_last_message(last);
            cleared.set_unreads(0);
            cleared.set_visible(true);
            // no read mark changes the chat until the service sends a new state
            cleared.set_skip_read_marks(true);
            cleared.set_attention(false);
            self->get_archive_face()->set_dlg_state(_contact, cleared)->on_result =
                [weak, _contact](const archive::dlg_state&, const archive::dlg_state_changes&)
            {
                if (const auto self = weak.lock())
                    self->post_dlg_state_to_gui(_contact, false, true, true);
            };
        };
    }

    void im::update_call_log(const std::string& _contact, const std::shared_ptr<archive::headers_list>& _headers, int64_t _del_up_to)
    {
        if (!call_log_ || !g_core)
            return;
        if (_headers)
        {
            std::vector<int64_t> removed;
            for (const auto& header : *_headers)
            {
                if (header.is_deleted() && call_log_->remove_messages(_contact, header.get_id()))
                    removed.push_back(header.get_id());
            }
            if (!removed.empty())
            {
                coll_helper coll(g_core->create_collection(), true);
                if (!_contact.empty())
                    coll.set_value_as_string("aimid", _contact);
                deletions_detail::add_int64_array(coll, "messages", removed);
                post_to_gui("call_log/removed_messages", 0, coll);
            }
        }
        if (_del_up_to != -1 && call_log_->del_up_to(_contact, _del_up_to))
        {
            coll_helper coll(g_core->create_collection(), true);
            if (!_contact.empty())
                coll.set_value_as_string("aimid", _contact);
            coll.set_value_as_int64("del_up_to", _del_up_to);
            post_to_gui("call_log/del_up_to", 0, coll);
        }
    }

    void im::send_pending_delete_messages(bool _force)
    {
        if (pending_deletes_started_ && !_force)
            return;
        pending_deletes_started_ = true;

        get_archive_face()->get_pending_delete_message(
            [weak = weak_self()](bool _nothing, const std::string& _contact, const std::vector<archive::delete_message>& _messages)
            {
                if (const auto self = weak.lock())
                    self->send_pending_delete_group(_nothing, _contact, _messages);
            });
    }

    void im::send_pending_delete_group(bool _nothing, const std::string& _contact, const std::vector<archive::delete_message>& _messages)
    {
        if (_nothing)
        {
            pending_deletes_started_ = false;
            return;
        }

        std::vector<archive::delete_message> up_to;
        std::vector<archive::delete_message> for_me;
        std::vector<archive::delete_message> for_all;
        std::vector<archive::delete_message> unknown;
        for (const auto& message : _messages)
        {
            switch (message.operation)
            {
            case archive::delete_message::operation_from:
                up_to.push_back(message);
                break;
            case archive::delete_message::operation_for_me:
                for_me.push_back(message);
                break;
            case archive::delete_message::operation_for_all:
                for_all.push_back(message);
                break;
            default:
                unknown.push_back(message);
                break;
            }
        }

        // a record nobody can send would block the queue for good
        const auto& face = get_archive_face();
        for (const auto& message : unknown)
        {
            qWarning("pending deletion of unknown kind %d dropped: contact %s, message %lld", message.operation, _contact.c_str(),
                     static_cast<long long>(message.message_id));
            face->remove_pending_delete_message(_contact, message);
        }

        std::shared_ptr<async_task_handlers> request;
        std::vector<archive::delete_message> group;
        int32_t operation = 0;
        if (!up_to.empty())
        {
            operation = archive::delete_message::operation_from;
            // the furthest deletion covers the nearer ones
            const auto furthest =
                std::max_element(up_to.begin(), up_to.end(), [](const auto& _a, const auto& _b) { return _a.message_id < _b.message_id; });
            request = post_packet(std::make_shared<del_history>(build_packet_params(), furthest->message_id, _contact));
            group = std::move(up_to);
        }
        else if (!for_me.empty() || !for_all.empty())
        {
            const bool shared = for_me.empty();
            operation = shared ? archive::delete_message::operation_for_all : archive::delete_message::operation_for_me;
            group = shared ? std::move(for_all) : std::move(for_me);
            std::vector<int64_t> ids;
            ids.reserve(group.size());
            for (const auto& message : group)
                ids.push_back(message.message_id);
            request = post_packet(std::make_shared<del_message_batch>(build_packet_params(), std::move(ids), _contact, shared,
                                                                      features::silent_message_delete()));
        }
        else
        {
            if (unknown.empty())
            {
                pending_deletes_started_ = false;
                return;
            }
            // only unknown records were left for this chat: the next chat goes on
            send_pending_delete_messages(true);
            return;
        }

        request->on_result = [weak = weak_self(), _contact, group = std::move(group), operation](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == 0 && g_core)
            {
                if (operation == archive::delete_message::operation_for_me)
                    g_core->insert_event(deletions_detail::message_delete_my_event);
                else if (operation == archive::delete_message::operation_for_all)
                    g_core->insert_event(deletions_detail::message_delete_all_event);
            }
            if (is_temporary_error(_result))
            {
                // kept in the queue for the next trigger
                self->pending_deletes_started_ = false;
                return;
            }
            if (_result != 0)
                qWarning("pending deletion dropped after error %d: contact %s, kind %d, %d record(s)", _result, _contact.c_str(), operation,
                         int(group.size()));
            const auto& face = self->get_archive_face();
            for (const auto& message : group)
            {
                if (self->chats_threads_)
                    self->chats_threads_->remove_thread_by_message(_contact, message.message_id);
                face->remove_pending_delete_message(_contact, message);
            }
            self->send_pending_delete_messages(true);
        };
    }
} // namespace core::wim

namespace core::wim
{
    void im::notify_history_droppped(const std::string& _contact)
    {
        qDebug().noquote() << QStringLiteral("im::notify_history_droppped, contact=%1").arg(QString::fromStdString(_contact));
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        coll.set_value_as_bool("result", true);
        if (!_contact.empty())
            coll.set_value_as_string("contact", _contact);
        post_to_gui("messages/clear", 0, coll);
    }
} // namespace core::wim

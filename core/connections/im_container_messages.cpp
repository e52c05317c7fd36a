// Message and history messages of the IM container.

#include "im_container.h"

#include "base_im.h"
#include "core/archive/delete_message.h"
#include "core/archive/gallery_entry_id.h"
#include "core/icollection.h"
#include "core/utils.h"

namespace core
{
    namespace
    {
        // The int64 of each element, in array order; an element of another type reads 0.
        std::vector<int64_t> read_ids(const iarray* _array)
        {
            std::vector<int64_t> ids;
            if (!_array)
                return ids;
            const auto size = _array->size();
            ids.reserve(size_t(std::max(size, 0)));
            for (int32_t i = 0; i < size; ++i)
            {
                const auto value = _array->get_at(i);
                ids.push_back(value ? value->get_as_int64() : 0);
            }
            return ids;
        }

        std::vector<int64_t> read_ids(const coll_helper& _params, std::string_view _name)
        {
            return read_ids(_params.get_value_as_array(_name));
        }
    } // namespace

    void im_container::register_messages_messages()
    {
        register_message("send_message", &im_container::on_send_message);
        register_message("update_message", &im_container::on_update_message);
        register_message("message/typing", &im_container::on_message_typing);
        register_message("archive/buddies/get", &im_container::on_archive_buddies_get);
        register_message("archive/messages/get", &im_container::on_archive_messages_get);
        register_message("archive/messages/delete", &im_container::on_archive_messages_delete);
        register_message("archive/messages/delete_from", &im_container::on_archive_messages_delete_from);
        register_message("archive/messages/delete_all", &im_container::on_archive_messages_delete_all);
        register_message("archive/mentions/get", &im_container::on_archive_mentions_get);
        register_message("archive/log/model", &im_container::on_archive_log_model);
        register_message("messages/context/get", &im_container::on_messages_context_get);
        register_message("archive/make/holes", &im_container::on_archive_make_holes);
        register_message("archive/invalidate/history", &im_container::on_archive_invalidate_history);
        register_message("archive/invalidate/message_data", &im_container::on_archive_invalidate_message_data);
        register_message("scheduled_messages/get", &im_container::on_scheduled_messages_get);
        register_message("scheduled_messages/flush", &im_container::on_scheduled_messages_flush);
        register_message("scheduled_messages/cancel", &im_container::on_scheduled_messages_cancel);
        register_message("dlg_state/set_last_read", &im_container::on_dlg_state_set_last_read);
        register_message("dlg_state/set_last_read_mention", &im_container::on_dlg_state_set_last_read_mention);
        register_message("dlg_state/set_last_read_partial", &im_container::on_dlg_state_set_last_read_partial);
        register_message("dlg_state/close_stranger", &im_container::on_dlg_state_close_stranger);
        register_message("dlg_states/hide", &im_container::on_dlg_states_hide);
        register_message("get_dialog_gallery", &im_container::on_get_dialog_gallery);
        register_message("get_dialog_gallery_by_msg", &im_container::on_get_dialog_gallery_by_msg);
        register_message("request_gallery_state", &im_container::on_request_gallery_state);
        register_message("get_gallery_index", &im_container::on_get_gallery_index);
        register_message("make_gallery_hole", &im_container::on_make_gallery_hole);
        register_message("stop_gallery_holes_downloading", &im_container::on_stop_gallery_holes_downloading);
        register_message("draft/set", &im_container::on_draft_set);
        register_message("draft/get", &im_container::on_draft_get);
        register_message("unreads/get", &im_container::on_unreads_get);
    }

    void im_container::on_send_message(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->send_message(_seq, _params);
    }

    void im_container::on_update_message(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->update_message(_seq, _params);
    }

    void im_container::on_message_typing(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const std::string id = _params.is_value_exist("id") ? _params.get_value_as_string("id") : "";
        const int32_t status = _params.get_value_as_int("status");
        im->send_message_typing(_seq, _params.get_value_as_string("contact"), status, id);
    }

    void im_container::on_archive_buddies_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto ids = std::make_shared<std::vector<int64_t>>(read_ids(_params, "ids"));
        const bool updated = _params.is_value_exist("updated") ? _params.get_value_as_bool("updated") : false;
        im->get_archive_messages_buddies(_seq, _params.get_value_as_string("contact"), std::move(ids), updated);
    }

    void im_container::on_archive_messages_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const std::string contact = _params.get_value_as_string("contact");
        const bool after_search = _params.get_value_as_bool("after_search");
        const bool is_first_request = _params.get_value_as_bool("is_first_request");
        const bool need_prefetch = _params.get_value_as_bool("need_prefetch");
        const int64_t count_later = _params.get_value_as_int64("count_later");
        const int64_t count_early = _params.get_value_as_int64("count_early");
        const int64_t from = _params.get_value_as_int64("from");
        im->get_archive_messages(_seq, contact, from, count_early, count_later, need_prefetch, is_first_request, after_search);
    }

    void im_container::on_archive_messages_delete(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const std::string contact = _params.get_value_as_string("contact");

        // a missing or malformed list deletes nothing, rather than something unintended
        const auto array = _params.get_value_as_array("messages");
        if (!array)
            return;
        std::vector<archive::delete_message> messages;
        messages.reserve(size_t(std::max(array->size(), 0)));
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            const auto element = value ? value->get_as_collection() : nullptr;
            if (!element)
                return;
            coll_helper message(element, false);
            const bool for_all = message.get_value_as_bool("for_all");
            std::string internal_id = message.get_value_as_string("internal_id");
            messages.emplace_back(message.get_value_as_int64("id"), std::move(internal_id), for_all);
        }
        im->delete_archive_messages(_seq, contact, messages);
    }

    void im_container::on_archive_messages_delete_from(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->delete_archive_messages_from(_seq, _params.get_value_as_string("contact"), _params.get_value_as_int64("from_id"));
    }

    void im_container::on_archive_messages_delete_all(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->delete_archive_all_messages(_seq, _params.get_value_as_string("contact"));
    }

    void im_container::on_archive_mentions_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_mentions(_seq, _params.get_value_as_string("contact"));
    }

    void im_container::on_archive_log_model(int64_t, coll_helper&) {}

    void im_container::on_messages_context_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_message_context(_seq, _params.get_value_as_string("contact"), _params.get_value_as_int64("msgid"));
    }

    void im_container::on_archive_make_holes(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->make_archive_holes(_seq, _params.get_value_as_string("archive"));
    }

    void im_container::on_archive_invalidate_history(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->invalidate_archive_history(_seq, _params.get_value_as_string("archive"));
    }

    void im_container::on_archive_invalidate_message_data(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        if (_params.is_value_exist("ids"))
        {
            const auto array = _params.get_value_as_array("ids");
            if (!array)
                return;
            auto ids = read_ids(array);
            im->invalidate_message_data(_seq, _params.get_value_as_string("aimid"), std::move(ids));
            return;
        }
        const auto read = [&_params](std::string_view _name) { return _params.is_value_exist(_name) ? _params.get_value_as_int64(_name) : 0; };
        const int64_t from = read("from");
        const int64_t before = read("before");
        const int64_t after = read("after");
        im->invalidate_message_data(_seq, _params.get_value_as_string("aimid"), from, before, after);
    }

    void im_container::on_scheduled_messages_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->scheduled_messages_get(_seq, _params.get_value_as_string("contact"), _params.get_value_as_bool("only_count"));
    }

    void im_container::on_scheduled_messages_flush(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const std::string contact = _params.get_value_as_string("contact");
        const auto ids = read_ids(_params, "msg_ids");
        im->scheduled_messages_flush(_seq, contact, ids);
    }

    void im_container::on_scheduled_messages_cancel(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const std::string contact = _params.get_value_as_string("contact");
        const bool cancel_all = _params.get_value_as_bool("cancel_all");
        const auto ids = cancel_all ? std::vector<int64_t>() : read_ids(_params, "msg_ids");
        im->scheduled_messages_cancel(_seq, contact, cancel_all, ids);
    }

    void im_container::on_dlg_state_set_last_read(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const bool read_all = _params.is_value_exist("read_all") && _params.get_value_as_bool("read_all");
        const std::string contact = _params.get_value_as_string("contact");
        im->set_last_read(contact, _params.get_value_as_int64("message"), read_all ? 0 : 1);
    }

    void im_container::on_dlg_state_set_last_read_mention(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->set_last_read_mention(_params.get_value_as_string("contact"), _params.get_value_as_int64("message"));
    }

    void im_container::on_dlg_state_set_last_read_partial(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->set_last_read_partial(_params.get_value_as_string("contact"), _params.get_value_as_int64("message"));
    }

    void im_container::on_dlg_state_close_stranger(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->close_stranger(_params.get_value_as_string("contact"));
    }

    void im_container::on_dlg_states_hide(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        for (const auto& contact : utils::get_string_vector(_params, "contacts"))
            im->hide_dlg_state(contact);
    }

    void im_container::on_get_dialog_gallery(int64_t _seq, coll_helper& _params)
    {
        const std::string aimid = _params.get_value_as_string("aimid");
        const int32_t page_size = _params.get_value_as_int("page_size");
        archive::gallery_entry_id after(0, 0);
        if (_params.is_value_exist("after_msg"))
        {
            const int64_t seq = _params.get_value_as_int64("after_seq");
            after = archive::gallery_entry_id(_params.get_value_as_int64("after_msg"), seq);
        }
        const auto types = utils::get_string_vector(_params, "type");
        const bool download_holes = _params.get_value_as_bool("download_holes");
        if (const auto im = get_im())
            im->get_dialog_gallery(_seq, aimid, types, after, page_size, download_holes);
    }

    void im_container::on_get_dialog_gallery_by_msg(int64_t _seq, coll_helper& _params)
    {
        const std::string aimid = _params.get_value_as_string("aimid");
        const int64_t msg = _params.get_value_as_int64("msg");
        const auto types = utils::get_string_vector(_params, "type");
        if (const auto im = get_im())
            im->get_dialog_gallery_by_msg(_seq, aimid, types, msg);
    }

    void im_container::on_request_gallery_state(int64_t, coll_helper& _params)
    {
        const std::string aimid = _params.get_value_as_string("aimid");
        if (const auto im = get_im())
            im->request_gallery_state(aimid);
    }

    void im_container::on_get_gallery_index(int64_t, coll_helper& _params)
    {
        const std::string aimid = _params.get_value_as_string("aimid");
        const int64_t msg = _params.get_value_as_int64("msg");
        const int64_t seq = _params.get_value_as_int64("seq");
        const auto types = utils::get_string_vector(_params, "type");
        if (const auto im = get_im())
            im->get_gallery_index(aimid, types, msg, seq);
    }

    void im_container::on_make_gallery_hole(int64_t, coll_helper& _params)
    {
        const std::string aimid = _params.get_value_as_string("aimid");
        const int64_t from = _params.get_value_as_int64("from");
        const int64_t till = _params.get_value_as_int64("till");
        if (const auto im = get_im())
            im->make_gallery_hole(aimid, from, till);
    }

    void im_container::on_stop_gallery_holes_downloading(int64_t, coll_helper& _params)
    {
        const std::string aimid = _params.get_value_as_string("aimid");
        if (const auto im = get_im())
            im->stop_gallery_holes_downloading(aimid);
    }

    void im_container::on_draft_set(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->set_draft(_params);
    }

    void im_container::on_draft_get(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_draft(_params.get_value_as_string("contact"));
    }

    void im_container::on_unreads_get(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_unreads(_params.get_value_as_string("contact"));
    }
} // namespace core

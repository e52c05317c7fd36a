// User, profile, group, report, conference and bot messages of the IM container.

#include "im_container.h"

#include <algorithm>
#include <utility>

#include "base_im.h"
#include "common.shared/config/config.h"
#include "core/icollection.h"
#include "core/privacy_settings.h"
#include "core/connections/wim/conference_params.h"
#include "core/tools/binary_stream.h"
#include "gui_args.h"

namespace core
{
    void im_container::register_users_messages()
    {
        register_message("update_profile", &im_container::on_update_profile);
        register_message("set_avatar", &im_container::on_set_avatar);
        register_message("report/contact", &im_container::on_report_contact);
        register_message("report/stickerpack", &im_container::on_report_stickerpack);
        register_message("report/sticker", &im_container::on_report_sticker);
        register_message("report/message", &im_container::on_report_message);
        register_message("idinfo/get", &im_container::on_idinfo_get);
        register_message("get_user_info", &im_container::on_get_user_info);
        register_message("get_user_pbx_info", &im_container::on_get_user_pbx_info);
        register_message("get_user_last_seen", &im_container::on_get_user_last_seen);
        register_message("privacy_settings/get", &im_container::on_privacy_settings_get);
        register_message("nickname/check", &im_container::on_nickname_check);
        register_message("group_nickname/check", &im_container::on_group_nickname_check);
        register_message("common_chats/get", &im_container::on_common_chats_get);
        register_message("group/subscribe", &im_container::on_group_subscribe);
        register_message("group/cancel_subscription", &im_container::on_group_cancel_subscription);
        register_message("group/invitebl/add", &im_container::on_group_invitebl_add);
        register_message("group/invitebl/remove", &im_container::on_group_invitebl_remove);
        register_message("group/invitebl/search", &im_container::on_group_invitebl_search);
        register_message("group/invitebl/cl", &im_container::on_group_invitebl_cl);
        register_message("suggest_group_nick", &im_container::on_suggest_group_nick);
        register_message("get_bot_callback_answer", &im_container::on_get_bot_callback_answer);
        register_message("bot/start", &im_container::on_bot_start);
        register_message("privacy_settings/set", &im_container::on_privacy_settings_set);
        register_message("conference/create", &im_container::on_conference_create);
        register_message("conference/update", &im_container::on_conference_update);
        register_message("conference/get", &im_container::on_conference_get);
    }

    void im_container::on_update_profile(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        std::vector<std::pair<std::string, std::string>> fields;
        if (const auto array = _params.get_value_as_array("fields"))
        {
            fields.reserve(size_t(std::max(array->size(), 0)));
            for (int32_t i = 0; i < array->size(); ++i)
            {
                const auto value = array->get_at(i);
                const auto element = value ? value->get_as_collection() : nullptr;
                // the GUI sends collections only; anything else names no field
                if (!element)
                    continue;
                const coll_helper field(element, false);
                fields.emplace_back(field.get_value_as_string("field_name"), field.get_value_as_string("field_value"));
            }
        }
        im->update_profile(_seq, fields);
    }

    void im_container::on_set_avatar(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto stream = _params.get_value_as_stream("avatar");
        if (!stream)
            return;
        auto image = gui_args::copy_stream(stream);
        const auto aimid = gui_args::text_if_present(_params, "aimid");
        const bool chat = gui_args::flag_if_present(_params, "chat", false);
        im->set_avatar(_seq, std::move(image), aimid, chat);
    }

    void im_container::on_idinfo_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_id_info(_seq, gui_args::view(_params, "id"));
    }

    void im_container::on_get_user_info(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_user_info(_seq, gui_args::text(_params, "contact"));
    }

    void im_container::on_get_user_pbx_info(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_user_pbx_info(_seq, gui_args::text(_params, "contact"));
    }

    void im_container::on_get_user_last_seen(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_user_last_seen(_seq, gui_args::texts(_params, "contacts"));
    }

    void im_container::on_common_chats_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_common_chats(_seq, gui_args::text(_params, "contact"));
    }

    void im_container::on_privacy_settings_get(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_privacy_settings(_seq);
    }

    void im_container::on_nickname_check(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto nick = gui_args::text(_params, "nick");
        im->check_nick(_seq, nick, _params.get_value_as_bool("set_nick"));
    }

    void im_container::on_group_nickname_check(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->check_group_nick(_seq, gui_args::text(_params, "nick"));
    }

    void im_container::on_suggest_group_nick(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto sn = gui_args::text(_params, "sn");
        im->suggest_group_nick(_seq, sn, _params.get_value_as_bool("public"));
    }

    void im_container::on_group_subscribe(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto stamp = gui_args::text_if_present(_params, "stamp");
        const auto aimid = gui_args::text_if_present(_params, "aimid");
        im->group_subscribe(_seq, stamp, aimid);
    }

    void im_container::on_group_cancel_subscription(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto stamp = gui_args::text_if_present(_params, "stamp");
        const auto aimid = gui_args::text_if_present(_params, "aimid");
        im->cancel_group_subscription(_seq, stamp, aimid);
    }

    void im_container::on_group_invitebl_add(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->group_inviteblacklist_add(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_group_invitebl_remove(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const bool all = _params.get_value_as_bool("all");
        im->group_inviteblacklist_del(gui_args::texts(_params, "contacts"), all);
    }

    void im_container::on_group_invitebl_search(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto page_size = gui_args::uint32(_params, "page_size");
        const auto cursor = gui_args::view(_params, "cursor");
        im->group_inviteblacklist_search(_seq, gui_args::view(_params, "keyword"), cursor, page_size);
    }

    void im_container::on_group_invitebl_cl(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto page_size = gui_args::uint32(_params, "page_size");
        im->group_inviteblacklist_in_cl(gui_args::view(_params, "cursor"), page_size);
    }

    void im_container::on_report_contact(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto reason = gui_args::text(_params, "reason");
        const auto contact = gui_args::text(_params, "contact");
        // a report closes the chat with the contact unless the GUI says otherwise
        const bool ignore_and_close = gui_args::flag_if_present(_params, "ignoreAndClose", true);
        im->report_contact(_seq, contact, reason, ignore_and_close);
    }

    void im_container::on_report_stickerpack(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto reason = gui_args::text(_params, "reason");
        im->report_stickerpack(_params.get_value_as_int("id"), reason);
    }

    void im_container::on_report_sticker(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat_id = gui_args::text(_params, "chatId");
        const auto contact = gui_args::text(_params, "contact");
        const auto reason = gui_args::text(_params, "reason");
        const auto id = gui_args::text(_params, "id");
        im->report_sticker(id, reason, contact, chat_id);
    }

    void im_container::on_report_message(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat_id = gui_args::text(_params, "chatId");
        const auto contact = gui_args::text(_params, "contact");
        const auto reason = gui_args::text(_params, "reason");
        const auto text = gui_args::text(_params, "text");
        im->report_message(_params.get_value_as_int64("id"), text, reason, contact, chat_id);
    }

    void im_container::on_get_bot_callback_answer(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto msg_id = _params.get_value_as_int64("msg_id");
        const auto callback_data = gui_args::view(_params, "callback_data");
        im->get_bot_callback_answer(_seq, gui_args::view(_params, "chat_id"), callback_data, msg_id);
    }

    void im_container::on_bot_start(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto params = gui_args::view(_params, "params");
        im->start_bot(_seq, gui_args::view(_params, "nick"), params);
    }

    void im_container::on_conference_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_conference(_seq, gui_args::view(_params, "conference_id"));
    }

    void im_container::on_privacy_settings_set(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        privacy_settings settings;
        const auto value = _params.get_value_as_int("value");
        // an unknown group name changes nothing
        settings.set_access_value(gui_args::view(_params, "group"), privacy_access_right(value));
        im->set_privacy_settings(_seq, std::move(settings));
    }

    void im_container::on_conference_create(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const bool pin_required = _params.get_value_as_bool("pin_required");
        // rooms with roles exist from the second call API on
        const auto version = config::get().value(config::values::voip_api_version);
        if (const auto number = std::get_if<int64_t>(&version); number && *number > 1)
        {
            wim::conference_params params;
            params.unserialize(_params);
            im->create_conference(_seq, params, pin_required);
            return;
        }
        const bool call_participants = _params.get_value_as_bool("call_participants");
        const bool is_webinar = _params.get_value_as_bool("is_webinar");
        auto participants = gui_args::texts(_params, "participants");
        im->create_conference_v1(_seq, gui_args::view(_params, "name"), is_webinar, std::move(participants), call_participants);
    }

    void im_container::on_conference_update(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto conference_id = gui_args::view(_params, "conference_id");
        wim::conference_params params;
        params.unserialize(_params);
        im->update_conference(_seq, conference_id, params);
    }
} // namespace core

// Chat and contact messages of the IM container.

#include "im_container.h"

#include "base_im.h"
#include "gui_args.h"
#include "wim/chat_params.h"

namespace core
{
    void im_container::register_chats_messages()
    {
        register_message("dialogs/add", &im_container::on_dialogs_add);
        register_message("dialogs/remove", &im_container::on_dialogs_remove);
        register_message("dialogs/hide", &im_container::on_dialogs_hide);
        register_message("dialogs/mute", &im_container::on_dialogs_mute);
        register_message("dialogs/set_attention_attribute", &im_container::on_dialogs_set_attention_attribute);
        register_message("chats/info/get", &im_container::on_chats_info_get);
        register_message("chats/home/get", &im_container::on_chats_home_get);
        register_message("chats/pending/resolve", &im_container::on_chats_pending_resolve);
        register_message("chats/member/info", &im_container::on_chats_member_info);
        register_message("chats/members/get", &im_container::on_chats_members_get);
        register_message("chats/contacts/get", &im_container::on_chats_contacts_get);
        register_message("contacts/add", &im_container::on_contacts_add);
        register_message("contacts/remove", &im_container::on_contacts_remove);
        register_message("contacts/rename", &im_container::on_contacts_rename);
        register_message("contacts/ignore", &im_container::on_contacts_ignore);
        register_message("contacts/get_ignore", &im_container::on_contacts_get_ignore);
        register_message("contacts/mute", &im_container::on_contacts_mute);
        register_message("contacts/counter", &im_container::on_contacts_counter);
        register_message("contact/switched", &im_container::on_contact_switched);
        register_message("add_members", &im_container::on_add_members);
        register_message("remove_members", &im_container::on_remove_members);
        register_message("addressbook/sync", &im_container::on_addressbook_sync);
        register_message("pin_chat", &im_container::on_pin_chat);
        register_message("unpin_chat", &im_container::on_unpin_chat);
        register_message("livechat/join", &im_container::on_livechat_join);
        register_message("livechat/join/cancel", &im_container::on_livechat_join_cancel);
        register_message("livechat/invite/cancel", &im_container::on_livechat_invite_cancel);
        register_message("chats/create", &im_container::on_chats_create);
        register_message("chats/mod/params", &im_container::on_chats_mod_params);
        register_message("chats/mod/name", &im_container::on_chats_mod_name);
        register_message("chats/mod/about", &im_container::on_chats_mod_about);
        register_message("chats/mod/rules", &im_container::on_chats_mod_rules);
        register_message("chats/block", &im_container::on_chats_block);
        register_message("chats/role/set", &im_container::on_chats_role_set);
        register_message("chats/message/pin", &im_container::on_chats_message_pin);
    }

    void im_container::on_dialogs_add(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->add_opened_dialog(gui_args::text(_params, "contact"));
    }

    void im_container::on_dialogs_remove(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->remove_opened_dialog(gui_args::text(_params, "contact"));
    }

    void im_container::on_dialogs_hide(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->hide_dialog(gui_args::text(_params, "contact"));
    }

    void im_container::on_dialogs_mute(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
        {
            const auto contact = gui_args::text(_params, "contact");
            im->mute_dialog(contact, _params.get_value_as_bool("mute"));
        }
    }

    void im_container::on_dialogs_set_attention_attribute(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const bool value = _params.get_value_as_bool("value");
        // the local archive is updated before the service is asked
        im->set_attention_attribute(_seq, gui_args::text(_params, "contact"), value, false);
    }

    void im_container::on_chats_info_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto stamp = gui_args::text_if_present(_params, "stamp");
        const auto aimid = gui_args::text_if_present(_params, "aimid");
        im->get_chat_info(_seq, aimid, stamp, _params.get_value_as_int("limit"));
    }

    void im_container::on_chats_home_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_chat_home(_seq, gui_args::text_if_present(_params, "tag"));
    }

    void im_container::on_chats_pending_resolve(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contacts = gui_args::texts(_params, "contacts");
        const auto aimid = gui_args::text(_params, "aimid");
        im->resolve_pending(_seq, aimid, contacts, _params.get_value_as_bool("approve"));
    }

    void im_container::on_chats_member_info(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto members = gui_args::texts(_params, "members");
        if (members.empty())
            return;
        im->get_chat_member_info(_seq, gui_args::text(_params, "aimid"), members);
    }

    void im_container::on_chats_members_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto aimid = gui_args::view(_params, "aimid");
        const auto page_size = gui_args::uint32(_params, "page_size");
        if (aimid.empty())
            return;
        if (_params.is_value_exist("cursor"))
            im->get_chat_members_next_page(_seq, aimid, gui_args::view(_params, "cursor"), page_size);
        else
            im->get_chat_members_by_role(_seq, aimid, gui_args::view(_params, "role"), page_size);
    }

    void im_container::on_chats_contacts_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto cursor = gui_args::text_if_present(_params, "cursor");
        const auto aimid = gui_args::text(_params, "aimid");
        im->get_chat_contacts(_seq, aimid, cursor, gui_args::uint32(_params, "page_size"));
    }

    void im_container::on_chats_create(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto params = wim::chat_params::create(_params);
        auto members = gui_args::texts(_params, "members");
        const auto name = gui_args::text(_params, "name");
        const auto aimid = gui_args::text(_params, "aimid");
        im->create_chat(_seq, aimid, name, std::move(members), params);
    }

    void im_container::on_chats_mod_params(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto params = wim::chat_params::create(_params);
        im->mod_chat_params(_seq, gui_args::text(_params, "aimid"), params);
    }

    void im_container::on_chats_mod_name(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto name = gui_args::text(_params, "name");
        im->mod_chat_name(_seq, gui_args::text(_params, "aimid"), name);
    }

    void im_container::on_chats_mod_about(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto about = gui_args::text(_params, "about");
        im->mod_chat_about(_seq, gui_args::text(_params, "aimid"), about);
    }

    void im_container::on_chats_mod_rules(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto rules = gui_args::text(_params, "rules");
        im->mod_chat_rules(_seq, gui_args::text(_params, "aimid"), rules);
    }

    void im_container::on_chats_block(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::text(_params, "contact");
        const auto aimid = gui_args::text(_params, "aimid");
        const bool remove_messages = _params.get_value_as_bool("remove_messages");
        const bool block = _params.get_value_as_bool("block");
        im->block_chat_member(_seq, aimid, contact, block, remove_messages);
    }

    void im_container::on_chats_role_set(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto role = gui_args::text(_params, "role");
        const auto contact = gui_args::text(_params, "contact");
        const auto aimid = gui_args::text(_params, "aimid");
        im->set_chat_member_role(_seq, aimid, contact, role);
    }

    void im_container::on_chats_message_pin(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto aimid = gui_args::text(_params, "aimid");
        const bool unpin = _params.get_value_as_bool("unpin");
        im->pin_chat_message(_seq, aimid, _params.get_value_as_int64("msgId"), unpin);
    }

    void im_container::on_add_members(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const bool unblock = _params.get_value_as_bool("unblock");
        auto members = gui_args::texts(_params, "members");
        im->add_members(gui_args::text(_params, "aimid"), std::move(members), unblock);
    }

    void im_container::on_remove_members(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto members = gui_args::texts(_params, "members");
        im->remove_members(gui_args::text(_params, "aimid"), std::move(members));
    }

    void im_container::on_contacts_add(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto message = gui_args::text(_params, "message");
        const auto group = gui_args::text(_params, "group");
        const auto contact = gui_args::text(_params, "contact");
        im->add_contact(_seq, contact, group, message);
    }

    void im_container::on_contacts_remove(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->remove_contact(_seq, gui_args::text(_params, "contact"));
    }

    void im_container::on_contacts_rename(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto friendly = gui_args::text(_params, "friendly");
        im->rename_contact(_seq, gui_args::text(_params, "contact"), friendly);
    }

    void im_container::on_contacts_ignore(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::text(_params, "contact");
        im->ignore_contact(_seq, contact, _params.get_value_as_bool("ignore"));
    }

    void im_container::on_contacts_get_ignore(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_ignore_list(_seq);
    }

    void im_container::on_contacts_mute(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto sn = gui_args::text(_params, "sn");
        const bool mute = _params.get_value_as_bool("mute");
        const bool tie_counter = _params.get_value_as_bool("tieCounter");
        im->mute_contact(_seq, sn, _params.get_value_as_int64("duration"), tie_counter, mute);
    }

    void im_container::on_contacts_counter(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto sn = gui_args::text(_params, "sn");
        im->set_contact_counter(_seq, sn, _params.get_value_as_bool("enable"));
    }

    void im_container::on_contact_switched(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->on_contact_switched(gui_args::text(_params, "contact"));
    }

    void im_container::on_addressbook_sync(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto phones = gui_args::texts(_params, "phones");
        im->sync_address_book(_seq, gui_args::text(_params, "name"), phones);
    }

    void im_container::on_pin_chat(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->pin_chat(gui_args::text(_params, "contact"));
    }

    void im_container::on_unpin_chat(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unpin_chat(gui_args::text(_params, "contact"));
    }

    void im_container::on_livechat_join(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->join_live_chat(_seq, gui_args::text(_params, "stamp"));
    }

    void im_container::on_livechat_join_cancel(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->cancel_join_request(gui_args::text(_params, "sn"));
    }

    void im_container::on_livechat_invite_cancel(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto chat = gui_args::text(_params, "chat");
        auto contact = gui_args::text(_params, "contact");
        im->cancel_chat_invitation(std::move(contact), std::move(chat));
    }
} // namespace core

// Folder, archived-chat, status and subscription messages of the IM container.

#include "im_container.h"

#include "base_im.h"
#include "gui_args.h"

namespace core
{
    void im_container::register_folders_messages()
    {
        register_message("folders/create", &im_container::on_folders_create);
        register_message("folders/delete", &im_container::on_folders_delete);
        register_message("folders/rename", &im_container::on_folders_rename);
        register_message("folders/reorder", &im_container::on_folders_reorder);
        register_message("folders/chats_modify", &im_container::on_folders_chats_modify);
        register_message("folders/get_folder_content", &im_container::on_folders_get_folder_content);
        register_message("folders/request_folders", &im_container::on_folders_request_folders);
        register_message("pins/load_local", &im_container::on_pins_load_local);
        register_message("folders/pin_contact", &im_container::on_folders_pin_contact);
        register_message("archive/pin_contact", &im_container::on_archive_pin_contact);
        register_message("archived_chats/edit", &im_container::on_archived_chats_edit);
        register_message("archived_chats/get", &im_container::on_archived_chats_get);
        register_message("archived_chats/migrate", &im_container::on_archived_chats_migrate);
        register_message("status/set", &im_container::on_status_set);
        register_message("subscribe/status", &im_container::on_subscribe_status);
        register_message("unsubscribe/status", &im_container::on_unsubscribe_status);
        register_message("subscribe/userState", &im_container::on_subscribe_user_state);
        register_message("unsubscribe/userState", &im_container::on_unsubscribe_user_state);
        register_message("subscribe/call_room_info", &im_container::on_subscribe_call_room_info);
        register_message("unsubscribe/call_room_info", &im_container::on_unsubscribe_call_room_info);
        register_message("subscribe/thread", &im_container::on_subscribe_thread);
        register_message("unsubscribe/thread", &im_container::on_unsubscribe_thread);
        register_message("subscribe/task", &im_container::on_subscribe_task);
        register_message("unsubscribe/task", &im_container::on_unsubscribe_task);
        register_message("subscribe/filesharing_antivirus", &im_container::on_subscribe_filesharing_antivirus);
        register_message("unsubscribe/filesharing_antivirus", &im_container::on_unsubscribe_filesharing_antivirus);
        register_message("subscribe/filesharing_cloud_status", &im_container::on_subscribe_filesharing_cloud_status);
        register_message("unsubscribe/filesharing_cloud_status", &im_container::on_unsubscribe_filesharing_cloud_status);
        register_message("subscribe/mails_counter", &im_container::on_subscribe_mails_counter);
        register_message("unsubscribe/mails_counter", &im_container::on_unsubscribe_mails_counter);
        register_message("subscribe/tasks_counter", &im_container::on_subscribe_tasks_counter);
        register_message("unsubscribe/tasks_counter", &im_container::on_unsubscribe_tasks_counter);
        register_message("subscribe/mini_apps_settings", &im_container::on_subscribe_mini_apps_settings);
        register_message("unsubscribe/mini_apps_settings", &im_container::on_unsubscribe_mini_apps_settings);
        register_message("read/mini_apps_settings", &im_container::on_read_mini_apps_settings);
    }

    void im_container::on_folders_create(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chats = gui_args::texts(_params, "chats");
        im->create_folder(_seq, gui_args::text(_params, "title"), chats);
    }

    void im_container::on_folders_delete(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->delete_folder(_seq, _params.get_value_as_int("folderId"));
    }

    void im_container::on_folders_rename(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto title = gui_args::text(_params, "title");
        im->rename_folder(_seq, _params.get_value_as_int("folderId"), title);
    }

    void im_container::on_folders_reorder(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->reorder_folders(_seq, gui_args::ints32(_params, "newFolderIdsOrder"));
    }

    void im_container::on_folders_chats_modify(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto add_chats = gui_args::texts(_params, "addChats");
        const auto del_chats = gui_args::texts(_params, "delChats");
        im->modify_folder_chats(_seq, add_chats, del_chats, _params.get_value_as_int("folderId"));
    }

    void im_container::on_folders_get_folder_content(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_folder_content(_seq, _params.get_value_as_int("folderId"));
    }

    void im_container::on_folders_request_folders(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->request_folders(_seq);
    }

    void im_container::on_pins_load_local(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->load_local_pins();
    }

    void im_container::on_folders_pin_contact(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat = gui_args::text(_params, "chat");
        const bool pin = _params.get_value_as_bool("pin");
        im->pin_folder_contact(_seq, _params.get_value_as_int("folderId"), chat, pin);
    }

    void im_container::on_archive_pin_contact(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto chat = gui_args::text(_params, "chat");
        im->pin_archived_contact(_seq, chat, _params.get_value_as_bool("pin"));
    }

    void im_container::on_archived_chats_edit(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto add_ids = gui_args::texts(_params, "add_ids");
        auto del_ids = gui_args::texts(_params, "del_ids");
        im->edit_archived_chats(_seq, std::move(add_ids), std::move(del_ids));
    }

    void im_container::on_archived_chats_get(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_archived_chats(_seq);
    }

    void im_container::on_archived_chats_migrate(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->migrate_unimportant_chats();
    }

    void im_container::on_status_set(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto duration = _params.get_value_as_int64("duration");
        const auto description = gui_args::view_if_present(_params, "description");
        im->set_status(gui_args::view(_params, "status"), duration, description);
    }

    void im_container::on_subscribe_status(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_status(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_unsubscribe_status(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_status(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_subscribe_user_state(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_user_state(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_unsubscribe_user_state(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_user_state(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_subscribe_call_room_info(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_call_room_info(gui_args::text(_params, "room_id"));
    }

    void im_container::on_unsubscribe_call_room_info(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_call_room_info(gui_args::text(_params, "room_id"));
    }

    // The thread ids come under "contacts", as the GUI sends every id list.
    void im_container::on_subscribe_thread(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_thread(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_unsubscribe_thread(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_thread(gui_args::texts(_params, "contacts"));
    }

    void im_container::on_subscribe_task(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_task(gui_args::text(_params, "task_id"));
    }

    void im_container::on_unsubscribe_task(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_task(gui_args::text(_params, "task_id"));
    }

    void im_container::on_subscribe_filesharing_antivirus(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_filesharing_antivirus(gui_args::filesharing_id(_params));
    }

    void im_container::on_unsubscribe_filesharing_antivirus(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_filesharing_antivirus(gui_args::filesharing_id(_params));
    }

    void im_container::on_subscribe_filesharing_cloud_status(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->subscribe_filesharing_cloud_status(gui_args::filesharing_id(_params));
    }

    void im_container::on_unsubscribe_filesharing_cloud_status(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->unsubscribe_filesharing_cloud_status(gui_args::filesharing_id(_params));
    }

    void im_container::on_subscribe_mails_counter(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->subscribe_mails_counter();
    }

    void im_container::on_unsubscribe_mails_counter(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->unsubscribe_mails_counter();
    }

    void im_container::on_subscribe_tasks_counter(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->subscribe_tasks_counter();
    }

    void im_container::on_unsubscribe_tasks_counter(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->unsubscribe_tasks_counter();
    }

    void im_container::on_subscribe_mini_apps_settings(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->subscribe_mini_apps_settings();
    }

    void im_container::on_unsubscribe_mini_apps_settings(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->unsubscribe_mini_apps_settings();
    }

    void im_container::on_read_mini_apps_settings(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->read_mini_apps_settings();
    }
} // namespace core

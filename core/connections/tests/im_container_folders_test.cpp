#include "handler_table.h"

namespace
{
    using namespace core_testing;

    class folders_messages : public handler_table
    {
    };
    class folders_messages_without_session : public handler_table_without_session
    {
    };

    core::tools::filesharing_id folder_file_id(std::string_view _file, std::string_view _source = {})
    {
        return core::tools::filesharing_id(_file, _source);
    }

    std::vector<handler_case> folder_cases()
    {
        return {
            {"create", "folders/create", keys({{"chats", texts{{"a", "b"}}}, {"title", "Work"}}),
             [](recording_im& m) { m.expect("create_folder", 42, "Work", list("a", "b")); }},
            {"create without chats", "folders/create", keys({{"title", "Work"}}),
             [](recording_im& m) { m.expect("create_folder", 42, "Work", list()); }},
            {"delete", "folders/delete", keys({{"folderId", 3}}), [](recording_im& m) { m.expect("delete_folder", 42, 3); }},
            {"delete without id", "folders/delete", {}, [](recording_im& m) { m.expect("delete_folder", 42, 0); }},
            {"rename", "folders/rename", keys({{"title", "T"}, {"folderId", 3}}),
             [](recording_im& m) { m.expect("rename_folder", 42, 3, "T"); }},
            {"a text element reads 0", "folders/reorder",
             [](core::coll_helper& c, message_builder&)
             {
                 auto array = c.get()->create_array();
                 for (int i = 0; i < 3; ++i)
                 {
                     auto v = c.get()->create_value();
                     if (i == 1)
                         v->set_as_string("x");
                     else
                         v->set_as_int(i == 0 ? 3 : 1);
                     array->push_back(v);
                     v->release();
                 }
                 c.set_value_as_array("newFolderIdsOrder", array);
                 array->release();
             },
             [](recording_im& m) { m.expect("reorder_folders", 42, list(3, 0, 1)); }},
            {"only added chats", "folders/chats_modify", keys({{"addChats", texts{{"a"}}}, {"folderId", 2}}),
             [](recording_im& m) { m.expect("modify_folder_chats", 42, list("a"), list(), 2); }},
            {"content", "folders/get_folder_content", keys({{"folderId", 2}}),
             [](recording_im& m) { m.expect("get_folder_content", 42, 2); }},
            {"request", "folders/request_folders", {}, [](recording_im& m) { m.expect("request_folders", 42); }},
            {"local pins", "pins/load_local", {}, [](recording_im& m) { m.expect("load_local_pins"); }},
            {"pin in folder", "folders/pin_contact", keys({{"chat", "c"}, {"pin", true}, {"folderId", 2}}),
             [](recording_im& m) { m.expect("pin_folder_contact", 42, 2, "c", true); }},
            {"pin in archive", "archive/pin_contact", keys({{"chat", "c"}, {"pin", true}}),
             [](recording_im& m) { m.expect("pin_archived_contact", 42, "c", true); }},
            {"edit archive", "archived_chats/edit", keys({{"add_ids", texts{{"a"}}}, {"del_ids", texts{{"b", "c"}}}}),
             [](recording_im& m) { m.expect("edit_archived_chats", 42, list("a"), list("b", "c")); }},
            {"archive", "archived_chats/get", {}, [](recording_im& m) { m.expect("get_archived_chats", 42); }},
            {"migrate", "archived_chats/migrate", {}, [](recording_im& m) { m.expect("migrate_unimportant_chats"); }},
            {"status", "status/set", keys({{"duration", int64_t{600}}, {"description", "away"}, {"status", "busy"}}),
             [](recording_im& m) { m.expect("set_status", "busy", 600, "away"); }},
            {"status without description and duration", "status/set", keys({{"status", "busy"}}),
             [](recording_im& m) { m.expect("set_status", "busy", 0, ""); }},
            {"an empty list still subscribes", "subscribe/status", keys({{"contacts", texts{}}}),
             [](recording_im& m) { m.expect("subscribe_status", list()); }},
            {"status end", "unsubscribe/status", keys({{"contacts", texts{{"u"}}}}),
             [](recording_im& m) { m.expect("unsubscribe_status", list("u")); }},
            {"user state", "subscribe/userState", keys({{"contacts", texts{{"u"}}}}),
             [](recording_im& m) { m.expect("subscribe_user_state", list("u")); }},
            {"user state end", "unsubscribe/userState", keys({{"contacts", texts{{"u"}}}}),
             [](recording_im& m) { m.expect("unsubscribe_user_state", list("u")); }},
            {"room", "subscribe/call_room_info", keys({{"room_id", "r"}}),
             [](recording_im& m) { m.expect("subscribe_call_room_info", "r"); }},
            {"room end", "unsubscribe/call_room_info", keys({{"room_id", "r"}}),
             [](recording_im& m) { m.expect("unsubscribe_call_room_info", "r"); }},
            {"thread ids come under contacts", "subscribe/thread", keys({{"contacts", texts{{"t1"}}}, {"thread_id", "t2"}}),
             [](recording_im& m) { m.expect("subscribe_thread", list("t1")); }},
            {"thread end", "unsubscribe/thread", keys({{"contacts", texts{{"t1"}}}}),
             [](recording_im& m) { m.expect("unsubscribe_thread", list("t1")); }},
            {"task", "subscribe/task", keys({{"task_id", "t"}}), [](recording_im& m) { m.expect("subscribe_task", "t"); }},
            {"task end", "unsubscribe/task", keys({{"task_id", "t"}}), [](recording_im& m) { m.expect("unsubscribe_task", "t"); }},
            {"plain file id", "subscribe/filesharing_antivirus", keys({{"file_id", "f"}}),
             [](recording_im& m) { m.expect("subscribe_filesharing_antivirus", folder_file_id("f")); }},
            {"antivirus end with source", "unsubscribe/filesharing_antivirus", keys({{"source_id", "s"}, {"file_id", "f"}}),
             [](recording_im& m) { m.expect("unsubscribe_filesharing_antivirus", folder_file_id("f", "s")); }},
            {"cloud status", "subscribe/filesharing_cloud_status", keys({{"source_id", "s"}, {"file_id", "f"}}),
             [](recording_im& m) { m.expect("subscribe_filesharing_cloud_status", folder_file_id("f", "s")); }},
            {"cloud status end", "unsubscribe/filesharing_cloud_status", keys({{"file_id", "f"}}),
             [](recording_im& m) { m.expect("unsubscribe_filesharing_cloud_status", folder_file_id("f")); }},
            {"mails", "subscribe/mails_counter", {}, [](recording_im& m) { m.expect("subscribe_mails_counter"); }},
            {"mails end", "unsubscribe/mails_counter", {}, [](recording_im& m) { m.expect("unsubscribe_mails_counter"); }},
            {"tasks", "subscribe/tasks_counter", {}, [](recording_im& m) { m.expect("subscribe_tasks_counter"); }},
            {"tasks end", "unsubscribe/tasks_counter", {}, [](recording_im& m) { m.expect("unsubscribe_tasks_counter"); }},
            {"mini apps", "subscribe/mini_apps_settings", {}, [](recording_im& m) { m.expect("subscribe_mini_apps_settings"); }},
            {"mini apps end", "unsubscribe/mini_apps_settings", {}, [](recording_im& m) { m.expect("unsubscribe_mini_apps_settings"); }},
            {"mini app settings file", "read/mini_apps_settings", {}, [](recording_im& m) { m.expect("read_mini_apps_settings"); }},
        };
    }
} // namespace

TEST_F(folders_messages, ReachTheSessionWithTheirArguments)
{
    run(folder_cases());
}

TEST_F(folders_messages_without_session, AreDropped)
{
    run_without_session(folder_cases());
}

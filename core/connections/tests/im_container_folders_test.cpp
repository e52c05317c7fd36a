#include "handler_table.h"

namespace
{
    using namespace core_testing;
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    class folders_messages : public handler_table
    {
    };
    class folders_messages_without_session : public handler_table_without_session
    {
    };

    core::tools::filesharing_id fs(std::string_view _file, std::string_view _source = {})
    {
        return core::tools::filesharing_id(_file, _source);
    }

    std::vector<handler_case> folder_cases()
    {
        return {
            {"create", "folders/create", keys({{"chats", texts{{"a", "b"}}}, {"title", "Work"}}),
             [](mock_im& m) { EXPECT_CALL(m, create_folder(42, "Work", ElementsAre("a", "b"))); }},
            {"create without chats", "folders/create", keys({{"title", "Work"}}),
             [](mock_im& m) { EXPECT_CALL(m, create_folder(42, "Work", IsEmpty())); }},
            {"delete", "folders/delete", keys({{"folderId", 3}}), [](mock_im& m) { EXPECT_CALL(m, delete_folder(42, 3)); }},
            {"delete without id", "folders/delete", {}, [](mock_im& m) { EXPECT_CALL(m, delete_folder(42, 0)); }},
            {"rename", "folders/rename", keys({{"title", "T"}, {"folderId", 3}}),
             [](mock_im& m) { EXPECT_CALL(m, rename_folder(42, 3, "T")); }},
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
             [](mock_im& m) { EXPECT_CALL(m, reorder_folders(42, ElementsAre(3, 0, 1))); }},
            {"only added chats", "folders/chats_modify", keys({{"addChats", texts{{"a"}}}, {"folderId", 2}}),
             [](mock_im& m) { EXPECT_CALL(m, modify_folder_chats(42, ElementsAre("a"), IsEmpty(), 2)); }},
            {"content", "folders/get_folder_content", keys({{"folderId", 2}}),
             [](mock_im& m) { EXPECT_CALL(m, get_folder_content(42, 2)); }},
            {"request", "folders/request_folders", {}, [](mock_im& m) { EXPECT_CALL(m, request_folders(42)); }},
            {"local pins", "pins/load_local", {}, [](mock_im& m) { EXPECT_CALL(m, load_local_pins()); }},
            {"pin in folder", "folders/pin_contact", keys({{"chat", "c"}, {"pin", true}, {"folderId", 2}}),
             [](mock_im& m) { EXPECT_CALL(m, pin_folder_contact(42, 2, "c", true)); }},
            {"pin in archive", "archive/pin_contact", keys({{"chat", "c"}, {"pin", true}}),
             [](mock_im& m) { EXPECT_CALL(m, pin_archived_contact(42, "c", true)); }},
            {"edit archive", "archived_chats/edit", keys({{"add_ids", texts{{"a"}}}, {"del_ids", texts{{"b", "c"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, edit_archived_chats(42, ElementsAre("a"), ElementsAre("b", "c"))); }},
            {"archive", "archived_chats/get", {}, [](mock_im& m) { EXPECT_CALL(m, get_archived_chats(42)); }},
            {"migrate", "archived_chats/migrate", {}, [](mock_im& m) { EXPECT_CALL(m, migrate_unimportant_chats()); }},
            {"status", "status/set", keys({{"duration", int64_t{600}}, {"description", "away"}, {"status", "busy"}}),
             [](mock_im& m) { EXPECT_CALL(m, set_status("busy", 600, "away")); }},
            {"status without description and duration", "status/set", keys({{"status", "busy"}}),
             [](mock_im& m) { EXPECT_CALL(m, set_status("busy", 0, "")); }},
            {"an empty list still subscribes", "subscribe/status", keys({{"contacts", texts{}}}),
             [](mock_im& m) { EXPECT_CALL(m, subscribe_status(IsEmpty())); }},
            {"status end", "unsubscribe/status", keys({{"contacts", texts{{"u"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, unsubscribe_status(ElementsAre("u"))); }},
            {"user state", "subscribe/userState", keys({{"contacts", texts{{"u"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, subscribe_user_state(ElementsAre("u"))); }},
            {"user state end", "unsubscribe/userState", keys({{"contacts", texts{{"u"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, unsubscribe_user_state(ElementsAre("u"))); }},
            {"room", "subscribe/call_room_info", keys({{"room_id", "r"}}),
             [](mock_im& m) { EXPECT_CALL(m, subscribe_call_room_info("r")); }},
            {"room end", "unsubscribe/call_room_info", keys({{"room_id", "r"}}),
             [](mock_im& m) { EXPECT_CALL(m, unsubscribe_call_room_info("r")); }},
            {"thread ids come under contacts", "subscribe/thread", keys({{"contacts", texts{{"t1"}}}, {"thread_id", "t2"}}),
             [](mock_im& m) { EXPECT_CALL(m, subscribe_thread(ElementsAre("t1"))); }},
            {"thread end", "unsubscribe/thread", keys({{"contacts", texts{{"t1"}}}}),
             [](mock_im& m) { EXPECT_CALL(m, unsubscribe_thread(ElementsAre("t1"))); }},
            {"task", "subscribe/task", keys({{"task_id", "t"}}), [](mock_im& m) { EXPECT_CALL(m, subscribe_task("t")); }},
            {"task end", "unsubscribe/task", keys({{"task_id", "t"}}), [](mock_im& m) { EXPECT_CALL(m, unsubscribe_task("t")); }},
            {"plain file id", "subscribe/filesharing_antivirus", keys({{"file_id", "f"}}),
             [](mock_im& m) { EXPECT_CALL(m, subscribe_filesharing_antivirus(fs("f"))); }},
            {"antivirus end with source", "unsubscribe/filesharing_antivirus", keys({{"source_id", "s"}, {"file_id", "f"}}),
             [](mock_im& m) { EXPECT_CALL(m, unsubscribe_filesharing_antivirus(fs("f", "s"))); }},
            {"cloud status", "subscribe/filesharing_cloud_status", keys({{"source_id", "s"}, {"file_id", "f"}}),
             [](mock_im& m) { EXPECT_CALL(m, subscribe_filesharing_cloud_status(fs("f", "s"))); }},
            {"cloud status end", "unsubscribe/filesharing_cloud_status", keys({{"file_id", "f"}}),
             [](mock_im& m) { EXPECT_CALL(m, unsubscribe_filesharing_cloud_status(fs("f"))); }},
            {"mails", "subscribe/mails_counter", {}, [](mock_im& m) { EXPECT_CALL(m, subscribe_mails_counter()); }},
            {"mails end", "unsubscribe/mails_counter", {}, [](mock_im& m) { EXPECT_CALL(m, unsubscribe_mails_counter()); }},
            {"tasks", "subscribe/tasks_counter", {}, [](mock_im& m) { EXPECT_CALL(m, subscribe_tasks_counter()); }},
            {"tasks end", "unsubscribe/tasks_counter", {}, [](mock_im& m) { EXPECT_CALL(m, unsubscribe_tasks_counter()); }},
            {"mini apps", "subscribe/mini_apps_settings", {}, [](mock_im& m) { EXPECT_CALL(m, subscribe_mini_apps_settings()); }},
            {"mini apps end", "unsubscribe/mini_apps_settings", {}, [](mock_im& m) { EXPECT_CALL(m, unsubscribe_mini_apps_settings()); }},
            {"mini app settings file", "read/mini_apps_settings", {}, [](mock_im& m) { EXPECT_CALL(m, read_mini_apps_settings()); }},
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

#include <fstream>

#include "core/connections/wim/contacts_cache.h"
#include "core/connections/wim/wim_im.h"
#include "session_marks_fixture.h"

namespace
{
    using namespace marks_testing;

    std::vector<std::string> archived_strings_of(const core::coll_helper& _coll, const char* _name)
    {
        std::vector<std::string> out;
        const auto* array = _coll.get_value_as_array(_name);
        for (int32_t i = 0; array && i < array->size(); ++i)
            out.emplace_back(array->get_at(i)->get_as_string());
        return out;
    }

    class archived_chats_test : public session_marks_test
    {
    };
} // namespace

TEST_F(archived_chats_test, the_archive_is_read_and_edited_with_the_answer_or_the_error_for_the_gui)
{
    ASSERT_TRUE(service_->script_route(
        "POST", rapi("archive/getContent"),
        answer(R"({"status": {"code": 20000}, "results": {"contentVersion": 7, "chats": ["a", "b"], "pins": ["b"]}})")));
    ASSERT_TRUE(service_->script_route("POST", rapi("archive/chatsModify"),
                                       std::vector<testing_support::fake_response>{
                                           answer(R"({"status": {"code": 20000}, "results": {"contentVersion": 8}})"),
                                           answer(R"({"status": {"code": 40005}})"),
                                       }));
    on_core([&] { session_->get_archived_chats(11); });
    ASSERT_TRUE(wait_for("archived_chats/get/result"));
    const auto got = posted("archived_chats/get/result")[0];
    EXPECT_EQ(got.seq, 11);
    EXPECT_FALSE(got.params.is_value_exist("error"));
    EXPECT_EQ(archived_strings_of(got.params, "ids"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(archived_strings_of(got.params, "pins"), std::vector<std::string>{"b"});
    EXPECT_EQ(got.params.get_value_as_int("contentVersion"), 7);

    on_core([&] { session_->edit_archived_chats(12, {"c"}, {"a"}); });
    ASSERT_TRUE(wait_for("archived_chats/edit/result"));
    on_core([&] { session_->edit_archived_chats(13, {"d"}, {"d"}); });
    ASSERT_TRUE(wait_for("archived_chats/edit/result", 2));

    const auto edits = posted("archived_chats/edit/result");
    EXPECT_EQ(edits[0].seq, 12);
    EXPECT_EQ(edits[0].params.get_value_as_int("contentVersion"), 8);
    EXPECT_EQ(archived_strings_of(edits[0].params, "addChats"), std::vector<std::string>{"c"});
    EXPECT_EQ(archived_strings_of(edits[0].params, "delChats"), std::vector<std::string>{"a"});
    EXPECT_EQ(edits[1].seq, 13);
    EXPECT_EQ(edits[1].params.get_value_as_int("error"), 10017);
    EXPECT_FALSE(edits[1].params.is_value_exist("addChats"));
    const auto sent = requests_to("archive/chatsModify");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(params_of(sent[0]).value("addChats").toArray(), QJsonArray{"c"});
}

TEST_F(archived_chats_test, the_old_list_of_unimportant_chats_is_offered_once_it_holds_a_chat)
{
    // no file: nothing to offer
    on_core([&] { session_->migrate_unimportant_chats(); });
    wait_for_session_tasks(session_);
    on_core([] {});
    EXPECT_TRUE(posted("migrate_unimportant").empty());

    std::filesystem::path file;
    on_core([&] { file = session_->get_unimportant_path(); });
    auto old_list = std::make_shared<core::wim::contacts_cache>("favorites");
    old_list->set_contacts({{"z@corp.org", std::nullopt, std::nullopt}, {"a@corp.org", std::nullopt, std::nullopt}});
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << core::wim::to_json_string(old_list);

    on_core([&] { session_->migrate_unimportant_chats(); });
    ASSERT_TRUE(wait_for("migrate_unimportant"));
    const auto offer = posted("migrate_unimportant")[0];
    EXPECT_EQ(offer.seq, 0);
    EXPECT_EQ(archived_strings_of(offer.params, "unimportant"), (std::vector<std::string>{"z@corp.org", "a@corp.org"}));
    EXPECT_EQ(std::string(offer.params.get_value_as_string("unimportant_file_name")), file.u8string());
    EXPECT_TRUE(std::filesystem::exists(file)) << "the old file stays";
}

TEST_F(archived_chats_test, a_created_chat_opens_once_when_it_is_the_first_created_entry_of_a_diff)
{
    on_core(
        [&]
        {
            session_->remember_created_chat("new1@chat");
            session_->remember_created_chat("new2@chat");
            // only the first "created" contact is looked at
            session_->open_created_chat({{"created", {"other@chat", "new2@chat"}}, {"updated", {"new1@chat"}}});
            session_->open_created_chat({{"created", {"new1@chat"}}});
            session_->open_created_chat({{"created", {"new1@chat"}}});
        });
    on_core([] {});
    const auto opened = posted("open_created_chat");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].seq, 0);
    EXPECT_EQ(std::string(opened[0].params.get_value_as_string("aimId")), "new1@chat");
}

TEST_F(archived_chats_test, a_server_failure_holds_the_answer_until_the_request_is_sent_again)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("archive/getContent"),
                                       std::vector<testing_support::fake_response>{
                                           answer("{}", 503),
                                           answer(R"({"status": {"code": 20000}, "results": {"contentVersion": 3}})"),
                                       }));
    on_core([&] { session_->get_archived_chats(21); });
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);
    ASSERT_TRUE(eventually(
        [&]
        {
            size_t parked = 0;
            on_core([&] { parked = session_->get_repeat_queue_size(); });
            return parked == 1;
        }));
    EXPECT_TRUE(posted("archived_chats/get/result").empty());

    on_core([&] { session_->resend_repeat_queue(); });
    ASSERT_TRUE(wait_for("archived_chats/get/result"));
    const auto got = posted("archived_chats/get/result")[0];
    EXPECT_EQ(got.seq, 21);
    EXPECT_EQ(got.params.get_value_as_int("contentVersion"), 3);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/archive/storage.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "tests/support/json_text.h"
#include "tests/support/temp_dir.h"

namespace
{
    using core::wim::mailbox_change;
    using testing_support::parse_json;

    struct posted
    {
        mailbox_change::type kind;
        core::coll_helper coll;
    };

    // What the storage hands to the session, in order.
    std::vector<posted> process(core::wim::mailbox_storage& _storage, const char* _fields_json)
    {
        const auto fields = parse_json(_fields_json);
        core::wim::mailbox_changes changes;
        for (const auto& field : fields.GetArray())
            core::wim::parse_mailbox_changes(field, changes);

        std::vector<posted> result;
        _storage.process(changes, [&result](core::coll_helper _coll, mailbox_change::type _kind) { result.push_back({_kind, _coll}); });
        return result;
    }

    // "email=unreads" per row of the "mailboxes" array.
    std::vector<std::string> rows(const core::coll_helper& _coll)
    {
        std::vector<std::string> result;
        for (const auto& row : core::tools::records::get_collection_array(_coll, "mailboxes"))
            result.push_back(std::string(row.get_value_as_string("email")) + "=" + std::to_string(row.get_value_as_int("unreads")));
        return result;
    }

    using strings = std::vector<std::string>;
} // namespace

TEST(mailbox_changes_test, reads_each_kind_in_fixed_order)
{
    const auto field = parse_json(R"({
        "mailbox.newMessage": "{\"email\":\"a@x\",\"unreadCount\":3,\"uidl\":\"u1\",\"from\":\"f\",\"subject\":\"s\"}",
        "mailbox.status": "{\"email\":\"a@x\",\"unreadCount\":2}",
        "mailbox.messageReaded": "{\"email\":\"a@x\",\"uidl\":\"u0\"}"})");
    core::wim::mailbox_changes changes;
    ASSERT_TRUE(core::wim::parse_mailbox_changes(field, changes));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0]->type_, mailbox_change::type::status);
    EXPECT_EQ(changes[0]->unread_count(), 2u);
    EXPECT_EQ(changes[1]->type_, mailbox_change::type::read);
    EXPECT_EQ(changes[1]->unread_count(), 0u);
    EXPECT_EQ(static_cast<core::wim::mailbox_read_change&>(*changes[1]).uidl_, "u0");
    ASSERT_EQ(changes[2]->type_, mailbox_change::type::new_mail);
    const auto& mail = static_cast<core::wim::mailbox_new_mail_change&>(*changes[2]);
    EXPECT_EQ(mail.unread_count(), 3u);
    EXPECT_EQ(mail.subject_, "s");
}

TEST(mailbox_changes_test, empty_texts_add_nothing_and_broken_texts_give_defaults)
{
    core::wim::mailbox_changes changes;
    EXPECT_FALSE(core::wim::parse_mailbox_changes(parse_json(R"({"mailbox.status": "", "other": 1})"), changes));
    EXPECT_FALSE(core::wim::parse_mailbox_changes(parse_json(R"({"mailbox.status": {"email": "a"}})"), changes));
    EXPECT_TRUE(changes.empty());

    ASSERT_TRUE(core::wim::parse_mailbox_changes(parse_json(R"({"mailbox.status": "{not json", "x": 1})"), changes));
    ASSERT_TRUE(core::wim::parse_mailbox_changes(parse_json(R"({"mailbox.status": "{\"email\":5,\"unreadCount\":-1}"})"), changes));
    ASSERT_EQ(changes.size(), 2u);
    for (const auto& change : changes)
    {
        EXPECT_EQ(change->email_, "");
        EXPECT_EQ(change->unread_count(), 0u);
    }
}

TEST(mailbox_storage_test, status_changes_replace_counts_and_report_new_addresses)
{
    core::wim::mailbox_storage storage;
    const auto posts = process(storage, R"([
        {"mailbox.status": "{\"email\":\"b@x\",\"unreadCount\":5}"},
        {"mailbox.status": "{\"email\":\"a@x\",\"unreadCount\":1}"},
        {"mailbox.status": "{\"email\":\"b@x\",\"unreadCount\":2}"}])");
    ASSERT_EQ(posts.size(), 3u);
    for (const auto& post : posts)
        EXPECT_EQ(post.kind, mailbox_change::type::status);
    EXPECT_TRUE(posts[0].coll.get_value_as_bool("init"));
    EXPECT_EQ(rows(posts[0].coll), strings{"b@x=5"});
    EXPECT_TRUE(posts[1].coll.get_value_as_bool("init"));
    EXPECT_FALSE(posts[2].coll.get_value_as_bool("init"));
    EXPECT_EQ(rows(posts[2].coll), (strings{"a@x=1", "b@x=2"}));
    EXPECT_TRUE(storage.is_changed());
}

TEST(mailbox_storage_test, new_mail_posts_the_mail_then_the_table)
{
    core::wim::mailbox_storage storage;
    process(storage, R"([{"mailbox.status": "{\"email\":\"a@x\",\"unreadCount\":4}"}])");

    const auto posts = process(storage, R"([{"mailbox.newMessage": "{\"email\":\"a@x\",\"from\":\"Bob\",\"subject\":\"Hi\"}"}])");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].kind, mailbox_change::type::new_mail);
    EXPECT_STREQ(posts[0].coll.get_value_as_string("email"), "a@x");
    EXPECT_STREQ(posts[0].coll.get_value_as_string("from"), "Bob");
    EXPECT_STREQ(posts[0].coll.get_value_as_string("subj"), "Hi");
    EXPECT_FALSE(posts[0].coll.is_value_exist("uidl"));
    EXPECT_EQ(posts[1].kind, mailbox_change::type::status);
    // Without "unreadCount" the count becomes 0; no "init" after a new mail.
    EXPECT_EQ(rows(posts[1].coll), strings{"a@x=0"});
    EXPECT_FALSE(posts[1].coll.is_value_exist("init"));
}

TEST(mailbox_storage_test, read_changes_only_mark_the_storage_changed)
{
    core::wim::mailbox_storage storage;
    process(storage, R"([{"mailbox.status": "{\"email\":\"a@x\",\"unreadCount\":4}"}])");
    storage.set_changed(false);

    EXPECT_TRUE(process(storage, R"([{"mailbox.messageReaded": "{\"email\":\"a@x\",\"uidl\":\"u\"}"}])").empty());
    EXPECT_TRUE(storage.is_changed());
    EXPECT_EQ(storage.get_mailboxes().at("a@x").unread_count_, 4u);

    core::coll_helper coll(new core::collection(), true);
    core::wim::mailbox_storage empty;
    empty.serialize(coll);
    ASSERT_NE(coll.get_value_as_array("mailboxes"), nullptr);
    EXPECT_EQ(coll.get_value_as_array("mailboxes")->size(), 0);
}

TEST(mailbox_storage_test, file_round_trip_in_address_order)
{
    testing_support::temp_data_dir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "mailboxes" / "cache2";

    core::wim::mailbox_storage storage;
    process(storage, R"([{"mailbox.status": "{\"email\":\"z@x\",\"unreadCount\":4294967295}"},
                         {"mailbox.status": "{\"email\":\"a@x\",\"unreadCount\":1}"}])");
    const auto json = testing_support::to_json(storage);
    EXPECT_EQ(json, R"({"mailboxes":[{"email":"a@x","unreadCount":1},{"email":"z@x","unreadCount":4294967295}]})");

    core::tools::binary_stream data;
    data.write(json);
    ASSERT_TRUE(core::archive::storage::save_to_file(path, data, core::archive::encryption_mode::none, std::string()));
    core::wim::mailbox_storage loaded;
    EXPECT_EQ(loaded.load(path), 0);
    EXPECT_EQ(testing_support::to_json(loaded), json);
    EXPECT_FALSE(loaded.is_changed());
}

TEST(mailbox_storage_test, file_reader_skips_bad_rows_and_rejects_bad_files)
{
    core::wim::mailbox_storage storage;
    EXPECT_EQ(storage.unserialize(parse_json(R"({"mailboxes":[{"email":""},{"unreadCount":3},{"email":"a@x"},{"email":"b@x","unreadCount":2}]})")), 0);
    EXPECT_EQ(testing_support::to_json(storage), R"({"mailboxes":[{"email":"a@x","unreadCount":0},{"email":"b@x","unreadCount":2}]})");

    for (const auto bad : {R"({})", R"({"mailboxes":{}})", R"([])"})
    {
        EXPECT_EQ(storage.unserialize(parse_json(bad)), -1) << bad;
        EXPECT_EQ(storage.get_mailboxes().size(), 2u);
    }

    testing_support::temp_data_dir dir;
    EXPECT_EQ(storage.load(std::filesystem::path(dir.path().toStdString()) / "missing"), -1);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/not_sent_messages.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "storage_test_support.h"

namespace
{
    namespace fs = std::filesystem;
    using core::archive::delete_message;
    using core::archive::history_block;
    using core::archive::history_message;
    using core::archive::not_sent_message;
    using core::archive::pending_operations;

    std::string pending_le32(uint32_t _value)
    {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] = char((_value >> (8 * i)) & 0xff);
        return out;
    }

    std::string pending_le64(int64_t _value)
    {
        std::string out(8, '\0');
        for (int i = 0; i < 8; ++i)
            out[size_t(i)] = char((uint64_t(_value) >> (8 * i)) & 0xff);
        return out;
    }

    // One TLV record: type, length, value.
    std::string pending_record(uint32_t _type, const std::string& _value)
    {
        return pending_le32(_type) + pending_le32(uint32_t(_value.size())) + _value;
    }

    std::shared_ptr<not_sent_message> pending_text(const std::string& _contact, const std::string& _iid, const std::string& _text = "hi")
    {
        auto m = std::make_shared<not_sent_message>(std::nullopt, _contact, _text, core::data::format(), 2, 1000, _iid);
        return m;
    }

    std::shared_ptr<history_message> pending_confirmation(const std::string& _iid, int64_t _id)
    {
        auto m = history_message::make_updated(_id, _iid);
        m->set_updated(false);
        return m;
    }

    std::vector<std::string> pending_iids(const history_block& _messages)
    {
        std::vector<std::string> out;
        for (const auto& m : _messages)
            out.push_back(m->get_internal_id());
        return out;
    }

    class pending_operations_test : public storage_testing::archive_storage
    {
    protected:
        fs::path messages() const { return path("pending.db"); }
        fs::path deletes() const { return path("pending.delete.db"); }
        std::unique_ptr<pending_operations> open() const { return std::make_unique<pending_operations>(messages(), deletes()); }

        std::vector<std::string> contact_iids(pending_operations& _store, const std::string& _contact, bool _scheduled = false)
        {
            history_block out;
            _store.get_messages(_contact, _scheduled, out);
            return pending_iids(out);
        }
    };
} // namespace

TEST_F(pending_operations_test, the_messages_file_holds_one_block_with_the_records_in_their_order)
{
    auto plain = pending_text("bob@x", "r1");
    auto full = pending_text("bob@x", "r2");
    full->set_internal_id_override("o2");
    full->set_deleted(true);
    full->set_delete_operation(delete_message::operation_for_me);
    full->set_draft_delete_time(int64_t(0x0102030405060708));
    full->set_duplicated(true);
    {
        auto store = open();
        ASSERT_TRUE(store->insert_message("bob@x", plain));
        ASSERT_TRUE(store->insert_message("bob@x", full));
    }

    const auto message_bytes = [](const not_sent_message& _m)
    {
        core::tools::binary_stream out;
        _m.get_message()->serialize(out);
        return std::string(out.read_available());
    };
    const std::string first = pending_record(1, "bob@x") + pending_record(3, std::string(1, '\0')) +
                              pending_record(4, std::string(1, '\0')) + pending_record(6, std::string(1, '\0')) +
                              pending_record(7, pending_le32(4)) + pending_record(2, message_bytes(*plain));
    const std::string second = pending_record(1, "bob@x") + pending_record(3, std::string(1, '\1')) +
                               pending_record(4, std::string(1, '\0')) + pending_record(5, "o2") + pending_record(6, std::string(1, '\1')) +
                               pending_record(7, pending_le32(3)) + pending_record(8, pending_le64(0x0102030405060708)) +
                               pending_record(2, message_bytes(*full));
    EXPECT_EQ(storage_testing::read_file(messages()), storage_testing::framed(pending_record(0, first) + pending_record(0, second)));

    // and it reads back as it was
    auto reloaded = open();
    const auto again = reloaded->get_message_by_iid("r2");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get_internal_id(), "o2");
    EXPECT_TRUE(again->is_duplicated());
    EXPECT_TRUE(again->is_deleted());
    EXPECT_EQ(again->get_delete_operation(), 3);
    EXPECT_EQ(again->get_draft_delete_time(), int64_t(0x0102030405060708));
    EXPECT_EQ(again->get_message()->get_text(), "hi");
    EXPECT_EQ(contact_iids(*reloaded, "bob@x"), (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(pending_operations_test, the_deletes_file_holds_its_records_and_drops_unknown_operations_on_load)
{
    {
        auto store = open();
        store->insert_pending_delete_message("bob@x", delete_message("bob@x", 7, "i7", 4));
        store->insert_pending_delete_message("bob@x", delete_message("bob@x", 9, "", 2));
    }
    const std::string expected =
        pending_record(0, pending_record(1, "bob@x") + pending_record(2, pending_le64(7)) + pending_record(3, "i7") +
                              pending_record(4, pending_le32(4))) +
        pending_record(0, pending_record(1, "bob@x") + pending_record(2, pending_le64(9)) + pending_record(4, pending_le32(2)));
    EXPECT_EQ(storage_testing::read_file(deletes()), storage_testing::framed(expected));

    // a record without an internal id loads with an empty one; operations outside 1..4 are dropped
    std::string records;
    for (const int32_t op : {0, 1, 4, 5})
        records += pending_record(0, pending_record(1, "amy@x") + pending_record(2, pending_le64(100 + op)) +
                                         pending_record(4, pending_le32(uint32_t(op))));
    storage_testing::write_file(deletes(), storage_testing::framed(records));
    auto store = open();
    std::string contact;
    std::vector<delete_message> loaded;
    ASSERT_TRUE(store->get_pending_delete_messages(contact, loaded));
    EXPECT_EQ(contact, "amy@x");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].message_id, 101);
    EXPECT_EQ(loaded[1].operation, 4);
    EXPECT_EQ(loaded[1].internal_id, "");

    // removing compares the message id and the operation
    EXPECT_EQ(store->remove_pending_delete_message("amy@x", delete_message("amy@x", 104, "", 3)), -1);
    EXPECT_EQ(store->remove_pending_delete_message("amy@x", delete_message("amy@x", 104, "other", 4)), 0);
    EXPECT_EQ(store->remove_pending_delete_message("amy@x", delete_message("amy@x", 101, "", 1)), 0);
    EXPECT_FALSE(store->get_pending_delete_messages(contact, loaded));
    EXPECT_EQ(storage_testing::read_file(deletes()), "") << "an empty queue leaves an empty file";
}

TEST_F(pending_operations_test, a_file_still_uploading_waits_while_later_messages_are_sent)
{
    const auto file = path("photo.jpg");
    storage_testing::write_file(file, "jpeg");
    auto upload = std::make_shared<not_sent_message>("bob@x", "f1", file);
    auto store = open();
    store->insert_message("bob@x", upload);
    EXPECT_FALSE(store->get_first_ready_to_send_by_aimid("bob@x"));
    store->insert_message("bob@x", pending_text("bob@x", "t1"));
    EXPECT_EQ(store->get_first_ready_to_send_by_aimid("bob@x")->get_internal_id(), "t1");

    std::list<core::archive::not_sent_message_sptr> uploads;
    store->get_pending_file_sharing(uploads);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front()->get_internal_id(), "f1");

    // the upload finished: the same request now carries the link and no local path
    auto uploaded = std::make_shared<not_sent_message>("bob@x", "f1");
    uploaded->get_message()->init_file_sharing_from_link("https://files/abc");
    store->insert_message("bob@x", uploaded);
    EXPECT_EQ(store->get_first_ready_to_send_by_aimid("bob@x")->get_internal_id(), "f1");
    uploads.clear();
    store->get_pending_file_sharing(uploads);
    EXPECT_TRUE(uploads.empty());

    // a message held back as a duplicate is not handed out until the failure clears it
    auto held = pending_text("amy@x", "d1");
    held->set_duplicated(true);
    store->insert_message("amy@x", held);
    EXPECT_FALSE(store->get_first_ready_to_send_by_aimid("amy@x"));
    store->clear_duplicated("d1");
    EXPECT_TRUE(store->get_first_ready_to_send_by_aimid("amy@x"));
}

TEST_F(pending_operations_test, an_edit_keeps_the_upload_state_of_the_message_it_replaces)
{
    const auto file = path("doc.txt");
    storage_testing::write_file(file, "doc");
    auto store = open();
    store->insert_message("bob@x", std::make_shared<not_sent_message>("bob@x", "f1", file));
    EXPECT_FALSE(store->update_if_exist("amy@x", pending_text("amy@x", "f1")));
    EXPECT_FALSE(store->update_if_exist("bob@x", pending_text("bob@x", "nope")));

    auto edit = pending_text("bob@x", "f1", "caption");
    ASSERT_TRUE(store->update_if_exist("bob@x", edit));
    const auto stored = store->get_message_by_iid("f1");
    EXPECT_EQ(stored->get_message()->get_text(), "caption");
    EXPECT_EQ(stored->get_file_local_path(), file.u8string());
}

TEST_F(pending_operations_test, a_message_deleted_before_its_confirmation_becomes_a_queued_deletion)
{
    struct row
    {
        const char* name;
        bool by_imstate;
    };
    for (const auto& r : {row{"history confirmation", false}, row{"message state", true}})
    {
        SCOPED_TRACE(r.name);
        fs::remove(messages());
        fs::remove(deletes());
        {
            auto store = open();
            store->insert_message("bob@x", pending_text("bob@x", "r1"));
            // no service id yet: only the pending message is marked
            store->insert_pending_delete_message("bob@x", delete_message("bob@x", -1, "r1", 4));
            std::string contact;
            std::vector<delete_message> queued;
            EXPECT_FALSE(store->get_pending_delete_messages(contact, queued));
            const auto marked = store->get_message_by_iid("r1");
            EXPECT_TRUE(marked->is_deleted());
            EXPECT_TRUE(marked->get_message()->is_deleted_event());

            if (r.by_imstate)
                EXPECT_TRUE(store->update_message_by_imstate("r1", 55));
            else
                EXPECT_EQ(store->remove("bob@x", false, {pending_confirmation("r1", 55)}).size(), 1u);
        }
        auto store = open();
        EXPECT_FALSE(store->get_message_by_iid("r1"));
        std::string contact;
        std::vector<delete_message> queued;
        ASSERT_TRUE(store->get_pending_delete_messages(contact, queued));
        EXPECT_EQ(contact, "bob@x");
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].message_id, 55);
        EXPECT_EQ(queued[0].internal_id, "r1");
        EXPECT_EQ(queued[0].operation, 4);
    }
}

TEST_F(pending_operations_test, confirmations_remove_messages_and_keep_unsent_edits)
{
    auto store = open();
    auto edit = pending_text("bob@x", "e1");
    edit->set_updated(true);
    edit->set_track_stat_time(true);
    store->insert_message("bob@x", edit);
    store->insert_message("bob@x", pending_text("bob@x", "m1"));

    const auto stats = store->remove("bob@x", false, {pending_confirmation("e1", 70), pending_confirmation("m1", 71)});
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_TRUE(stats[0].track_stat_time);
    EXPECT_EQ(stats[0].message_id, 70);
    EXPECT_EQ(stats[1].contact, "bob@x");

    // the edit stays, with the service id and a fresh request id
    const auto kept = store->get_message_by_iid("e1");
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->is_updated());
    EXPECT_EQ(kept->get_id(), 70);
    EXPECT_NE(kept->get_internal_id(), "e1");
    EXPECT_EQ(contact_iids(*store, "bob@x"), std::vector<std::string>{"e1"});

    // a forced confirmation, found by the new request id, removes it; the chat goes with it
    EXPECT_EQ(store->remove("bob@x", true, {pending_confirmation(kept->get_internal_id(), 70)}).size(), 1u);
    EXPECT_TRUE(store->get_pending_contacts().empty());
    EXPECT_TRUE(store->remove("bob@x", true, {pending_confirmation("e1", 70)}).empty());
}

TEST_F(pending_operations_test, message_state_updates_need_a_service_id_and_skip_scheduled_messages)
{
    auto store = open();
    store->insert_message("bob@x", pending_text("bob@x", "m1"));
    auto scheduled = std::make_shared<not_sent_message>(core::archive::scheduled_meta{5000, -1, false, false}, "bob@x", "later",
                                                        core::data::format(), 2, 1000, "s1");
    store->insert_message("bob@x", scheduled);

    EXPECT_FALSE(store->update_message_by_imstate("m1", 0));
    EXPECT_FALSE(store->update_message_by_imstate("s1", 80));
    EXPECT_FALSE(store->update_message_by_imstate("unknown", 80));
    EXPECT_TRUE(store->has_not_sent_messages("bob@x", true));
    EXPECT_EQ(contact_iids(*store, "bob@x", true), std::vector<std::string>{"s1"});
    EXPECT_EQ(contact_iids(*store, "bob@x"), std::vector<std::string>{"m1"});

    EXPECT_TRUE(store->update_message_by_imstate("m1", 80));
    EXPECT_FALSE(store->has_not_sent_messages("bob@x", false));

    // removing by request id keeps the chat listed even when its list is empty
    store->remove("s1");
    EXPECT_EQ(store->get_pending_contacts(), std::vector<std::string>{"bob@x"});
}

TEST_F(pending_operations_test, a_large_store_is_split_into_blocks_and_one_oversized_message_is_refused)
{
    const std::string big(400 * 1024, 'x');
    {
        auto store = open();
        for (const char* iid : {"a", "b", "c", "d"})
            ASSERT_TRUE(store->insert_message("bob@x", pending_text("bob@x", iid, big)));
        EXPECT_FALSE(store->insert_message("bob@x", pending_text("bob@x", "huge", std::string(1100 * 1024, 'y'))));
        EXPECT_FALSE(store->get_message_by_iid("huge"));
    }
    core::archive::storage file(messages());
    ASSERT_TRUE(file.open(storage_testing::reading, core::archive::encryption_mode::master_key_if_enabled, {}, true));
    int blocks = 0;
    for (core::tools::binary_stream block; file.read_data_block(-1, block); block.reset())
        ++blocks;
    file.close();
    EXPECT_EQ(blocks, 2);

    auto store = open();
    EXPECT_EQ(contact_iids(*store, "bob@x"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(pending_operations_test, an_unreadable_store_is_moved_aside_and_never_overwritten)
{
    const std::string damaged = storage_testing::framed(pending_record(0, "x")).substr(0, 10);
    storage_testing::write_file(messages(), damaged);
    {
        storage_testing::dispatcher_scope encrypted(true);
        // written encrypted; read back while the switch is off it does not decode
        auto store = open();
        store->insert_pending_delete_message("bob@x", delete_message("bob@x", 5, "i5", 3));
    }
    const auto encrypted_deletes = storage_testing::read_file(deletes());
    ASSERT_FALSE(encrypted_deletes.empty());

    auto store = open();
    std::string contact;
    std::vector<delete_message> queued;
    EXPECT_FALSE(store->get_pending_delete_messages(contact, queued));
    store->insert_message("bob@x", pending_text("bob@x", "new"));
    store->insert_pending_delete_message("bob@x", delete_message("bob@x", 6, "i6", 3));

    EXPECT_EQ(storage_testing::read_file(path("pending.db.bad")), damaged);
    EXPECT_EQ(storage_testing::read_file(path("pending.delete.db.bad")), encrypted_deletes);
    auto reloaded = open();
    EXPECT_TRUE(reloaded->get_message_by_iid("new"));
}

TEST_F(pending_operations_test, messages_are_built_from_a_send_request_or_a_file_to_upload)
{
    const auto sticker =
        std::make_shared<not_sent_message>(std::nullopt, "team@chat.hollis", "ext:1:sticker:2", core::data::format(), 5, 1000, "");
    ASSERT_TRUE(sticker->get_message()->get_sticker());
    EXPECT_EQ(sticker->get_message()->get_sticker()->id, "ext:1:sticker:2");
    EXPECT_EQ(sticker->get_message()->get_text(), "");
    EXPECT_TRUE(sticker->get_message()->get_chat_data()) << "a group chat message gets a chat part";
    EXPECT_TRUE(sticker->get_message()->is_outgoing());
    const auto other = pending_text("bob@x", "");
    EXPECT_FALSE(other->get_message()->get_chat_data());
    EXPECT_FALSE(sticker->get_internal_id().empty());
    EXPECT_NE(sticker->get_internal_id(), other->get_internal_id());

    EXPECT_FALSE(not_sent_message::make_outgoing_file_sharing(std::nullopt, "bob@x", 1000, path("missing.ogg").u8string(), 7, "d",
                                                              core::data::format(), {}, {}));
    const auto file = path("voice.ogg");
    storage_testing::write_file(file, "ogg");
    core::archive::quote q;
    q.text = "quoted";
    const auto voice = not_sent_message::make_outgoing_file_sharing(std::nullopt, "bob@x", 1000, file.u8string(), 7, "said",
                                                                    core::data::format(), {q}, {{"amy@x", "Amy"}});
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->get_file_local_path(), file.u8string());
    EXPECT_EQ(voice->get_file_duration(), 7);
    EXPECT_EQ(voice->get_file_base_content_type(), 5);
    EXPECT_EQ(voice->get_description(), "said");
    EXPECT_EQ(voice->get_message()->get_quotes().size(), 1u);
    EXPECT_EQ(voice->get_message()->get_mentions().size(), 1u);
    EXPECT_FALSE(voice->is_ready_to_send());
}

TEST_F(pending_operations_test, a_refused_message_stays_listed_but_is_not_handed_out_again_even_after_a_restart)
{
    {
        auto store = open();
        store->insert_message("bob@x", pending_text("bob@x", "r1"));
        store->insert_message("bob@x", pending_text("bob@x", "r2"));
        store->mark_failed("r1");
        EXPECT_EQ(store->get_first_ready_to_send_by_aimid("bob@x")->get_internal_id(), "r2");
    }
    auto reopened = open();
    EXPECT_EQ(contact_iids(*reopened, "bob@x"), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_TRUE(reopened->get_message_by_iid("r1")->is_failed());
    EXPECT_FALSE(reopened->get_message_by_iid("r2")->is_failed());
    EXPECT_EQ(reopened->get_first_ready_to_send_by_aimid("bob@x")->get_internal_id(), "r2");
}

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/archive/message_records_storage.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/temp_dir.h"

namespace
{
    namespace fs = std::filesystem;
    using core::archive::reactions_data;
    using core::archive::reactions_storage;
    using core::archive::thread_update;
    using core::archive::thread_updates_storage;

    // A record whose archive pack is exactly _length bytes (at least 24).
    reactions_data record_of_length(int64_t _id, size_t _length)
    {
        reactions_data r;
        r.msg_id = _id;
        // 16 bytes for the id record, 8 for the header of the own reaction
        r.my_reaction = std::string(_length - 24, 'r');
        return r;
    }

    struct raw_record
    {
        int64_t offset;
        uint64_t size;
    };

    class message_records_storage_test : public ::testing::Test
    {
    protected:
        fs::path index() const { return folder() / "_reactions_idx1"; }
        fs::path db() const { return folder() / "_reactions_db1"; }
        fs::path folder() const { return fs::path(dir_.path().toStdString()); }

        reactions_storage make() const { return reactions_storage(index(), db()); }

        // Every record of a file in order: where it starts and how many content bytes it holds.
        static std::vector<raw_record> records_of(const fs::path& _file)
        {
            core::archive::storage file(_file);
            core::archive::storage_options options;
            options.must_exist = true;
            std::vector<raw_record> out;
            if (!file.open(options, core::archive::encryption_mode::master_key_if_enabled, std::string(), true))
                return out;
            int64_t position = 0;
            core::tools::binary_stream data;
            while (file.read_data_block(-1, data))
            {
                out.push_back({position, data.available()});
                data.reset();
                position = file.get_offset();
            }
            file.close();
            return out;
        }

        // The (offset, id) pairs of the index file.
        std::vector<std::pair<int64_t, int64_t>> index_entries() const
        {
            core::archive::storage file(index());
            core::archive::storage_options options;
            options.must_exist = true;
            std::vector<std::pair<int64_t, int64_t>> out;
            if (!file.open(options, core::archive::encryption_mode::master_key_if_enabled, std::string(), true))
                return out;
            core::tools::binary_stream data;
            while (file.read_data_block(-1, data))
            {
                core::tools::tlvpack pack;
                pack.unserialize(data);
                data.reset();
                out.emplace_back(pack.get_item(1)->get_value<int64_t>(0), pack.get_item(2)->get_value<int64_t>(0));
            }
            file.close();
            return out;
        }

        static std::vector<int64_t> ids_of(const core::archive::reactions_vector& _records)
        {
            std::vector<int64_t> out;
            for (const auto& r : _records)
                out.push_back(r.msg_id);
            return out;
        }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(message_records_storage_test, records_grow_in_their_slot_and_move_when_they_outgrow_it)
{
    auto store = make();
    store.insert({record_of_length(7, 100), record_of_length(8, 16 + 8 + 1)});
    auto records = records_of(db());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].size, 120u) << "20% room to grow";
    EXPECT_EQ(records[1].size, 25u + 5u);

    store.insert({record_of_length(7, 120)});
    records = records_of(db());
    ASSERT_EQ(records.size(), 2u) << "written in place";
    EXPECT_EQ(records[0].size, 120u);
    const auto first_index = index_entries();

    store.insert({record_of_length(7, 121)});
    records = records_of(db());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].size, 145u);
    const auto moved_index = index_entries();
    ASSERT_EQ(moved_index.size(), 2u) << "the index record is overwritten, not added";
    EXPECT_EQ(moved_index[0], std::make_pair(records[2].offset, int64_t(7)));
    EXPECT_EQ(moved_index[1], first_index[1]);

    // a fresh store reads the index and finds the latest versions
    auto reopened = make();
    core::archive::reactions_vector found;
    std::vector<int64_t> missing;
    reopened.get({8, 7, 9}, found, missing);
    EXPECT_EQ(ids_of(found), (std::vector<int64_t>{8, 7}));
    EXPECT_EQ(found[1].my_reaction.size(), 121u - 24u);
    EXPECT_EQ(missing, std::vector<int64_t>{9});
}

TEST_F(message_records_storage_test, the_same_new_message_twice_in_one_call_keeps_the_second)
{
    auto store = make();
    auto first = record_of_length(5, 30);
    auto second = record_of_length(5, 26);
    store.insert({first, second});
    EXPECT_EQ(index_entries().size(), 1u);

    core::archive::reactions_vector found;
    std::vector<int64_t> missing;
    make().get({5}, found, missing);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].my_reaction, second.my_reaction);
}

TEST_F(message_records_storage_test, unreadable_records_and_a_lost_db_file_read_as_missing)
{
    {
        auto store = make();
        store.insert({record_of_length(1, 40), record_of_length(2, 40)});
    }
    // garbage over the first record, same length
    {
        core::archive::storage file(db());
        core::archive::storage_options options;
        options.must_exist = true;
        ASSERT_TRUE(file.open(options, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
        core::tools::binary_stream garbage;
        garbage.write(std::string(48, '\x7f'));
        ASSERT_TRUE(file.rewrite_data_block(garbage, 0).success);
        file.close();
    }
    auto store = make();
    core::archive::reactions_vector found;
    std::vector<int64_t> missing;
    store.get({1, 2}, found, missing);
    EXPECT_EQ(ids_of(found), std::vector<int64_t>{2});
    EXPECT_EQ(missing, std::vector<int64_t>{1});

    // the next version of the damaged record fits its slot and is readable again
    store.insert({record_of_length(1, 40)});
    found.clear();
    missing.clear();
    store.get({1}, found, missing);
    EXPECT_EQ(ids_of(found), std::vector<int64_t>{1});

    fs::remove(db());
    found.clear();
    missing.clear();
    store.get({1, 2}, found, missing);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(missing, (std::vector<int64_t>{1, 2}));

    // the old offsets cannot be read: the records are appended and their index records overwritten
    store.insert({record_of_length(2, 40)});
    EXPECT_EQ(records_of(db()).size(), 1u);
    EXPECT_EQ(index_entries().size(), 2u);
    found.clear();
    missing.clear();
    make().get({2, 1}, found, missing);
    EXPECT_EQ(ids_of(found), std::vector<int64_t>{2});
    EXPECT_EQ(missing, std::vector<int64_t>{1}) << "the stale offset of 1 holds the record of 2";

    // and the next version of 1 does not overwrite it
    store.insert({record_of_length(1, 30)});
    found.clear();
    missing.clear();
    make().get({2, 1}, found, missing);
    EXPECT_EQ(ids_of(found), (std::vector<int64_t>{2, 1}));
}

namespace
{
    // A thread hanging off message _msg_id of a chat, as the service sends it.
    thread_update thread_of(int64_t _msg_id, const std::string& _thread_id, int _replies)
    {
        rapidjson::Document doc;
        const auto json = R"({"threadId":")" + _thread_id + R"(","repliesCount":)" + std::to_string(_replies) +
                          R"(,"parentTopic":{"type":"message","chatId":"chat@x","messageId":)" + std::to_string(_msg_id) + "}}";
        doc.Parse(json.c_str());
        thread_update t;
        EXPECT_EQ(t.unserialize(doc), 0);
        return t;
    }

    class thread_updates_storage_test : public message_records_storage_test
    {
    protected:
        fs::path index() const { return folder() / "_thrd_idx1"; }
        fs::path db() const { return folder() / "_thrd_db1"; }
        thread_updates_storage make() const { return thread_updates_storage(index(), db()); }

        std::vector<thread_update> read(const std::vector<int64_t>& _ids, std::vector<int64_t>& _missing) const
        {
            std::vector<thread_update> found;
            make().get(_ids, found, _missing);
            return found;
        }
    };
} // namespace

TEST_F(thread_updates_storage_test, threads_are_kept_under_their_parent_message)
{
    auto store = make();
    store.insert({thread_of(10, "t10", 1), thread_of(20, "t20", 5)});
    EXPECT_TRUE(fs::exists(index()));
    EXPECT_FALSE(fs::exists(folder() / "_reactions_idx1"));
    EXPECT_FALSE(fs::exists(folder() / "_reactions_db1"));

    // a grown counter fits in place; a much longer thread id moves the record
    store.insert({thread_of(10, "t10", 2)});
    EXPECT_EQ(records_of(db()).size(), 2u);
    store.insert({thread_of(20, "t20-" + std::string(40, 'x'), 6)});
    const auto records = records_of(db());
    ASSERT_EQ(records.size(), 3u);

    std::vector<int64_t> missing;
    const auto found = read({20, 10, 30}, missing);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].get_thread_id(), "t20-" + std::string(40, 'x'));
    EXPECT_EQ(found[0].get_replies_count(), 6);
    EXPECT_EQ(found[1].get_thread_id(), "t10");
    EXPECT_EQ(found[1].get_replies_count(), 2);
    EXPECT_EQ(missing, std::vector<int64_t>{30});
}

TEST_F(thread_updates_storage_test, records_that_are_no_thread_of_the_message_read_as_missing)
{
    make().insert({thread_of(10, "t10", 1), thread_of(20, "t20", 1)});
    // a valid reactions record where the thread of 10 was, and garbage where the thread of 20 was
    {
        core::archive::storage file(db());
        core::archive::storage_options options;
        options.must_exist = true;
        ASSERT_TRUE(file.open(options, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
        const auto records = records_of(db());
        ASSERT_EQ(records.size(), 2u);
        core::tools::binary_stream foreign;
        record_of_length(10, 24).serialize(foreign);
        foreign.write(std::string(size_t(records[0].size - foreign.available()), '\0'));
        ASSERT_TRUE(file.rewrite_data_block(foreign, records[0].offset).success);
        core::tools::binary_stream garbage;
        garbage.write(std::string(size_t(records[1].size), '\x7f'));
        ASSERT_TRUE(file.rewrite_data_block(garbage, records[1].offset).success);
        file.close();
    }
    std::vector<int64_t> missing;
    EXPECT_TRUE(read({10, 20}, missing).empty());
    EXPECT_EQ(missing, (std::vector<int64_t>{10, 20}));

    // fetched again, both are stored and read back
    make().insert({thread_of(10, "t10", 3), thread_of(20, "t20", 4)});
    missing.clear();
    const auto found = read({10, 20}, missing);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].get_replies_count(), 3);
    EXPECT_EQ(found[1].get_replies_count(), 4);
    EXPECT_TRUE(missing.empty());
}

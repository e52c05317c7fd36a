#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <string>

#include "core/archive/messages_data.h"
#include "core/archive/tests/storage_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::archive::history_block;
using core::archive::history_message;
using core::archive::message_data_problems;
using core::archive::message_header;
using core::archive::messages_data;

namespace messages_data_testing
{
    core::archive::history_message_sptr data_message(int64_t _id, std::string _text)
    {
        auto m = std::make_shared<history_message>();
        m->set_msgid(_id);
        m->set_prev_msgid(_id - 1);
        m->set_text(std::move(_text));
        return m;
    }

    std::list<message_header> headers_of(const history_block& _messages)
    {
        std::list<message_header> headers;
        for (const auto& m : _messages)
            headers.emplace_back(*m);
        return headers;
    }

    class messages_data_test : public ::testing::Test
    {
    protected:
        std::filesystem::path file() const { return std::filesystem::path(dir_.file("_db6").toStdString()); }
        testing_support::temp_data_dir dir_;
    };
} // namespace messages_data_testing

using namespace messages_data_testing;

TEST_F(messages_data_test, bodies_read_back_at_their_recorded_positions_plain_and_encrypted)
{
    for (const bool encrypted : {false, true})
    {
        SCOPED_TRACE(encrypted);
        std::filesystem::remove(file());
        std::optional<storage_testing::dispatcher_scope> encryption;
        if (encrypted)
            encryption.emplace(true);

        messages_data data(file());
        EXPECT_TRUE(data.update({}).success);
        history_block block{data_message(1, "one"), data_message(2, std::string(5000, 'x')), data_message(3, "three")};
        ASSERT_TRUE(data.update(block).success);
        EXPECT_EQ(block[0]->get_data_offset(), 0);
        // Each record takes its content and 16 bytes of frame.
        EXPECT_EQ(block[1]->get_data_offset(), int64_t(block[0]->get_data_size()) + 16);
        EXPECT_EQ(block[2]->get_data_offset(), block[1]->get_data_offset() + int64_t(block[1]->get_data_size()) + 16);

        history_block out;
        EXPECT_TRUE(data.get_messages(headers_of(block), out).empty());
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[1]->get_text(), std::string(5000, 'x'));
        EXPECT_EQ(out[2]->get_text(), "three");
        EXPECT_EQ(storage_testing::read_file(file()).find("three") == std::string::npos, encrypted);
    }
}

TEST_F(messages_data_test, unusable_bodies_become_placeholders_with_their_problem)
{
    messages_data data(file());
    history_block block{data_message(1, "one"), data_message(2, "two"), data_message(3, "three")};
    ASSERT_TRUE(data.update(block).success);
    auto headers = headers_of(block);

    // The second record's length field is damaged.
    auto bytes = storage_testing::read_file(file());
    bytes[size_t(block[1]->get_data_offset())] = char(0x7f);
    storage_testing::write_file(file(), bytes);

    history_block out;
    testing_support::log_capture log;
    EXPECT_EQ(data.get_messages(headers, out), (message_data_problems{{2, 1}}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]->get_text(), "one");
    EXPECT_EQ(out[1]->get_text(), "Invalid message data. Will be updated soon");
    EXPECT_EQ(out[1]->get_msgid(), 2);
    EXPECT_EQ(out[1]->get_prev_msgid(), 1);
    EXPECT_EQ(out[2]->get_text(), "three");
    EXPECT_TRUE(log.contains("invalid message data"));

    // An entry that points at another message's record.
    message_header other = headers.front();
    other.set_id(99);
    other.set_flags(0x20);
    out.clear();
    EXPECT_EQ(data.get_messages({other}, out), (message_data_problems{{99, 3}}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0]->is_deleted());
    EXPECT_TRUE(log.contains("message data invalid: dataID 1 indexID 99"));
}

TEST_F(messages_data_test, a_missing_file_reads_nothing)
{
    messages_data data(file());
    history_block out;
    EXPECT_EQ(data.get_messages(headers_of({data_message(1, "one")}), out), (message_data_problems{{-1, -1}}));
    EXPECT_TRUE(out.empty());
}

TEST_F(messages_data_test, stored_edits_are_applied_in_order_and_a_wrong_one_is_skipped)
{
    messages_data data(file());
    history_block block{data_message(5, "original")};
    ASSERT_TRUE(data.update(block).success);

    auto edit = [](std::string _text)
    {
        auto m = history_message::make_modified_patch(5, std::string(), nullptr);
        m->set_text(std::move(_text));
        return m;
    };
    history_block edits{edit("first edit"), edit("second edit"), data_message(6, "stranger")};
    ASSERT_TRUE(data.update(edits).success);

    message_header entry(*block[0]);
    for (const auto& e : edits)
    {
        message_header h(*e);
        h.set_id(5);
        h.set_flags(0x10 | 0x40);
        entry.merge_with(h);
    }
    ASSERT_EQ(entry.get_modifications().size(), 3u);

    history_block out;
    testing_support::log_capture log;
    EXPECT_TRUE(data.get_messages({entry}, out).empty());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->get_text(), "second edit");
    EXPECT_TRUE(log.contains("modification data invalid"));
}

TEST_F(messages_data_test, size_limit_is_strictly_larger_than_the_setting)
{
    messages_data data(file());
    EXPECT_FALSE(data.is_data_file_too_big());
    std::ofstream(file()).close();
    std::filesystem::resize_file(file(), 10485760);
    EXPECT_FALSE(data.is_data_file_too_big());
    std::filesystem::resize_file(file(), 10485761);
    EXPECT_TRUE(data.is_data_file_too_big());

    data.clear();
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
}

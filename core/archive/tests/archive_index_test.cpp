#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <utility>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/archive/archive_index.h"
#include "core/archive/storage.h"
#include "core/archive/tests/storage_test_support.h"
#include "core/tools/binary_stream.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::archive::archive_hole;
using core::archive::archive_hole_error;
using core::archive::archive_index;
using core::archive::headers_list;
using core::archive::message_header;

namespace archive_index_testing
{
    constexpr uint32_t outgoing = 0x4;
    constexpr uint32_t patch = 0x10;
    constexpr uint32_t deleted = 0x20;

    message_header entry(int64_t _id, int64_t _prev, uint32_t _flags = 0, int64_t _offset = 100)
    {
        message_header h;
        h.set_id(_id);
        h.set_prev_id(_prev);
        h.set_flags(_flags);
        h.set_time(1700000000);
        h.set_data_position(_offset, 10);
        return h;
    }

    // An index holding the given entries, merged as the service delivered them.
    void fill(archive_index& _index, const std::vector<message_header>& _entries)
    {
        headers_list list(_entries.begin(), _entries.end());
        _index.merge_headers(list);
    }

    std::vector<int64_t> ids_of(const headers_list& _list)
    {
        std::vector<int64_t> ids;
        for (const auto& h : _list)
            ids.push_back(h.get_id());
        return ids;
    }

    template <typename T> void put(std::string& _out, T _value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            _out.push_back(char((uint64_t(_value) >> (8 * i)) & 0xFF));
    }

    // One index record of an entry in the given version, as an older program wrote it.
    std::string record_of(uint8_t _version, int64_t _id, int64_t _prev)
    {
        std::string entry;
        put(entry, _version);
        put(entry, uint32_t(0));
        put(entry, int64_t(1700000000));
        put(entry, _id);
        put(entry, _prev);
        put(entry, int64_t(100));
        put(entry, uint32_t(10));
        if (_version >= 1)
            put(entry, uint32_t(0));
        for (size_t i = 0; i + 2 <= _version && i < 5; ++i)
            entry.push_back('\0');
        std::string record;
        put(record, uint32_t(1));
        put(record, uint32_t(entry.size()));
        return record + entry;
    }

    void write_block(const std::filesystem::path& _file, const std::string& _content)
    {
        core::archive::storage file(_file);
        ASSERT_TRUE(file.open({}, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
        core::tools::binary_stream block;
        block.write(_content);
        int64_t offset = 0;
        ASSERT_TRUE(file.write_data_block(block, offset).success);
        file.close();
    }

    class archive_index_test : public ::testing::Test
    {
    protected:
        std::filesystem::path file() const { return std::filesystem::path(dir_.file("_idx6").toStdString()); }
        testing_support::temp_data_dir dir_;
    };
} // namespace archive_index_testing

using namespace archive_index_testing;

TEST_F(archive_index_test, next_hole_walks_the_chain_of_previous_ids)
{
    struct hole_case
    {
        const char* name;
        int64_t prev_of_7;
        int64_t from;
        int64_t depth;
        archive_hole_error expected;
        archive_hole hole;
    };
    const archive_hole untouched{-5, -5, -5};
    const hole_case cases[] = {
        {"complete chain", 5, -1, -1, archive_hole_error::no_hole, untouched},
        {"gap below 7", 6, -1, -1, archive_hole_error::ok, {7, 5, 2}},
        {"start beyond the newest", 5, 100, -1, archive_hole_error::ok, {-1, 9, -5}},
        {"unknown start", 5, 8, -1, archive_hole_error::not_found, untouched},
        {"depth reached first", 6, -1, 1, archive_hole_error::depth_reached, untouched},
        {"start at 7 finds the gap at once", 6, 7, -1, archive_hole_error::ok, {7, 5, 1}},
    };
    for (const auto& c : cases)
    {
        archive_index index(file(), "chat");
        fill(index, {entry(5, -1), entry(7, c.prev_of_7), entry(9, 7)});
        archive_hole hole = untouched;
        EXPECT_EQ(index.get_next_hole(c.from, hole, c.depth), c.expected) << c.name;
        EXPECT_EQ(hole.from, c.hole.from) << c.name;
        EXPECT_EQ(hole.to, c.hole.to) << c.name;
        EXPECT_EQ(hole.depth, c.hole.depth) << c.name;
    }
}

TEST_F(archive_index_test, next_hole_skips_patches_and_deleted_entries_and_reports_an_open_oldest_end)
{
    archive_index index(file(), "chat");
    fill(index, {entry(5, 3), entry(6, 5, patch), entry(7, 5), entry(8, 7, deleted), entry(9, 7)});
    archive_hole hole;
    EXPECT_EQ(index.get_next_hole(-1, hole, -1), archive_hole_error::ok);
    EXPECT_EQ(hole.from, 5);
    EXPECT_EQ(hole.to, -1);
}

TEST_F(archive_index_test, deleting_a_message_unlinks_it_and_restoring_links_it_back)
{
    archive_index index(file(), "chat");
    fill(index, {entry(1, -1), entry(2, 1), entry(3, 2)});
    fill(index, {entry(2, 1, deleted)});
    message_header c;
    ASSERT_TRUE(index.get_header(3, c));
    EXPECT_EQ(c.get_prev_id(), 1);

    fill(index, {entry(2, 1)});
    ASSERT_TRUE(index.get_header(3, c));
    EXPECT_EQ(c.get_prev_id(), 2);
}

TEST_F(archive_index_test, history_window_from_the_end_keeps_deleted_and_leaves_patches_out)
{
    archive_index index(file(), "chat");
    std::vector<message_header> entries;
    for (int64_t id = 1; id <= 20; ++id)
        entries.push_back(entry(id, id - 1, id == 15 ? deleted : (id == 16 ? patch : 0)));
    fill(index, entries);

    headers_list out;
    ASSERT_TRUE(index.serialize_from(-1, 10, 0, out, archive_index::include));
    EXPECT_EQ(ids_of(out), (std::vector<int64_t>{9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20}));

    out.clear();
    ASSERT_TRUE(index.serialize_from(10, 0, 3, out, archive_index::include));
    EXPECT_EQ(ids_of(out), (std::vector<int64_t>{10, 11, 12}));

    out.clear();
    testing_support::log_capture log;
    EXPECT_FALSE(index.serialize_from(21, 2, 0, out, archive_index::include));
    EXPECT_TRUE(log.contains("cache index not found for message ID: 21"));
}

TEST_F(archive_index_test, gap_test_around_one_message)
{
    // 1 <- 2 <- 3   gap   6 <- 7 <- 8 <- 9
    archive_index index(file(), "chat");
    fill(index, {entry(1, -1), entry(2, 1), entry(3, 2), entry(6, 5), entry(7, 6), entry(8, 7), entry(9, 8)});
    struct range_case
    {
        int64_t id;
        int32_t older;
        int32_t newer;
        bool hole;
    };
    const range_case cases[] = {
        {9, 3, 0, false},                                    // 9, 8, 7 with no gap
        {9, 5, 0, true},                                     // the gap below 6 comes within five
        {7, 2, 1, false}, {6, 1, 1, false}, {3, 1, 1, true}, // the gap sits right above 3
        {2, 5, 0, false},                                    // reaches the complete oldest end
        {4, 1, 1, false},                                    // never met, but the history is complete
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.has_hole_in_range(c.id, c.older, c.newer), c.hole) << c.id << " " << c.older << " " << c.newer;
}

TEST_F(archive_index_test, saved_and_appended_entries_load_back_plain_and_encrypted)
{
    for (const bool encrypted : {false, true})
    {
        SCOPED_TRACE(encrypted);
        std::optional<storage_testing::dispatcher_scope> encryption;
        if (encrypted)
            encryption.emplace(true);
        std::filesystem::remove(file());
        archive_index index(file(), "chat");
        fill(index, {entry(1, -1), entry(2, 1)});
        ASSERT_TRUE(index.save_all());
        headers_list more{entry(3, 2, outgoing), entry(1, -1, 0, 555)};
        index.merge_headers(more);
        ASSERT_TRUE(index.append(more).success);

        archive_index loaded(file(), "chat");
        ASSERT_TRUE(loaded.load_from_local());
        EXPECT_EQ(loaded.last_error(), 0);
        EXPECT_EQ(loaded.first_id(), 1);
        EXPECT_EQ(loaded.last_id(), 3);
        message_header first;
        ASSERT_TRUE(loaded.get_header(1, first));
        EXPECT_EQ(first.get_data_offset(), 555);
        for (const auto& name : std::filesystem::directory_iterator(file().parent_path()))
            EXPECT_EQ(name.path().extension(), "") << name.path();
    }
}

TEST_F(archive_index_test, missing_and_damaged_files)
{
    archive_index index(file(), "chat");
    EXPECT_FALSE(index.load_from_local());
    EXPECT_EQ(index.last_error(), 2);

    // A good block, then one whose entry has id 0: what came first stays, the load fails with 5.
    write_block(file(), record_of(6, 1, -1));
    write_block(file(), record_of(6, 0, -1));
    EXPECT_FALSE(index.load_from_local());
    EXPECT_EQ(index.last_error(), 5);
    EXPECT_TRUE(index.has_header(1));

    // A length that runs past the block.
    std::filesystem::remove(file());
    auto record = record_of(6, 4, -1);
    record[4] = char(0x7f);
    write_block(file(), record);
    EXPECT_FALSE(index.load_from_local());
    EXPECT_EQ(index.last_error(), 5);
}

TEST_F(archive_index_test, entries_of_an_old_version_near_the_end_are_dropped_but_the_newest)
{
    std::string block;
    for (int64_t id = 1; id <= 150; ++id)
        block += record_of(id == 51 ? 3 : 6, id, id - 1);
    write_block(file(), block);

    archive_index index(file(), "chat");
    ASSERT_TRUE(index.load_from_local());
    EXPECT_EQ(index.size(), 51u);
    EXPECT_TRUE(index.has_header(50));
    EXPECT_FALSE(index.has_header(51));
    EXPECT_FALSE(index.has_header(149));
    EXPECT_TRUE(index.has_header(150));
    archive_hole hole;
    EXPECT_EQ(index.get_next_hole(-1, hole, -1), archive_hole_error::ok);
    EXPECT_EQ(hole.from, 150);
    EXPECT_EQ(hole.to, 50);
}

TEST_F(archive_index_test, optimize_keeps_the_newest_25000)
{
    archive_index index(file(), "chat");
    std::vector<message_header> entries;
    for (int64_t id = 1; id <= 30001; ++id)
        entries.push_back(entry(id, id - 1));
    fill(index, entries);
    ASSERT_TRUE(index.needs_optimize());

    testing_support::log_capture log;
    index.optimize();
    EXPECT_TRUE(log.contains("overflow5001, erased30001->25000"));
    EXPECT_EQ(index.size(), 25000u);
    message_header oldest;
    ASSERT_TRUE(index.get_header(5002, oldest));
    EXPECT_EQ(oldest.get_prev_id(), -1);

    archive_index loaded(file(), "chat");
    ASSERT_TRUE(loaded.load_from_local());
    EXPECT_EQ(loaded.size(), 25000u);
    archive_hole hole;
    EXPECT_EQ(loaded.get_next_hole(-1, hole, -1), archive_hole_error::no_hole);
}

TEST_F(archive_index_test, delete_up_to_cuts_the_history_and_the_link)
{
    struct delete_case
    {
        int64_t up_to;
        std::vector<int64_t> left;
        int64_t prev_of_first;
    };
    const delete_case cases[] = {
        {20, {30, 40}, -1}, // an exact id: its successor starts the history
        {25, {30, 40}, 20}, // between ids: the link stays
        {50, {}, 0},
    };
    for (const auto& c : cases)
    {
        archive_index index(file(), "chat");
        fill(index, {entry(10, -1), entry(20, 10), entry(30, 20), entry(40, 30)});
        index.delete_up_to(c.up_to);
        archive_index loaded(file(), "chat");
        ASSERT_TRUE(loaded.load_from_local()) << c.up_to;
        headers_list all;
        loaded.serialize_from(-1, 100, 0, all, archive_index::include);
        EXPECT_EQ(ids_of(all), c.left) << c.up_to;
        if (!all.empty())
        {
            EXPECT_EQ(all.front().get_prev_id(), c.prev_of_first) << c.up_to;
        }
    }
}

TEST_F(archive_index_test, invalidation_marks_bodies_for_fetching_again)
{
    archive_index index(file(), "chat");
    fill(index, {entry(1, -1), entry(2, 1, patch), entry(3, 1), entry(4, 3), entry(5, 4)});
    index.invalidate_message_data(4, 2, 0);
    message_header h;
    for (const auto& [id, has_body] : std::vector<std::pair<int64_t, bool>>{{1, true}, {2, true}, {3, false}, {4, false}, {5, true}})
    {
        ASSERT_TRUE(index.get_header(id, h));
        EXPECT_EQ(h.has_data(), has_body) << id;
    }
    index.invalidate_message_data(5, true);
    index.invalidate_message_data(2, true);
    EXPECT_EQ(index.get_messages_for_update(), std::vector<int64_t>{5});
}

namespace archive_index_testing
{
    // Collects the outgoing counts the index reports while it lives.
    class outgoing_reports
    {
    public:
        outgoing_reports()
        {
            core::archive::set_outgoing_count_receiver([this](const std::string& _contact, int32_t _count)
                                                       { reports_.emplace_back(_contact, _count); });
        }
        ~outgoing_reports() { core::archive::set_outgoing_count_receiver({}); }

        // The reports since the last take.
        std::vector<std::pair<std::string, int32_t>> take() { return std::exchange(reports_, {}); }

    private:
        std::vector<std::pair<std::string, int32_t>> reports_;
    };

    message_header sent_now(int64_t _id, int64_t _prev, int64_t _age_s = 60)
    {
        auto h = entry(_id, _prev, outgoing);
        h.set_time(int64_t(std::time(nullptr)) - _age_s);
        return h;
    }
} // namespace archive_index_testing

TEST_F(archive_index_test, outgoing_counts_are_reported_when_they_change)
{
    using reports = std::vector<std::pair<std::string, int32_t>>;
    {
        archive_index writer(file(), "chat@x");
        fill(writer, {sent_now(1, -1), entry(2, 1)});
        ASSERT_TRUE(writer.save_all());
    }

    outgoing_reports received;
    archive_index index(file(), "chat@x");
    ASSERT_TRUE(index.load_from_local());
    EXPECT_EQ(received.take(), (reports{{"chat@x", 1}})) << "a load reports what it counted";

    fill(index, {entry(3, 2), sent_now(4, 3, archive_index::outgoing_span_s + 60)});
    EXPECT_TRUE(received.take().empty()) << "incoming and old outgoing messages change nothing";

    fill(index, {sent_now(5, 4), sent_now(6, 5, archive_index::outgoing_span_s - 60)});
    EXPECT_EQ(received.take(), (reports{{"chat@x", 3}})) << "one report per merged list";

    fill(index, {sent_now(5, 4)});
    EXPECT_TRUE(received.take().empty()) << "a message merged again is counted once";

    // before the file was read the count is unknown
    archive_index unloaded(file(), "chat@x");
    fill(unloaded, {sent_now(9, -1)});
    EXPECT_EQ(received.take(), (reports{{"chat@x", -1}}));
}

TEST_F(archive_index_test, without_a_receiver_counts_are_dropped)
{
    {
        outgoing_reports received;
    }
    archive_index index(file(), "chat@x");
    fill(index, {sent_now(1, -1)});
    EXPECT_EQ(index.get_outgoing_count(), -1);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/gallery_storage.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::archive::gallery_entry_id;
using core::archive::gallery_item;
using core::archive::gallery_storage;

namespace gallery_merge_testing
{
    // A service answer with entries of the given message ids (seq 1), newest first as listed.
    gallery_storage answer(const std::vector<int64_t>& _ids, const std::string& _extra = {}, const std::string& _tail_extra = {})
    {
        std::string json = R"({"galleryState":{"galleryPatchVersion":"v1","lastEntryId":{"mid":100,"seq":1}},"tail":{"entries":[)";
        for (size_t i = 0; i < _ids.size(); ++i)
            json += std::string(i ? "," : "") + R"({"id":{"mid":)" + std::to_string(_ids[i]) + R"(,"seq":1},"type":"image"})";
        json += "]" + _tail_extra + "}" + _extra + "}";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        EXPECT_FALSE(doc.HasParseError()) << json;
        gallery_storage a;
        EXPECT_EQ(a.unserialize(doc, true), 0);
        return a;
    }

    std::vector<int64_t> ids_of(const gallery_storage& _g)
    {
        std::vector<int64_t> ids;
        for (const auto& item : _g.items())
            ids.push_back(item.id.msg_id);
        return ids;
    }

    class gallery_merge_test : public ::testing::Test
    {
    protected:
        gallery_storage persistent()
        {
            return gallery_storage(std::filesystem::path(dir_.file("_gc4").toStdString()),
                                   std::filesystem::path(dir_.file("_gs4").toStdString()));
        }
        testing_support::temp_data_dir dir_;
    };
} // namespace gallery_merge_testing

using namespace gallery_merge_testing;

TEST_F(gallery_merge_test, a_page_into_an_empty_cache_is_linked_oldest_to_newest)
{
    auto g = persistent();
    std::vector<gallery_item> changes;
    EXPECT_TRUE(g.merge_gallery_from_server(answer({5, 4, 3}), {}, {}, changes));
    EXPECT_EQ(ids_of(g), (std::vector<int64_t>{3, 4, 5}));
    EXPECT_EQ(g.items()[0].next_id, gallery_entry_id(4, 1));
    EXPECT_EQ(g.items()[1].next_id, gallery_entry_id(5, 1));
    EXPECT_TRUE(g.items()[2].next_id.empty());
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].action, "add");
    EXPECT_TRUE(g.state().first_entry_id.empty());

    // The files hold what was merged.
    auto reread = persistent();
    reread.load();
    EXPECT_EQ(ids_of(reread), (std::vector<int64_t>{3, 4, 5}));
    gallery_entry_id from, till;
    ASSERT_TRUE(reread.get_gallery_holes(from, till));
    EXPECT_TRUE(from.empty());
    EXPECT_FALSE(reread.get_gallery_holes(from, till));
    reread.clear_hole_request();
    // The start is not cached yet: older items are asked for next.
    ASSERT_TRUE(reread.get_gallery_holes(from, till));
    EXPECT_EQ(from, gallery_entry_id(3, 1));
}

TEST_F(gallery_merge_test, patches_delete_closes_the_gap_and_edit_leaves_a_hole)
{
    for (const std::string type : {"del", "edit"})
    {
        auto g = persistent();
        std::vector<gallery_item> changes;
        g.merge_gallery_from_server(answer({5, 4, 3}, R"(,"subreqs":[{"includeStart":true}])"), {}, {}, changes);
        changes.clear();
        g.merge_gallery_from_server(answer({}, R"(,"patch":[{"action":{"type":")" + type + R"(","msgId":4}}])"), {}, {}, changes);
        EXPECT_EQ(ids_of(g), (std::vector<int64_t>{3, 5})) << type;
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].action, type);
        EXPECT_EQ(changes[0].id, gallery_entry_id(4, 0));
        EXPECT_EQ(g.items()[0].next_id == gallery_entry_id(5, 1), type == "del") << type;
    }
}

TEST_F(gallery_merge_test, the_20001st_item_drops_the_oldest)
{
    auto g = persistent();
    std::vector<int64_t> ids;
    for (int64_t id = 20000; id >= 1; --id)
        ids.push_back(id);
    std::vector<gallery_item> changes;
    g.merge_gallery_from_server(answer(ids), {}, {}, changes);
    ASSERT_EQ(g.items().size(), 20000u);
    g.merge_gallery_from_server(answer({15000}, R"(,"delUpto":-1)"), {}, {}, changes);
    EXPECT_EQ(g.items().size(), 20000u);
    changes.clear();
    // 15000 is cached already; a new id in the middle needs room.
    auto middle = answer({20001});
    g.merge_gallery_from_server(middle, {}, {}, changes);
    EXPECT_EQ(g.items().size(), 20000u);
    EXPECT_EQ(g.items().front().id, gallery_entry_id(2, 1));
    EXPECT_EQ(g.state().first_entry_id, gallery_entry_id(2, 1));
}

TEST_F(gallery_merge_test, consistency_against_the_service_counters)
{
    struct count_case
    {
        int cached;
        bool kept;
        bool first_line;
        bool second_line;
    };
    const count_case cases[] = {{90, false, true, true}, {96, true, true, false}, {100, true, false, false}};
    for (const auto& c : cases)
    {
        std::filesystem::remove_all(dir_.path().toStdString() + "/_gc4");
        std::filesystem::remove_all(dir_.path().toStdString() + "/_gs4");
        auto g = persistent();
        g.load();
        std::vector<int64_t> ids;
        for (int64_t id = c.cached; id >= 1; --id)
            ids.push_back(id);
        std::vector<gallery_item> changes;
        g.merge_gallery_from_server(answer(ids, R"(,"subreqs":[{"includeStart":true}])"), {}, {}, changes);
        auto s = g.state();
        s.images = 60;
        s.videos = 40;
        s.last_entry_id = {c.cached, 1};
        g.set_state(s);

        gallery_entry_id from, till;
        g.get_gallery_holes(from, till); // the top hole of the load
        g.clear_hole_request();
        testing_support::log_capture log;
        EXPECT_EQ(g.get_gallery_holes(from, till), !c.kept) << c.cached;
        EXPECT_EQ(
            log.contains("gallery inconsistency has been detected, items in cache: " + QString::number(c.cached) + "; items in state: 100"),
            c.first_line)
            << c.cached;
        EXPECT_EQ(log.contains(" gallery is going to be requested again"), c.second_line) << c.cached;
        EXPECT_EQ(g.items().empty(), !c.kept) << c.cached;
        // Not again within a day.
        log.clear();
        EXPECT_TRUE(g.check_consistency());
        EXPECT_FALSE(log.contains("inconsistency"));
    }
}

TEST_F(gallery_merge_test, a_full_page_does_not_close_the_requested_range)
{
    auto g = persistent();
    std::vector<gallery_item> changes;
    g.merge_gallery_from_server(answer({10}), {}, {}, changes);
    // Asked down to an entry that is not cached: no link from 10.
    g.merge_gallery_from_server(answer({5000}), {}, {7, 1}, changes);
    ASSERT_NE(g.items()[0].next_id, gallery_entry_id(5000, 1));

    // A full page whose older end is not cached yet.
    std::vector<int64_t> page;
    for (int64_t id = 4999; id >= 4000; --id)
        page.push_back(id);
    g.merge_gallery_from_server(answer(page, {}, R"(,"olderEntryId":{"mid":3999,"seq":1})"), {5000, 1}, {10, 1}, changes);
    EXPECT_EQ(g.items().front().id, gallery_entry_id(10, 1));
    EXPECT_NE(g.items()[0].next_id, gallery_entry_id(4000, 1));

    // The last short page of the range, down to and with its older end, closes it.
    g.merge_gallery_from_server(answer({3999, 11, 10}), {4000, 1}, {10, 1}, changes);
    EXPECT_EQ(g.items().front().id, gallery_entry_id(10, 1));
    for (size_t i = 1; i < g.items().size(); ++i)
        EXPECT_EQ(g.items()[i - 1].next_id, g.items()[i].id) << i;
}

TEST_F(gallery_merge_test, pages_for_the_gui)
{
    auto g = persistent();
    std::vector<gallery_item> changes;
    // 1 image, 2 video, 3 image, 4 image (two parts), newest first.
    std::string json =
        R"({"galleryState":{},"tail":{"entries":[{"id":{"mid":4,"seq":2},"type":"image"},{"id":{"mid":4,"seq":1},"type":"image"},)"
        R"({"id":{"mid":3,"seq":1},"type":"image"},{"id":{"mid":2,"seq":1},"type":"video"},{"id":{"mid":1,"seq":1},"type":"image"}]}})";
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    gallery_storage a;
    ASSERT_EQ(a.unserialize(doc, false), 0);
    g.merge_gallery_from_server(a, {}, {}, changes);
    const std::vector<std::string> images = {"image"};

    struct page_case
    {
        gallery_entry_id from;
        int count;
        std::vector<gallery_entry_id> ids;
        int exhausted; // -1 not written
    };
    const page_case cases[] = {
        {{}, 2, {{4, 2}, {4, 1}}, -1},     {{}, 0, {}, -1},    {{}, -1, {}, -1},           {{}, -9, {{4, 2}, {4, 1}, {3, 1}, {1, 1}}, 0},
        {{4, 1}, 5, {{3, 1}, {1, 1}}, -1}, {{1, 1}, 5, {}, 0}, {{1, 1}, -1, {{3, 1}}, -1}, {{9, 9}, 1, {}, 1},
    };
    for (const auto& c : cases)
    {
        bool exhausted = false;
        auto page = g.get_gallery_entries(c.from, images, c.count, exhausted);
        std::vector<gallery_entry_id> ids;
        for (const auto& item : page)
            ids.push_back(item.id);
        EXPECT_EQ(ids, c.ids) << c.from.msg_id << " " << c.count;
        if (c.exhausted >= 0)
        {
            EXPECT_EQ(exhausted, c.exhausted == 1) << c.from.msg_id << " " << c.count;
        }
    }

    int index = -1;
    int total = -1;
    auto of_message = g.get_gallery_entries_by_msg(4, images, index, total);
    EXPECT_EQ(of_message.size(), 2u);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(total, 4);
    EXPECT_TRUE(g.get_gallery_entries_by_msg(4, {}, index, total).empty());
    EXPECT_EQ(total, 0);

    // A forced hole between messages 2 and 4 is fetched again.
    ASSERT_TRUE(g.make_gallery_hole(4, 2));
    EXPECT_EQ(ids_of(g), (std::vector<int64_t>{1, 2, 4, 4}));
    EXPECT_TRUE(g.items()[1].next_id.empty());
    ASSERT_TRUE(g.make_gallery_hole(99, -1));
    EXPECT_TRUE(g.items().empty());
}

TEST_F(gallery_merge_test, service_state_keeps_the_cached_version_unless_forced)
{
    auto g = persistent();
    std::vector<gallery_item> changes;
    g.merge_gallery_from_server(answer({3}, R"(,"subreqs":[{"includeStart":true}])"), {}, {}, changes);
    ASSERT_TRUE(g.get_gallery_state().first_entry_id.valid());
    const auto cached_version = g.get_gallery_state().patch_version;
    auto incoming = g.get_gallery_state();
    incoming.patch_version = "v2";
    incoming.first_entry_id = {};
    ASSERT_TRUE(g.set_gallery_state(incoming, false));
    EXPECT_EQ(g.get_gallery_state().patch_version, cached_version);
    EXPECT_TRUE(g.get_gallery_state().outdated);
    EXPECT_EQ(g.get_gallery_state().first_entry_id, gallery_entry_id(3, 1));
    ASSERT_TRUE(g.set_gallery_state(incoming, true));
    EXPECT_EQ(g.get_gallery_state().patch_version, "v2");
    EXPECT_FALSE(g.get_gallery_state().outdated);

    // A copy is transient: no files.
    gallery_storage copy(g);
    EXPECT_FALSE(copy.save_cache());
    EXPECT_EQ(copy.items().size(), 1u);
}

#include <gtest/gtest.h>

#include "core/archive/gallery_storage.h"

namespace
{
    using core::archive::gallery_entry_id;
    using core::archive::gallery_storage;

    gallery_storage with_entries(const char* _json, std::string _me = "me")
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        gallery_storage storage(std::move(_me));
        storage.read_entries(doc);
        return storage;
    }

    // Three linked items 1 -> 2 -> 3, oldest first.
    gallery_storage three()
    {
        auto s = with_entries(R"({"entries": [{"id": {"mid": 1, "seq": 0}}, {"id": {"mid": 2, "seq": 0}}, {"id": {"mid": 3, "seq": 0}}]})");
        core::archive::gallery_state state;
        state.first_entry_id = {1, 0};
        state.last_entry_id = {3, 0};
        s.set_state(state);
        return s;
    }
} // namespace

TEST(gallery_storage_test, reads_entries)
{
    const auto s = with_entries(R"({"entries": [
        {"id": {"mid": 10, "seq": 2}, "caption": "c", "type": "image", "url": "u", "sender": "me", "outgoing": false, "time": 1700000000},
        {"id": "10:3", "sender": "bob", "outgoing": true, "time": 5000000000},
        {"id": {"mid": "11"}, "sender": 5, "type": 3}
    ]})");
    ASSERT_EQ(s.items().size(), 3u);
    const auto& first = s.items()[0];
    EXPECT_EQ(first.id, gallery_entry_id(10, 2));
    EXPECT_EQ(first.caption, "c");
    EXPECT_EQ(first.type, "image");
    EXPECT_EQ(first.url, "u");
    EXPECT_TRUE(first.outgoing) << "the own id wins over \"outgoing\": false";
    EXPECT_EQ(first.time, 1700000000);
    EXPECT_EQ(s.items()[1].id, gallery_entry_id()) << "an id that is not an object";
    EXPECT_TRUE(s.items()[1].outgoing);
    EXPECT_EQ(s.items()[1].time, 0) << "a time beyond 32 bits is not read";
    EXPECT_FALSE(s.items()[2].outgoing);
    EXPECT_EQ(s.items()[2].id, gallery_entry_id());

    for (const char* empty : {R"({})", R"({"entries": []})", R"({"entries": {}})"})
        EXPECT_TRUE(with_entries(empty).items().empty()) << empty;

    const auto unknown_me = with_entries(R"({"entries": [{"id": {"mid": 1, "seq": 1}}]})", "");
    EXPECT_FALSE(unknown_me.items()[0].outgoing) << "an entry without sender is not ours when our id is unknown";
    EXPECT_TRUE(unknown_me.contains({1, 1}));
    EXPECT_FALSE(unknown_me.contains({1, 2}));
}

TEST(gallery_storage_test, remove_cases)
{
    {
        auto s = three();
        s.remove({3, 0}, {3, 0});
        EXPECT_EQ(s.items().back().next_id, gallery_entry_id()) << "the last one's predecessor has no next";
        EXPECT_EQ(s.state().last_entry_id, gallery_entry_id()) << "the caller's marker matched";
        EXPECT_TRUE(s.is_changed());
    }
    {
        auto s = three();
        s.remove({9, 9}, {2, 0});
        EXPECT_EQ(s.items().front().next_id, gallery_entry_id(3, 0));
        EXPECT_EQ(s.state().last_entry_id, gallery_entry_id(3, 0));
        EXPECT_FALSE(s.is_changed()) << "another marker: no notice";
    }
    {
        auto s = three();
        s.remove({}, {1, 0});
        EXPECT_EQ(s.state().first_entry_id, gallery_entry_id(2, 0));
        EXPECT_TRUE(s.is_changed());
    }
    {
        auto s = three();
        s.remove({}, {7, 0});
        EXPECT_EQ(s.items().size(), 3u);
        EXPECT_FALSE(s.is_changed());
    }
    {
        auto s = with_entries(R"({"entries": [{"id": {"mid": 1, "seq": 0}}]})");
        core::archive::gallery_state state;
        state.first_entry_id = {1, 0};
        state.last_entry_id = {1, 0};
        s.set_state(state);
        s.remove({}, {1, 0});
        EXPECT_TRUE(s.items().empty());
        EXPECT_EQ(s.state().first_entry_id, gallery_entry_id(-1, -1));
        EXPECT_EQ(s.state().last_entry_id, gallery_entry_id());
        EXPECT_TRUE(s.is_changed());
    }
}

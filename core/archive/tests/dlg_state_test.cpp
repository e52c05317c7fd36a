#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/archive/dlg_state.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/temp_dir.h"

using core::archive::archive_state;
using core::archive::dlg_state;
using core::archive::dlg_state_changes;
using core::archive::history_message;
using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace dlg_state_testing
{
    std::vector<uint32_t> tags_of(binary_stream _stream)
    {
        tlvpack pack;
        EXPECT_TRUE(pack.unserialize(_stream));
        std::vector<uint32_t> tags;
        for (auto item = pack.get_first(); item; item = pack.get_next())
            tags.push_back(item->get_type());
        return tags;
    }

    std::string bytes_of(const dlg_state& _state)
    {
        binary_stream out;
        _state.serialize(out);
        return std::string(out.read_available());
    }

    // The pack of a default state without the record _dropped.
    binary_stream pack_without(uint32_t _dropped)
    {
        binary_stream full;
        dlg_state().serialize(full);
        tlvpack pack;
        EXPECT_TRUE(pack.unserialize(full));
        tlvpack kept;
        for (auto item = pack.get_first(); item; item = pack.get_next())
        {
            if (item->get_type() != _dropped)
                kept.push_child(*item);
        }
        binary_stream out;
        kept.serialize(out);
        return out;
    }

    history_message message(int64_t _id, std::string _text, bool _outgoing = false)
    {
        history_message m;
        m.set_msgid(_id);
        m.set_text(std::move(_text));
        m.set_outgoing(_outgoing);
        return m;
    }

    dlg_state state(int64_t _last_id)
    {
        dlg_state s;
        s.set_last_msgid(_last_id);
        s.set_last_message(message(_last_id, "text " + std::to_string(_last_id)));
        return s;
    }
} // namespace dlg_state_testing

using namespace dlg_state_testing;

TEST(dlg_state_record, default_record_writes_the_fixed_tags_and_reads_back_the_same)
{
    binary_stream out;
    dlg_state().serialize(out);
    EXPECT_EQ(tags_of(out), (std::vector<uint32_t>{1, 2, 3, 4, 5, 8, 13, 19, 14, 15, 16, 18, 23, 24, 26, 7}));

    dlg_state read;
    ASSERT_TRUE(read.unserialize(out));
    EXPECT_EQ(bytes_of(read), bytes_of(dlg_state()));
}

TEST(dlg_state_record, every_field_survives_the_archive_form)
{
    dlg_state s = state(77);
    s.set_unreads(4);
    s.set_unread_mention_count(2);
    s.set_yours_last_read(70);
    s.set_theirs_last_read(71);
    s.set_theirs_last_delivered(72);
    s.set_del_up_to(5);
    s.set_last_read_mention(60);
    s.set_hidden_msgid(66);
    s.set_visible(false);
    s.set_skip_read_marks(true);
    s.set_official(true);
    s.set_suspicious(true);
    s.set_attention(true);
    s.set_stranger(true);
    s.set_no_recents_update(true);
    s.set_friendly("Team");
    s.set_info_version("i1");
    s.set_members_version("m1");
    s.set_history_patch("123", 9);
    s.set_pinned_message(message(50, "pinned"));
    s.set_heads({{"a@x", "A"}, {"b@x", "B"}});
    s.set_parent_topic(core::archive::thread_parent_topic(core::archive::thread_parent_topic::type::message, "chat@x", 12));

    binary_stream out;
    s.serialize(out);
    dlg_state read;
    ASSERT_TRUE(read.unserialize(out));
    auto expected = s;
    // The offline version is not stored.
    expected.set_history_patch("123", 0);
    EXPECT_EQ(bytes_of(read), bytes_of(expected));
    EXPECT_EQ(read.get_history_patch_offline(), 0);
    EXPECT_EQ(read.get_pinned_message().get_text(), "pinned");
    ASSERT_TRUE(read.get_parent_topic());
    EXPECT_EQ(*read.get_parent_topic(), *s.get_parent_topic());
}

TEST(dlg_state_record, a_pack_without_a_required_record_is_rejected_and_changes_nothing)
{
    for (const uint32_t tag : {1u, 2u, 3u, 4u, 5u, 7u, 8u})
    {
        dlg_state read = state(9);
        const auto before = bytes_of(read);
        auto pack = pack_without(tag);
        EXPECT_FALSE(read.unserialize(pack)) << tag;
        EXPECT_EQ(bytes_of(read), before) << tag;
    }
}

TEST(dlg_state_record, delete_mark_and_heads_edge_cases)
{
    for (const auto& [value, read_back] : std::vector<std::pair<int64_t, int64_t>>{{0, -1}, {-1, -1}, {5, 5}})
    {
        dlg_state s;
        s.set_del_up_to(value);
        binary_stream out;
        s.serialize(out);
        dlg_state read;
        ASSERT_TRUE(read.unserialize(out));
        EXPECT_EQ(read.get_del_up_to(), read_back) << value;
    }

    // A head without its friendly name is dropped.
    binary_stream base;
    dlg_state().serialize(base);
    tlvpack pack;
    ASSERT_TRUE(pack.unserialize(base));
    tlvpack heads;
    tlvpack good;
    good.push_child(tlv(21, std::string("a")));
    good.push_child(tlv(22, std::string("A")));
    tlvpack half;
    half.push_child(tlv(21, std::string("b")));
    heads.push_child(tlv(0, half));
    heads.push_child(tlv(0, good));
    pack.push_child(tlv(20, heads));
    binary_stream with_heads;
    pack.serialize(with_heads);
    dlg_state read;
    ASSERT_TRUE(read.unserialize(with_heads));
    EXPECT_EQ(read.get_heads(), (std::vector<core::archive::dlg_state_head>{{"a", "A"}}));
}

TEST(dlg_state_record, gui_form_shows_three_heads_and_hides_stale_chats)
{
    dlg_state s;
    s.set_heads({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}});
    const int64_t now = int64_t(std::time(nullptr));
    struct visible_case
    {
        bool visible;
        int64_t offset;
        int64_t reference;
        bool shown;
    };
    // Whole seconds tick on while the case runs; the limits leave a margin of a minute.
    const visible_case cases[] = {
        {true, 0, now, true},     {true, 0, now - 1740, true},     {true, 0, now - 1860, false},
        {true, 1860, now, false}, {true, -1860, now - 1860, true}, {false, 0, now, false},
    };
    for (const auto& c : cases)
    {
        s.set_visible(c.visible);
        core::coll_helper coll(new core::collection(), true);
        s.serialize(coll.get(), c.offset, c.reference, false);
        EXPECT_EQ(coll.get_value_as_bool("visible"), c.shown) << c.offset << " " << c.reference - now;
        EXPECT_EQ(coll.get_value_as_array("heads")->size(), 3);
    }
}

TEST(dlg_state_record, assigning_a_state_without_a_draft_keeps_the_draft)
{
    dlg_state target;
    core::archive::draft d;
    d.state = core::archive::draft::synced;
    d.friendly = "kept";
    target.set_draft(d);
    target = state(3);
    ASSERT_TRUE(target.get_draft());
    EXPECT_EQ(target.get_draft()->friendly, "kept");
    EXPECT_EQ(target.get_last_msgid(), 3);
}

namespace dlg_state_testing
{
    class archive_state_test : public ::testing::Test
    {
    protected:
        std::filesystem::path file() const { return std::filesystem::path(dir_.file("_ste6").toStdString()); }

        // A stored state on disk, read back by a fresh object.
        archive_state stored(const dlg_state& _state)
        {
            {
                archive_state writer(file(), "chat");
                writer.mutable_state() = _state;
                EXPECT_TRUE(writer.save());
            }
            return archive_state(file(), "chat");
        }

        testing_support::temp_data_dir dir_;
    };
} // namespace dlg_state_testing

TEST_F(archive_state_test, an_older_state_is_ignored_unless_the_patch_moved)
{
    auto base = state(100);
    base.set_history_patch("55");
    auto incoming = state(90);
    incoming.set_history_patch("55");
    incoming.set_theirs_last_read(90);

    {
        auto st = stored(base);
        dlg_state_changes changes;
        st.get_state();
        EXPECT_FALSE(st.merge_state(incoming, changes));
        EXPECT_EQ(st.get_state().get_last_msgid(), 100);
    }
    {
        auto st = stored(base);
        incoming.set_patch_version("100");
        dlg_state_changes changes;
        st.get_state();
        EXPECT_TRUE(st.merge_state(incoming, changes));
        EXPECT_EQ(st.get_state().get_last_msgid(), 90);
        EXPECT_FALSE(changes.history_patch_changed);
    }
}

TEST_F(archive_state_test, deleting_up_to_the_last_message_empties_the_chat_and_takes_nothing_else)
{
    auto base = state(100);
    base.set_del_up_to(50);
    base.set_unreads(3);
    base.set_attention(true);
    base.set_last_message(message(100, "secret", true));
    auto st = stored(base);

    auto incoming = state(100);
    incoming.set_del_up_to(100);
    incoming.set_theirs_last_read(99);
    dlg_state_changes changes;
    const auto before = int64_t(std::time(nullptr));
    st.merge(incoming, changes);

    archive_state reread(file(), "chat");
    const auto& s = reread.get_state();
    EXPECT_EQ(s.get_del_up_to(), 100);
    EXPECT_EQ(s.get_unreads(), 0u);
    EXPECT_FALSE(s.get_attention());
    EXPECT_EQ(s.get_theirs_last_read(), -1);
    EXPECT_EQ(s.get_last_message().get_msgid(), 100);
    EXPECT_EQ(s.get_last_message().get_text(), "");
    EXPECT_FALSE(s.get_last_message().is_outgoing());
    EXPECT_GE(s.get_last_message().get_time(), before);
    EXPECT_TRUE(changes.del_up_to_changed);
    EXPECT_TRUE(changes.last_message_changed);
}

TEST_F(archive_state_test, counters_and_last_message_follow_the_incoming_state)
{
    struct merge_case
    {
        const char* name;
        int64_t last_id;
        int64_t message_id;
        int64_t yours_last_read;
        uint32_t unreads;
        uint32_t expected_unreads;
        int64_t expected_message;
        bool message_changed;
    };
    const merge_case cases[] = {
        {"read up to the end", 7, 7, 7, 5, 0, 7, true},
        {"unread messages", 7, 7, 6, 5, 5, 7, true},
        {"no message with the id", 7, -1, 6, 5, 5, 3, false},
        {"no last id replaces the message", -1, -1, 2, 5, 5, -1, true},
    };
    for (const auto& c : cases)
    {
        auto st = stored(state(3));
        dlg_state incoming;
        incoming.set_last_msgid(c.last_id);
        if (c.message_id > 0)
            incoming.set_last_message(message(c.message_id, "new"));
        incoming.set_yours_last_read(c.yours_last_read);
        incoming.set_unreads(c.unreads);
        dlg_state_changes changes;
        st.merge(incoming, changes);
        EXPECT_EQ(st.get_state().get_unreads(), c.expected_unreads) << c.name;
        EXPECT_EQ(st.get_state().get_last_message().get_msgid(), c.expected_message) << c.name;
        EXPECT_EQ(changes.last_message_changed, c.message_changed) << c.name;
        EXPECT_FALSE(changes.initial_fill) << c.name;
    }
}

TEST_F(archive_state_test, a_merge_before_any_read_starts_from_the_file_and_replaces_it_whole)
{
    auto base = state(10);
    base.set_friendly("Stored name");
    base.set_del_up_to(4);
    auto st = stored(base);

    auto incoming = state(11);
    dlg_state_changes changes;
    changes.history_patch_changed = true;
    st.merge(incoming, changes);
    EXPECT_FALSE(changes.initial_fill);
    EXPECT_FALSE(changes.history_patch_changed);

    archive_state reread(file(), "chat");
    EXPECT_EQ(reread.get_state().get_friendly(), "Stored name");
    EXPECT_EQ(reread.get_state().get_del_up_to(), 4);
    EXPECT_EQ(reread.get_state().get_last_msgid(), 11);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        ++files;
    EXPECT_EQ(files, 1u);

    // A damaged file reads as a default state.
    std::filesystem::resize_file(file(), 10);
    archive_state damaged(file(), "chat");
    EXPECT_EQ(damaged.get_state().get_last_msgid(), -1);
}

TEST_F(archive_state_test, a_state_the_client_made_is_marked_on_disk_until_the_service_reports_one)
{
    // a file written before the mark existed reads as a service state
    EXPECT_FALSE(stored(state(10)).get_state().is_fake());

    auto sent = state(11);
    sent.set_fake(true);
    binary_stream out;
    sent.serialize(out);
    const auto tags = tags_of(out);
    EXPECT_EQ(tags.back(), 29u);

    {
        archive_state st(file(), "chat");
        dlg_state_changes changes;
        st.merge(sent, changes);
    }
    archive_state reopened(file(), "chat");
    EXPECT_TRUE(reopened.get_state().is_fake());
    EXPECT_TRUE(dlg_state(reopened.get_state()).is_fake());

    dlg_state_changes changes;
    reopened.merge(state(12), changes);
    EXPECT_FALSE(reopened.get_state().is_fake());
    EXPECT_FALSE(archive_state(file(), "chat").get_state().is_fake());
}

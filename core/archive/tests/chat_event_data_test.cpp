#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/chat_event_data.h"
#include "core/archive/history_message.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "core/utils.h"

using core::archive::chat_event_data;
using core::archive::chat_event_type;
using core::archive::history_message;
using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace
{
    chat_event_type type_of(int _value)
    {
        return static_cast<chat_event_type>(_value);
    }

    core::archive::persons_map persons(std::initializer_list<std::pair<std::string, std::string>> _names)
    {
        auto map = std::make_shared<core::archive::persons_map::element_type>();
        for (const auto& [id, name] : _names)
            (*map)[id].friendly = name;
        return map;
    }

    core::tasks::task_change full_task_change()
    {
        core::tasks::task_change change;
        change.title = "Report";
        change.assignee = "carol";
        change.set_end_time(1700000000);
        change.status = static_cast<int32_t>(core::tasks::task_status::ready);
        change.priority = static_cast<int32_t>(core::tasks::task_priority::high);
        change.added_tags = std::vector<std::string>{"a", "b"};
        change.removed_tags = std::vector<std::string>{"c"};
        return change;
    }

    // Every field set to something that is not its default, whatever the type uses.
    chat_event_data full_event(chat_event_type _type)
    {
        chat_event_data e(_type);
        e.set_captcha_present(true);
        e.set_channel(true);
        e.set_sender("alice");
        e.set_members({"bob", "dave"});
        e.set_requested_by("erin");
        e.apply_persons(persons({{"alice", "Alice"}, {"bob", "Bob"}, {"dave", "Dave"}, {"erin", "Erin"}}));
        e.set_new_name("name");
        e.set_new_description("about");
        e.set_new_rules("rules");
        e.set_new_stamp("stamp");
        e.set_new_join_moderation(true);
        e.set_new_public(true);
        e.set_new_trust_required(true);
        e.set_new_threads_enabled(true);
        e.set_sender_status("s1");
        e.set_sender_status_description("sender text");
        e.set_owner_status("o1");
        e.set_owner_status_description("owner text");
        e.set_task_event({"frank", full_task_change()});
        e.set_generic_text("generic");
        return e;
    }

    tlvpack pack_of(const chat_event_data& _event)
    {
        tlvpack pack;
        _event.serialize(pack);
        // through bytes, as the archive keeps it: empty records drop out here
        binary_stream data;
        pack.serialize(data);
        tlvpack read;
        EXPECT_TRUE(read.unserialize(data));
        return read;
    }

    std::string bytes_of(const tlvpack& _pack)
    {
        binary_stream data;
        _pack.serialize(data);
        return std::string(data.read_available());
    }

    std::vector<uint32_t> tags_of(const tlvpack& _pack)
    {
        std::vector<uint32_t> tags;
        for (auto r = _pack.get_first(); r; r = _pack.get_next())
            tags.push_back(r->get_type());
        return tags;
    }

    const std::vector<std::string> all_keys = {
        "type",
        "is_channel",
        "is_captcha_present",
        "sender",
        "mchat/members",
        "mchat/members_aimids",
        "mchat/requested_by",
        "chat/new_name",
        "chat/new_description",
        "chat/new_rules",
        "chat/new_stamp",
        "chat/new_join_moderation",
        "chat/new_public",
        "chat/new_trust",
        "chat/new_threads_enabled",
        "stats_reply/sender_status",
        "stats_reply/owner_status",
        "stats_reply/sender_status_description",
        "stats_reply/owner_status_description",
        "task_event",
        "generic",
    };

    // The keys the event's GUI collection holds; fails when it holds one that is not an event key.
    std::set<std::string> keys_of(const core::coll_helper& _coll)
    {
        std::set<std::string> keys;
        for (const auto& key : all_keys)
        {
            if (_coll.is_value_exist(key))
                keys.insert(key);
        }
        EXPECT_EQ(int32_t(keys.size()), _coll.count()) << "the collection holds keys no event sends";
        return keys;
    }

    core::coll_helper gui_of(const chat_event_data& _event)
    {
        core::coll_helper coll(new core::collection(), true);
        _event.serialize(coll);
        return coll;
    }

    core::coll_helper child(const core::coll_helper& _coll, std::string_view _name)
    {
        return core::coll_helper(_coll.get_value_as_collection(_name), false);
    }

    struct type_case
    {
        int type;
        bool sender;
        bool members;
        std::vector<uint32_t> payload_tags;
        std::set<std::string> payload_keys;
    };

    const std::vector<uint32_t> status_tags = {96, 97, 98, 99};
    const std::set<std::string> status_keys = {"stats_reply/sender_status", "stats_reply/owner_status",
                                               "stats_reply/sender_status_description", "stats_reply/owner_status_description"};

    const std::vector<type_case> type_cases = {
        {0, false, false, {}, {}},
        {1, false, false, {}, {}},
        {2, true, false, {}, {}},
        {3, true, true, {}, {}},
        {4, true, true, {}, {}},
        {5, true, true, {}, {}},
        {6, true, true, {}, {}},
        {7, true, true, {}, {}},
        {8, true, false, {26}, {"chat/new_name"}},
        {9, false, false, {}, {}},
        {10, false, false, {}, {}},
        {11, false, false, {}, {}},
        {12, true, false, {}, {}},
        {13, false, false, {32}, {"generic"}},
        {14, true, false, {33}, {"chat/new_description"}},
        {15, false, false, {}, {}},
        {16, true, false, {42}, {"chat/new_rules"}},
        {17, true, false, {85}, {"chat/new_stamp"}},
        {18, true, false, {129}, {"chat/new_join_moderation"}},
        {19, true, false, {130}, {"chat/new_public"}},
        {20, true, false, {131}, {"chat/new_trust"}},
        {21, true, false, {125}, {"chat/new_threads_enabled"}},
        {22, true, true, {}, {}},
        {23, true, true, {}, {}},
        {24, true, true, {}, {}},
        {25, true, true, {}, {}},
        {26, true, true, {}, {}},
        {27, true, true, {}, {}},
        {28, true, true, {}, {}},
        {29, true, true, {}, {}},
        {30, false, false, {}, {}},
        {31, false, false, {}, {}},
        {32, true, false, status_tags, status_keys},
        {33, true, false, status_tags, status_keys},
        {34, false, false, {118, 119, 120, 122, 126, 123, 127, 127, 128}, {"task_event"}},
        {35, false, false, {}, {}},
    };
} // namespace

// For every type: which records the archive gets, in order, which GUI keys go out, and that
// what was written reads back to the same records.
TEST(ChatEventData, EachTypeKeepsAndSendsOnlyItsOwnFields)
{
    for (const auto& c : type_cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const auto event = full_event(type_of(c.type));
        EXPECT_EQ(event.is_sender_event(), c.sender);
        EXPECT_EQ(event.is_member_event(), c.members);
        EXPECT_EQ(event.is_type_deleted(), c.type == 15);

        std::vector<uint32_t> tags = {23, 80, 63};
        if (c.sender)
            tags.insert(tags.end(), {43, 24});
        if (c.members)
            tags.insert(tags.end(), {25, 51, 90, 91});
        tags.insert(tags.end(), c.payload_tags.begin(), c.payload_tags.end());
        const auto pack = pack_of(event);
        EXPECT_EQ(tags_of(pack), tags);

        const chat_event_data back(pack);
        EXPECT_EQ(back.get_type(), type_of(c.type));
        EXPECT_EQ(bytes_of(pack_of(back)), bytes_of(pack));

        std::set<std::string> keys = {"type", "is_channel", "is_captcha_present"};
        if (c.sender)
            keys.insert("sender");
        if (c.members)
            keys.insert({"mchat/members", "mchat/members_aimids", "mchat/requested_by"});
        keys.insert(c.payload_keys.begin(), c.payload_keys.end());
        EXPECT_EQ(keys_of(gui_of(event)), keys);
    }
}

TEST(ChatEventData, FieldsReadBackFromTheArchive)
{
    const chat_event_data members(pack_of(full_event(chat_event_type::mchat_joining_approved)));
    EXPECT_TRUE(members.is_channel());
    EXPECT_TRUE(members.is_captcha_present());
    EXPECT_EQ(members.get_sender(), "alice");
    EXPECT_EQ(members.get_sender_friendly(), "Alice");
    EXPECT_EQ(members.get_members(), (std::vector<std::string>{"bob", "dave"}));
    EXPECT_EQ(members.get_members_friendly(), (std::vector<std::string>{"Bob", "Dave"}));
    EXPECT_EQ(members.get_requested_by(), "erin");
    EXPECT_EQ(members.get_requested_by_friendly(), "Erin");
    EXPECT_TRUE(members.get_new_name().empty());

    const chat_event_data status(pack_of(full_event(chat_event_type::custom_status_reply)));
    EXPECT_EQ(status.get_sender_status(), "s1");
    EXPECT_EQ(status.get_sender_status_description(), "sender text");
    EXPECT_EQ(status.get_owner_status(), "o1");
    EXPECT_EQ(status.get_owner_status_description(), "owner text");
    EXPECT_TRUE(status.get_members().empty());

    EXPECT_EQ(chat_event_data(pack_of(full_event(chat_event_type::chat_stamp_modified))).get_new_stamp(), "stamp");
    EXPECT_TRUE(chat_event_data(pack_of(full_event(chat_event_type::chat_threads_enabled_modified))).get_new_threads_enabled());
}

// Each flag change keeps its new value under a tag of its own; packs written before those tags show it off.
TEST(ChatEventData, FlagChangesKeepTheirValueAndOlderPacksReadFalse)
{
    struct flag_case
    {
        chat_event_type type;
        uint32_t tag;
        std::string key;
        bool (chat_event_data::*get)() const;
    };
    const flag_case cases[] = {
        {chat_event_type::chat_join_moderation_modified, 129, "chat/new_join_moderation", &chat_event_data::get_new_join_moderation},
        {chat_event_type::chat_public_modified, 130, "chat/new_public", &chat_event_data::get_new_public},
        {chat_event_type::chat_trust_required_modified, 131, "chat/new_trust", &chat_event_data::get_new_trust_required},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        for (const bool value : {true, false})
        {
            auto original = full_event(c.type);
            original.set_new_join_moderation(value);
            original.set_new_public(value);
            original.set_new_trust_required(value);
            const auto pack = pack_of(original);
            EXPECT_EQ(tags_of(pack).back(), c.tag);
            const chat_event_data back(pack);
            EXPECT_EQ((back.*c.get)(), value);
            EXPECT_EQ(gui_of(back).get_value_as_bool(c.key), value);
        }

        // an older pack: only the type and the channel flag
        const chat_event_data old(tlvpack(
            [&]
            {
                tlvpack p;
                p.push_child(tlv(23, static_cast<uint32_t>(c.type)));
                p.push_child(tlv(80, false));
                return p;
            }()));
        EXPECT_EQ(old.get_type(), c.type);
        EXPECT_FALSE((old.*c.get)());
        const auto coll = gui_of(old);
        ASSERT_TRUE(coll.is_value_exist(c.key));
        EXPECT_FALSE(coll.get_value_as_bool(c.key));
    }
}

TEST(ChatEventData, PackWithOnlyTheTypeIsAMemberEventWithoutMembers)
{
    tlvpack pack;
    pack.push_child(tlv(23, uint32_t(5)));
    const chat_event_data event(pack);
    EXPECT_EQ(event.get_type(), chat_event_type::mchat_leave);
    EXPECT_TRUE(event.get_members().empty());

    const auto coll = gui_of(event);
    EXPECT_EQ(keys_of(coll), (std::set<std::string>{"type", "is_channel", "mchat/members", "mchat/members_aimids"}));
    EXPECT_EQ(coll.get_value_as_int("type"), 5);
    EXPECT_FALSE(coll.get_value_as_bool("is_channel"));
    EXPECT_EQ(coll.get_value_as_array("mchat/members")->size(), 0);
    EXPECT_EQ(coll.get_value_as_array("mchat/members_aimids")->size(), 0);
}

TEST(ChatEventData, OddPacks)
{
    // a type shorter than four bytes reads as 0; so does an empty pack
    tlvpack short_type;
    short_type.push_child(tlv(23, int16_t(8)));
    EXPECT_EQ(chat_event_data(short_type).get_type(), chat_event_type::invalid);
    EXPECT_EQ(chat_event_data(tlvpack()).get_type(), chat_event_type::invalid);

    // records of another type's fields are ignored
    tlvpack wrong_fields;
    wrong_fields.push_child(tlv(23, uint32_t(9)));
    wrong_fields.push_child(tlv(43, std::string("alice")));
    wrong_fields.push_child(tlv(26, std::string("name")));
    const chat_event_data reg(wrong_fields);
    EXPECT_TRUE(reg.get_sender().empty());
    EXPECT_TRUE(reg.get_new_name().empty());

    // a member list with an index missing reads an empty string there and keeps the rest
    tlvpack members;
    members.push_child(tlv(1, std::string("dave")));
    members.push_child(tlv(3, std::string("zed")));
    tlvpack gap;
    gap.push_child(tlv(23, uint32_t(3)));
    gap.push_child(tlv(51, members));
    EXPECT_EQ(chat_event_data(gap).get_members(), (std::vector<std::string>{"", "dave", "", "zed"}));

    // a damaged index does not make the reader fill memory with empty names
    tlvpack wild;
    wild.push_child(tlv(0, std::string("bob")));
    wild.push_child(tlv(0xFFFFFFF0u, std::string("x")));
    tlvpack damaged;
    damaged.push_child(tlv(23, uint32_t(3)));
    damaged.push_child(tlv(51, wild));
    EXPECT_EQ(chat_event_data(damaged).get_members(), (std::vector<std::string>{"bob"}));
}

// A member whose display name is empty must not cut off the names after it.
TEST(ChatEventData, EmptyDisplayNameKeepsTheFollowingMembers)
{
    chat_event_data event(chat_event_type::mchat_add_members);
    event.set_members({"bob", "dave"});
    event.apply_persons(persons({{"bob", ""}, {"dave", "Dave"}}));
    ASSERT_EQ(event.get_members_friendly(), (std::vector<std::string>{"", "Dave"}));

    const chat_event_data back(pack_of(event));
    EXPECT_EQ(back.get_members(), event.get_members());
    EXPECT_EQ(back.get_members_friendly(), event.get_members_friendly());
}

TEST(ChatEventData, TaskEventRoundTrip)
{
    const auto event = full_event(chat_event_type::task_changed);
    const chat_event_data back(pack_of(event));
    const auto& task = back.get_task_event();
    EXPECT_EQ(task.editor, "frank");
    EXPECT_EQ(task.change.title, std::optional<std::string>("Report"));
    EXPECT_EQ(task.change.assignee, std::optional<std::string>("carol"));
    EXPECT_EQ(task.change.get_end_time(), 1700000000);
    EXPECT_EQ(task.change.status, std::optional<int32_t>(int32_t(core::tasks::task_status::ready)));
    EXPECT_EQ(task.change.priority, std::optional<int32_t>(int32_t(core::tasks::task_priority::high)));
    EXPECT_EQ(task.change.added_tags, (std::optional<std::vector<std::string>>{{"a", "b"}}));
    EXPECT_EQ(task.change.removed_tags, (std::optional<std::vector<std::string>>{{"c"}}));

    const auto coll = gui_of(back);
    const auto task_coll = child(coll, "task_event");
    EXPECT_EQ(std::string(task_coll.get_value_as_string("editor")), "frank");
    const auto change = child(task_coll, "task");
    EXPECT_EQ(std::string(change.get_value_as_string("title")), "Report");
    EXPECT_EQ(change.get_value_as_int64("end_time"), 1700000000);
    EXPECT_EQ(change.get_value_as_int("priority"), int32_t(core::tasks::task_priority::high));
    EXPECT_EQ(core::utils::get_string_vector(change, "added_tags"), (std::vector<std::string>{"a", "b"}));
}

TEST(ChatEventData, TaskEventEdges)
{
    // only what is set goes out; an empty editor leaves no record and no key
    chat_event_data event(chat_event_type::task_changed);
    core::tasks::task_change change;
    change.title = "T";
    change.added_tags = std::vector<std::string>{};
    event.set_task_event({"", change});
    const auto pack = pack_of(event);
    EXPECT_EQ(tags_of(pack), (std::vector<uint32_t>{23, 80, 118}));
    const auto coll = gui_of(event);
    const auto task_coll = child(coll, "task_event");
    EXPECT_FALSE(task_coll.is_value_exist("editor"));
    EXPECT_TRUE(task_coll.is_value_exist("task"));

    const chat_event_data back(pack);
    EXPECT_EQ(back.get_task_event().change.title, std::optional<std::string>("T"));
    EXPECT_FALSE(back.get_task_event().change.assignee || back.get_task_event().change.end_time || back.get_task_event().change.status);
    EXPECT_FALSE(back.get_task_event().change.added_tags || back.get_task_event().change.removed_tags);

    // unknown enumeration names give the defaults; a short end time reads as 0
    tlvpack odd;
    odd.push_child(tlv(23, uint32_t(34)));
    odd.push_child(tlv(122, std::string("lost")));
    odd.push_child(tlv(126, std::string("urgent!")));
    odd.push_child(tlv(120, int32_t(99)));
    const chat_event_data read(odd);
    EXPECT_EQ(read.get_task_event().change.status, std::optional<int32_t>(int32_t(core::tasks::task_status::new_task)));
    EXPECT_EQ(read.get_task_event().change.priority, std::optional<int32_t>(int32_t(core::tasks::task_priority::medium)));
    EXPECT_EQ(read.get_task_event().change.get_end_time(), 0);
}

TEST(ChatEventData, GuiLeavesOutEmptyValues)
{
    chat_event_data renamed(chat_event_type::chat_name_modified);
    renamed.set_sender("alice");
    EXPECT_EQ(keys_of(gui_of(renamed)), (std::set<std::string>{"type", "is_channel", "sender"}));

    chat_event_data moderation(chat_event_type::chat_join_moderation_modified);
    EXPECT_EQ(keys_of(gui_of(moderation)), (std::set<std::string>{"type", "is_channel", "chat/new_join_moderation"}));

    chat_event_data status(chat_event_type::status_reply);
    status.set_sender_status("s1");
    EXPECT_EQ(keys_of(gui_of(status)), (std::set<std::string>{"type", "is_channel", "stats_reply/sender_status"}));

    // display names of members go out, not those of the sender and the requester
    const auto coll = gui_of(full_event(chat_event_type::mchat_invite));
    EXPECT_EQ(std::string(coll.get_value_as_string("sender")), "alice");
    EXPECT_EQ(core::utils::get_string_vector(coll, "mchat/members"), (std::vector<std::string>{"Bob", "Dave"}));
    EXPECT_EQ(core::utils::get_string_vector(coll, "mchat/members_aimids"), (std::vector<std::string>{"bob", "dave"}));
    EXPECT_EQ(std::string(coll.get_value_as_string("mchat/requested_by")), "erin");
}

TEST(ChatEventData, SenderOfAnEventWithoutOneIsNeitherStoredNorSent)
{
    chat_event_data reg(chat_event_type::buddy_reg);
    reg.set_sender("alice");
    reg.apply_persons(persons({{"alice", "Alice"}}));
    EXPECT_TRUE(reg.get_sender_friendly().empty());
    EXPECT_EQ(tags_of(pack_of(reg)), (std::vector<uint32_t>{23, 80}));
    EXPECT_FALSE(gui_of(reg).is_value_exist("sender"));
}

TEST(ChatEventData, ApplyPersonsStripsTheSuffixAndFallsBackToTheId)
{
    chat_event_data event(chat_event_type::mchat_kicked);
    event.set_sender("alice");
    event.set_members({"12345@uin.vux", "bob"});
    event.set_requested_by("erin");
    event.apply_persons(persons({{"12345", "Number"}, {"alice", "Alice"}}));

    EXPECT_EQ(event.get_members(), (std::vector<std::string>{"12345", "bob"}));
    EXPECT_EQ(event.get_members_friendly(), (std::vector<std::string>{"Number", "bob"}));
    EXPECT_EQ(event.get_sender_friendly(), "Alice");
    EXPECT_EQ(event.get_requested_by_friendly(), "erin");

    // only the last occurrence goes
    chat_event_data twice(chat_event_type::mchat_invite);
    twice.set_members({"a@uin.vux@uin.vux"});
    twice.apply_persons(nullptr);
    EXPECT_EQ(twice.get_members(), (std::vector<std::string>{"a@uin.vux"}));
}

TEST(ChatEventData, GetPersons)
{
    const auto all = full_event(chat_event_type::mchat_add_members).get_persons();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ(all->at("bob").friendly, "Bob");
    EXPECT_EQ(all->at("dave").friendly, "Dave");
    EXPECT_EQ(all->at("erin").friendly, "Erin");
    EXPECT_EQ(all->at("alice").friendly, "Alice");

    // lists of different lengths cannot be paired: no member is named
    chat_event_data uneven(chat_event_type::mchat_add_members);
    uneven.set_sender("alice");
    uneven.set_requested_by("erin");
    uneven.apply_persons(persons({{"erin", "Erin"}}));
    uneven.set_members({"bob"});
    const auto named = uneven.get_persons();
    EXPECT_EQ(named->size(), 2u);
    EXPECT_EQ(named->at("erin").friendly, "Erin");
    EXPECT_EQ(named->at("alice").friendly, "alice");

    // an id named twice keeps its first name
    chat_event_data self(chat_event_type::mchat_leave);
    self.set_sender("bob");
    self.set_members({"bob"});
    self.apply_persons(persons({{"bob", "Bob"}}));
    EXPECT_EQ(self.get_persons()->at("bob").friendly, "Bob");

    // events that name nobody
    EXPECT_TRUE(full_event(chat_event_type::generic).get_persons()->empty());
}

TEST(ChatEventData, MessageCarriesItsEventThroughArchiveAndGui)
{
    history_message msg;
    msg.set_msgid(42);
    msg.set_chat_event_data(std::make_shared<chat_event_data>(full_event(chat_event_type::mchat_del_members)));

    binary_stream data;
    msg.serialize(data);
    // the event is one nested record under tag 22
    {
        binary_stream copy = data;
        tlvpack top;
        ASSERT_TRUE(top.unserialize(copy));
        const auto record = top.get_item(22);
        ASSERT_TRUE(record);
        EXPECT_EQ(bytes_of(record->get_value_pack()), bytes_of(pack_of(*msg.get_chat_event_data())));
    }

    history_message back;
    ASSERT_EQ(back.unserialize(data), 0);
    EXPECT_EQ(back.get_msgid(), 42);
    const auto event = back.get_chat_event_data();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->get_type(), chat_event_type::mchat_del_members);
    EXPECT_EQ(event->get_members(), (std::vector<std::string>{"bob", "dave"}));
    EXPECT_EQ(event->get_requested_by_friendly(), "Erin");

    core::coll_helper coll(new core::collection(), true);
    back.serialize(coll.get(), 0);
    const auto gui = child(coll, "chat_event");
    EXPECT_EQ(gui.get_value_as_int("type"), int32_t(chat_event_type::mchat_del_members));
    EXPECT_EQ(core::utils::get_string_vector(gui, "mchat/members"), (std::vector<std::string>{"Bob", "Dave"}));

    // a message without an event sends no such key and reads back without one
    history_message plain;
    binary_stream plain_data;
    plain.serialize(plain_data);
    history_message plain_back;
    ASSERT_EQ(plain_back.unserialize(plain_data), 0);
    EXPECT_FALSE(plain_back.get_chat_event_data());
    core::coll_helper plain_coll(new core::collection(), true);
    plain_back.serialize(plain_coll.get(), 0);
    EXPECT_FALSE(plain_coll.is_value_exist("chat_event"));
}

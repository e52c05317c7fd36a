#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/history_message.h"
#include "core/archive/message_header.h"
#include "core/tools/binary_stream.h"
#include "tests/support/json_text.h"

using core::archive::history_message;
using core::archive::message_header;

namespace header_test_support
{
    struct entry_fields
    {
        uint8_t version = 6;
        uint32_t flags = 0x4;
        int64_t time = 1700000000;
        int64_t id = 42;
        int64_t prev_id = 41;
        int64_t data_offset = 1024;
        uint32_t data_size = 77;
        std::string patch_version = "12";
        // shared contact, poll, reactions, task, thread: the order of the file
        std::vector<uint8_t> tail = {1, 1, 1, 1, 1};
    };

    template <typename T> void put(std::string& _out, T _value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            _out.push_back(static_cast<char>((static_cast<uint64_t>(_value) >> (8 * i)) & 0xFF));
    }

    // The entry as a file of that version holds it.
    std::string entry_of(const entry_fields& _f)
    {
        std::string out;
        put(out, _f.version);
        put(out, _f.flags);
        put(out, _f.time);
        put(out, _f.id);
        put(out, _f.prev_id);
        put(out, _f.data_offset);
        put(out, _f.data_size);
        if (_f.version >= 1)
        {
            put(out, static_cast<uint32_t>(_f.patch_version.size()));
            out += _f.patch_version;
        }
        for (size_t i = 0; i + 2 <= _f.version && i < _f.tail.size(); ++i)
            out.push_back(static_cast<char>(_f.tail[i]));
        return out;
    }

    message_header header(int64_t _id, uint32_t _flags, int64_t _prev_id = -1, int64_t _offset = -1, uint32_t _size = 0)
    {
        message_header h;
        h.set_id(_id);
        h.set_flags(_flags);
        h.set_prev_id(_prev_id);
        h.set_data_position(_offset, _size);
        return h;
    }

    constexpr uint32_t outgoing = 0x4;
    constexpr uint32_t patch = 0x10;
    constexpr uint32_t deleted = 0x20;
    constexpr uint32_t modified = 0x40;
    constexpr uint32_t updated = 0x80;
    constexpr uint32_t restored = 0x200;

    TEST(MessageHeader, BuiltFromAMessage)
    {
        history_message msg;
        msg.unserialize(testing_support::parse_json(R"({"msgId":42,"time":1700000000,"outgoing":true,"updatePatchVersion":"7",
        "reactions":{"exist":true},"thread":{"threadId":"t1"},
        "parts":[{"mediaType":"text","contact":{"phone":"+1"},"task":{"taskId":"k1"}}]})"),
                        "chat@example.org");
        msg.set_prev_msgid(41);
        msg.set_data_position(1024, 77);
        core::archive::poll_data poll;
        msg.set_poll(poll); // a poll without an id does not count

        const message_header h(msg);
        EXPECT_EQ(h.get_id(), 42);
        EXPECT_EQ(h.get_version(), 6);
        EXPECT_EQ(h.get_flags(), outgoing);
        EXPECT_EQ(h.get_time(), 1700000000);
        EXPECT_EQ(h.get_prev_id(), 41);
        EXPECT_EQ(h.get_data_offset(), 1024);
        EXPECT_EQ(h.get_data_size(), 77u);
        EXPECT_EQ(h.get_update_patch_version(), "7");
        EXPECT_TRUE(h.has_shared_contact());
        EXPECT_FALSE(h.has_poll());
        EXPECT_TRUE(h.has_task());
        EXPECT_TRUE(h.has_reactions());
        EXPECT_TRUE(h.has_thread());

        // a contact without a phone is no contact
        history_message bare;
        bare.set_shared_contact({"Ann", "", "ann"});
        EXPECT_FALSE(message_header(bare).has_shared_contact());
    }

    TEST(MessageHeader, WritesVersionSixAndReadsItBack)
    {
        message_header h = header(42, outgoing | deleted, 41, 1024, 77);
        h.set_time(1700000000);
        h.set_update_patch_version("12", 3);

        core::tools::binary_stream data;
        h.serialize(data);
        const std::string bytes(data.read_available());
        entry_fields expected;
        expected.flags = outgoing | deleted;
        expected.tail = {0, 0, 0, 0, 0};
        const auto entry = entry_of(expected);
        // record type 1, then the entry's length, then the entry
        ASSERT_EQ(bytes.size(), 8 + entry.size());
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\x00\x00\x00", 4) + std::string(1, char(entry.size())) + std::string(3, '\0'));
        EXPECT_EQ(bytes.substr(8), entry);

        message_header back;
        ASSERT_TRUE(back.unserialize(bytes.substr(8)));
        EXPECT_EQ(back.entry_bytes(), entry);
        EXPECT_EQ(back.get_offline_version(), 0); // never stored
    }

    TEST(MessageHeader, ReadsEveryOlderVersion)
    {
        for (uint8_t version = 0; version <= 6; ++version)
        {
            SCOPED_TRACE(int(version));
            entry_fields f;
            f.version = version;
            message_header h;
            ASSERT_TRUE(h.unserialize(entry_of(f)));
            EXPECT_EQ(h.get_version(), version);
            EXPECT_EQ(h.get_id(), 42);
            EXPECT_EQ(h.get_prev_id(), 41);
            EXPECT_EQ(h.get_flags(), outgoing);
            EXPECT_EQ(h.get_time(), 1700000000);
            EXPECT_EQ(h.get_data_offset(), 1024);
            EXPECT_EQ(h.get_data_size(), 77u);
            EXPECT_EQ(h.get_update_patch_version(), version >= 1 ? "12" : "");
            EXPECT_EQ(h.has_shared_contact(), version >= 2);
            EXPECT_EQ(h.has_poll(), version >= 3);
            EXPECT_EQ(h.has_reactions(), version >= 4);
            EXPECT_EQ(h.has_task(), version >= 5);
            EXPECT_EQ(h.has_thread(), version >= 6);
        }

        // the last three bytes are reactions, task, thread
        entry_fields f;
        f.tail = {0, 0, 1, 0, 0};
        message_header h;
        ASSERT_TRUE(h.unserialize(entry_of(f)));
        EXPECT_TRUE(h.has_reactions());
        EXPECT_FALSE(h.has_task() || h.has_thread() || h.has_poll());
    }

    TEST(MessageHeader, RefusesDamagedEntries)
    {
        struct refused
        {
            const char* name;
            std::string entry;
        };
        entry_fields zero_id;
        zero_id.id = 0;
        entry_fields negative_id;
        negative_id.id = -5;
        entry_fields future;
        future.version = 7;
        entry_fields long_text;
        long_text.patch_version = "1234567";
        std::string text_too_long = entry_of(long_text);
        text_too_long[41] = char(200); // the length claims more than is there
        // a text that would swallow the flag bytes after it
        std::string text_over_flags = entry_of(long_text);
        text_over_flags[41] = char(7 + 3);

        const refused cases[] = {
            {"id 0", entry_of(zero_id)},
            {"negative id", entry_of(negative_id)},
            {"version 7", entry_of(future)},
            {"empty", ""},
            {"version 0 one byte short", entry_of(entry_fields{0}).substr(0, 40)},
            {"version 6 one byte short", entry_of(entry_fields{}).substr(0, 49)},
            {"text length past the end", text_too_long},
            {"text over the flag bytes", text_over_flags},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            message_header h;
            EXPECT_FALSE(h.unserialize(c.entry));
        }
    }

    TEST(MessageHeader, MergeFlagsAndPositions)
    {
        struct merge_case
        {
            const char* name;
            message_header stored;
            message_header incoming;
            uint32_t flags;
            int64_t prev_id;
            int64_t data_offset;
            size_t modifications;
        };
        const merge_case cases[] = {
            {"full entry without a body keeps the stored body but takes its prev id", header(5, 0, 4, 100, 10), header(5, 0, -1, -1, 0), 0,
             -1, 100, 0},
            {"full entry with a body takes it", header(5, 0, 4, 100, 10), header(5, 0, 3, 200, 20), 0, 3, 200, 0},
            {"patch keeps the stored prev id and body", header(5, 0, 4, 100, 10), header(5, patch | deleted, -1, 200, 20), deleted, 4, 100,
             0},
            {"patch with a prev id gives it", header(5, 0, 4, 100, 10), header(5, patch | deleted, 3), deleted, 3, 100, 0},
            {"deleted meets a full entry: restored", header(5, deleted, 4, 100, 10), header(5, 0, 4), restored, 4, 100, 0},
            {"patch and deleted meet a patch without delete", header(5, patch | deleted, 4), header(5, patch | updated), updated | restored,
             4, -1, 1},
            {"both patches, both deleted: stays a patch", header(5, patch | deleted, 4), header(5, patch | deleted), patch | deleted, 4, -1,
             0},
            {"updated meets a full entry: cleared", header(5, updated, 4), header(5, 0, 4), 0, 4, -1, 0},
            {"updated meets a patch: kept", header(5, updated, 4), header(5, patch | deleted), deleted | updated, 4, -1, 0},
            {"modified stays", header(5, modified, 4), header(5, outgoing, 4), modified | outgoing, 4, -1, 0},
            {"a modify patch is kept as a modification", header(5, 0, 4), header(5, patch | modified | updated), modified | updated, 4, -1,
             1},
            {"restored stays", header(5, restored, 4), header(5, 0, 4), restored, 4, -1, 0},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto stored = c.stored;
            stored.merge_with(c.incoming);
            EXPECT_EQ(stored.get_flags(), c.flags);
            EXPECT_EQ(stored.get_prev_id(), c.prev_id);
            EXPECT_EQ(stored.get_data_offset(), c.data_offset);
            EXPECT_EQ(stored.get_modifications().size(), c.modifications);
        }
    }

    TEST(MessageHeader, MergeTakesTheNewerPatchVersionAndTheFlagsOfThePresence)
    {
        struct version_case
        {
            const char* stored;
            const char* incoming;
            const char* result;
            int32_t offline;
        };
        const version_case cases[] = {
            {"9", "10", "10", 8},                         // longer is newer
            {"10", "09", "10", 1},                        // shorter length first, then bytes
            {"10", "10", "10", 1},                        // equal: nothing copied, offline version included
            {"", "1", "1", 8},     {"a", "\xC3", "a", 1}, // bytes compare as signed characters
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.stored) + " then " + c.incoming);
            auto stored = header(5, 0);
            stored.set_update_patch_version(c.stored, 1);
            auto incoming = header(5, 0);
            incoming.set_update_patch_version(c.incoming, 8);
            stored.merge_with(incoming);
            EXPECT_EQ(stored.get_update_patch_version(), c.result);
            EXPECT_EQ(stored.get_offline_version(), c.offline);
        }

        // presence flags and time come from the incoming entry whatever it is
        history_message with_thread;
        with_thread.set_msgid(5);
        with_thread.set_thread_id("t");
        with_thread.set_patch(true);
        history_message plain;
        plain.set_msgid(5);
        plain.set_task_id("k");
        message_header stored(plain);
        stored.set_time(10);
        message_header incoming(with_thread);
        incoming.set_time(20);
        stored.merge_with(incoming);
        EXPECT_TRUE(stored.has_thread());
        EXPECT_FALSE(stored.has_task());
        EXPECT_EQ(stored.get_time(), 20);
    }
} // namespace header_test_support

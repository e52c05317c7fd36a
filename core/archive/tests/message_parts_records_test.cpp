#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/file_sharing_data.h"
#include "core/archive/history_message.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "core/tools/file_sharing_uri.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/json_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::archive::chat_data;
using core::archive::file_sharing_data;
using core::archive::history_message;
using core::archive::sticker_data;
using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace
{
    std::vector<uint32_t> parts_tags_of(const tlvpack& _pack)
    {
        std::vector<uint32_t> tags;
        for (auto r = _pack.get_first(); r; r = _pack.get_next())
            tags.push_back(r->get_type());
        return tags;
    }

    // Through the bytes, as a nested pack is read from a file.
    tlvpack reread(const tlvpack& _pack)
    {
        binary_stream data;
        _pack.serialize(data);
        tlvpack back;
        EXPECT_TRUE(back.unserialize(data));
        return back;
    }

    tlvpack parts_pack_of(std::initializer_list<tlv> _records)
    {
        tlvpack pack;
        for (const auto& r : _records)
            pack.push_child(r);
        return pack;
    }

    std::string value_bytes(const tlvpack& _pack, uint32_t _tag)
    {
        const auto r = _pack.get_item(_tag);
        return r ? std::string(r->get_value_stream().read_available()) : std::string("<absent>");
    }

    core::coll_helper new_collection()
    {
        return core::coll_helper(new core::collection(), true);
    }

    core::coll_helper parts_child(const core::coll_helper& _coll, std::string_view _name)
    {
        return core::coll_helper(_coll.get_value_as_collection(_name), false);
    }

    core::coll_helper gui_of(const file_sharing_data& _data, const std::string& _internal_id = {}, bool _outgoing = false)
    {
        auto coll = new_collection();
        _data.serialize(coll, _internal_id, _outgoing);
        return coll;
    }
} // namespace

// What the stored pack of a shared file holds, and what it reads back as.
TEST(FileSharingData, ArchivePack)
{
    struct case_t
    {
        const char* name;
        file_sharing_data data;
        std::vector<uint32_t> tags;
        std::string uri;
        std::string local_path;
    };
    const std::vector<case_t> cases = {
        {"a URI wins over the local path",
         {"/tmp/a.png", "https://h/files/00a0b", std::nullopt, std::nullopt},
         {18},
         "https://h/files/00a0b",
         ""},
        {"a local file keeps its path", {"/tmp/a.png", "", std::nullopt, std::nullopt}, {19}, "", "/tmp/a.png"},
        {"an empty record writes nothing", {}, {}, "", ""},
        {"duration and type follow the strings", {"", "u", int64_t(0), int32_t(7)}, {18, 75, 74}, "u", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tlvpack pack;
        c.data.serialize(pack);
        const auto stored = reread(pack);
        EXPECT_EQ(parts_tags_of(stored), c.tags);

        const file_sharing_data back(stored);
        EXPECT_EQ(back.get_uri(), c.uri);
        EXPECT_EQ(back.get_local_path(), c.local_path);
        EXPECT_EQ(back.get_duration(), c.data.get_duration());
        EXPECT_EQ(back.get_base_content_type(), c.data.get_base_content_type());
    }
}

TEST(FileSharingData, ZeroDurationIsStillWrittenAndShortNumbersReadAsZero)
{
    tlvpack pack;
    file_sharing_data("", "u", int64_t(0), std::nullopt).serialize(pack);
    EXPECT_EQ(value_bytes(reread(pack), 75), std::string(8, '\0'));
    const auto gui = gui_of(file_sharing_data(reread(pack)));
    ASSERT_TRUE(gui.is_value_exist("duration"));
    EXPECT_EQ(gui.get_value_as_int64("duration"), 0);

    // a value cut short is still a set value, read as 0
    const file_sharing_data short_values(reread(parts_pack_of({tlv(18, "u"), tlv(75, int32_t(9)), tlv(74, int16_t(3))})));
    EXPECT_EQ(short_values.get_duration(), std::optional<int64_t>(0));
    EXPECT_EQ(short_values.get_base_content_type(), std::optional<int32_t>(0));

    // the local path only counts when the URI is missing
    const file_sharing_data both(reread(parts_pack_of({tlv(19, "/p"), tlv(18, "u")})));
    EXPECT_EQ(both.get_uri(), "u");
    EXPECT_EQ(both.get_local_path(), "");
}

TEST(FileSharingData, ReadingLogsTheStrings)
{
    testing_support::log_capture log;
    const file_sharing_data back(reread(parts_pack_of({tlv(19, "/tmp/x")})));
    EXPECT_TRUE(log.contains("file sharing data deserialized (from db)\n    uri=<>\n    local_path=</tmp/x>"));
    EXPECT_EQ(back.to_log_string(), "    uri=<>\n    local_path=</tmp/x>");
}

TEST(FileSharingData, GuiFormOfALocalFile)
{
    const auto gui = gui_of(file_sharing_data("/tmp/a.png", "", std::nullopt, int32_t(2)), "req-1", true);
    EXPECT_STREQ(gui.get_value_as_string("local_path"), "/tmp/a.png");
    EXPECT_STREQ(gui.get_value_as_string("uploading_id"), "req-1");
    EXPECT_FALSE(gui.is_value_exist("uri"));
    EXPECT_FALSE(gui.is_value_exist("duration"));
    EXPECT_EQ(gui.get_value_as_int("base_content_type"), 2);
    EXPECT_TRUE(gui.get_value_as_bool("outgoing"));

    // nothing to name: only the direction goes
    const auto empty = gui_of(file_sharing_data(), "", false);
    EXPECT_EQ(empty.count(), 1);
    EXPECT_TRUE(empty.is_value_exist("outgoing"));
}

// Content type and preview size come from the file id inside the URI.
TEST(FileSharingData, PreviewMetadataFromTheUri)
{
    struct case_t
    {
        const char* uri;
        bool with_metadata;
        int32_t type, subtype, width, height;
        bool malformed_logged;
    };
    const std::vector<case_t> cases = {
        {"https://files.example.org/get/00a0bXYZ", true, 2, 1, 10, 11, false},
        {"https://files.example.org/files/2Z01A?x=1", true, 2, 2, 61 * 62, 62 + 36, false},
        {"https://h/files/5abcd/name.mp3", true, 3, 2, 10 * 62 + 11, 12 * 62 + 13, false},
        {"https://h/files/D0202", true, 4, 2, 2, 2, false},
        {"https://h/files/L0202", true, 6, 2, 2, 2, false},
        {"https://h/files/z0202", true, 1, 1, 2, 2, false},
        // a size of 1 is no preview, except for the one content type that needs none
        {"https://h/files/40101", false, 0, 0, 0, 0, true},
        {"https://h/files/I0101", true, 5, 1, 1, 1, false},
        // too short, or a character outside the alphabet: no size at all
        {"https://h/files/I01", false, 0, 0, 0, 0, true},
        {"https://h/files/00_0b", false, 0, 0, 0, 0, true},
        // no file id, or an empty one: nothing to read, nothing to report
        {"https://example.org/page", false, 0, 0, 0, 0, false},
        {"https://h/files/", false, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.uri);
        testing_support::log_capture log;
        const auto gui = gui_of(file_sharing_data("/tmp/ignored", c.uri, std::nullopt, std::nullopt), "req", false);
        EXPECT_STREQ(gui.get_value_as_string("uri"), c.uri);
        EXPECT_FALSE(gui.is_value_exist("local_path") || gui.is_value_exist("uploading_id"));
        EXPECT_EQ(gui.is_value_exist("content_type"), c.with_metadata);
        EXPECT_EQ(gui.is_value_exist("width"), c.with_metadata);
        if (c.with_metadata)
        {
            EXPECT_EQ(gui.get_value_as_int("content_type"), c.type);
            EXPECT_EQ(gui.get_value_as_int("content_subtype"), c.subtype);
            EXPECT_EQ(gui.get_value_as_int("width"), c.width);
            EXPECT_EQ(gui.get_value_as_int("height"), c.height);
        }
        EXPECT_EQ(log.contains("malformed preview uri detected: uri=<"), c.malformed_logged);
    }

    testing_support::log_capture log;
    gui_of(file_sharing_data("", "https://h/files/40101", std::nullopt, std::nullopt));
    EXPECT_TRUE(log.contains("malformed preview uri detected: uri=<https://h/files/40101>, size=<1;1>"));
}

TEST(FileSharingData, ContentTypeNeedsAFileId)
{
    int32_t type = -1, subtype = -1;
    EXPECT_FALSE(core::tools::content_type_from_uri("https://h/files/", type, subtype));
    EXPECT_FALSE(core::tools::content_type_from_uri("no uri at all", type, subtype));
    EXPECT_EQ(type, -1);
    ASSERT_TRUE(core::tools::content_type_from_uri("https://h/get/7abc#frag", type, subtype));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(subtype, 1);
    EXPECT_EQ(core::tools::file_id_from_uri("h/files/abc/def?q=/files/x"), std::optional<std::string>("abc"));
}

TEST(FileSharingData, MessageFilePartFromALocalFile)
{
    testing_support::temp_data_dir dir;
    const auto existing = dir.file("photo.jpg").toStdString();
    std::ofstream(existing) << "x";

    history_message msg;
    msg.init_file_sharing_from_link("https://h/files/00a0b");
    EXPECT_FALSE(msg.init_file_sharing_from_local_path(dir.file("missing.jpg").toStdString(), int64_t(5)));
    ASSERT_TRUE(msg.get_file_sharing_data());
    EXPECT_EQ(msg.get_file_sharing_data()->get_uri(), "https://h/files/00a0b");
    EXPECT_FALSE(msg.get_file_sharing_data()->get_duration());

    ASSERT_TRUE(msg.init_file_sharing_from_local_path(existing, int64_t(5), int32_t(1)));
    EXPECT_EQ(msg.get_file_sharing_data()->get_uri(), "");
    EXPECT_EQ(msg.get_file_sharing_data()->get_local_path(), existing);
    EXPECT_EQ(msg.get_file_sharing_data()->get_duration(), std::optional<int64_t>(5));

    // a copy of the message owns its own part
    history_message copy(msg);
    copy.init_file_sharing_from_link("other");
    EXPECT_EQ(msg.get_file_sharing_data()->get_local_path(), existing);
}

TEST(ChatData, FromJson)
{
    struct case_t
    {
        const char* json;
        bool ok;
        const char* sender;
        const char* name;
    };
    const std::vector<case_t> cases = {
        {R"({"sender":"ann@uin.vux","name":"Team"})", true, "ann", "Team"},
        {R"({"sender":"ann@uin.vux.tail","name":5})", true, "ann.tail", ""},
        {R"({"sender":"a@uin.vuxb@uin.vuxc"})", true, "a@uin.vuxbc", ""},
        {R"({"sender":17,"name":"Team"})", false, "", ""},
        {R"({"name":"Team"})", false, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        chat_data chat;
        EXPECT_EQ(chat.unserialize(testing_support::parse_json(c.json)), c.ok);
        EXPECT_EQ(chat.sender, c.sender);
        EXPECT_EQ(chat.name, c.name);
    }
}

// The official flag is stored with a second byte saying whether it was known at all.
TEST(ChatData, ArchivePackAndGuiForm)
{
    struct case_t
    {
        const char* name;
        std::optional<bool> official;
        std::string bytes;
        bool gui_official;
    };
    const std::vector<case_t> cases = {
        {"never set", std::nullopt, std::string("\0\0", 2), false},
        {"set false", false, std::string("\0\1", 2), false},
        {"set true", true, std::string("\1\1", 2), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        chat_data chat;
        chat.sender = "ann";
        chat.person.friendly = "Ann";
        chat.person.official = c.official;

        tlvpack pack;
        chat.serialize(pack);
        const auto stored = reread(pack);
        EXPECT_EQ(parts_tags_of(stored), (std::vector<uint32_t>{11, 15, 69}));
        EXPECT_EQ(value_bytes(stored, 69), c.bytes);

        chat_data back;
        back.unserialize(stored);
        EXPECT_EQ(back.sender, "ann");
        EXPECT_EQ(back.person.friendly, "Ann");
        // once stored, the flag reads back as set
        EXPECT_EQ(back.person.official, std::optional<bool>(c.official.value_or(false)));

        auto gui = new_collection();
        back.serialize(gui);
        EXPECT_EQ(gui.get_value_as_bool("official"), c.gui_official);
        EXPECT_TRUE(gui.is_value_exist("official"));
        EXPECT_FALSE(gui.is_value_exist("name"));
        EXPECT_STREQ(gui.get_value_as_string("friendly"), "Ann");
    }

    // the first byte decides, whatever the second says
    chat_data odd;
    odd.unserialize(reread(parts_pack_of({tlv(69, std::string("\1\0", 2))})));
    EXPECT_EQ(odd.person.official, std::optional<bool>(true));
}

TEST(StickerData, IdsForTheGui)
{
    struct case_t
    {
        const char* reference;
        int32_t set_id, sticker_id;
    };
    const std::vector<case_t> cases = {
        {"ext:12:sticker:345", 12, 345},
        {"ext:12:sticker", 0, 0},
        {"ext:x:sticker:345", 0, 345},
        {"ext:12:sticker:345:9", 0, 0},
        {"", 0, 0},
        {":::", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(sticker_data::ids_of(c.reference), std::make_pair(c.set_id, c.sticker_id));
    }
}

// A message carrying all three parts keeps them through the stored pack and shows them to the GUI.
TEST(MessagePartsRecords, RoundTripAndGuiKeys)
{
    history_message msg;
    msg.unserialize(testing_support::parse_json(R"({"msgId":7,"reqId":"req-7","outgoing":true,
        "chat":{"sender":"ann@uin.vux","name":"Team"},"sticker":{"id":"old"}})"),
                    "team@chat");
    msg.set_sticker("ext:3:sticker:4");
    auto persons = std::make_shared<std::map<std::string, core::archive::person>>();
    (*persons)["ann"] = {"Ann", "", true};
    msg.apply_persons(persons);
    msg.set_file_sharing_data(file_sharing_data("", "https://h/files/00a0b", int64_t(12), std::nullopt));

    binary_stream data;
    msg.serialize(data);
    const std::string stored(data.read_available());
    tlvpack top;
    {
        binary_stream copy = data;
        ASSERT_TRUE(top.unserialize(copy));
    }
    auto tags = parts_tags_of(top);
    EXPECT_EQ(std::vector<uint32_t>(tags.end() - 3, tags.end()), (std::vector<uint32_t>{6, 7, 16}));

    history_message back;
    ASSERT_EQ(back.unserialize(data), 0);
    ASSERT_TRUE(back.get_chat_data() && back.get_sticker() && back.get_file_sharing_data());
    EXPECT_EQ(back.get_chat_data()->sender, "ann");
    EXPECT_EQ(back.get_chat_data()->name, "Team");
    EXPECT_EQ(back.get_chat_data()->person.friendly, "Ann");
    EXPECT_EQ(back.get_chat_data()->person.official, std::optional<bool>(true));
    EXPECT_EQ(back.get_sticker()->id, "ext:3:sticker:4");
    EXPECT_EQ(back.get_file_sharing_data()->get_uri(), "https://h/files/00a0b");
    EXPECT_EQ(back.get_file_sharing_data()->get_duration(), std::optional<int64_t>(12));
    binary_stream again;
    back.serialize(again);
    EXPECT_EQ(std::string(again.read_available()), stored);

    testing_support::log_capture log;
    auto gui = new_collection();
    back.serialize(gui.get(), 0);
    EXPECT_TRUE(
        log.contains("serializing file sharing data (for gui) internal_id=<req-7>\n    uri=<https://h/files/00a0b>\n    local_path=<>"));

    const auto chat = parts_child(gui, "chat");
    EXPECT_STREQ(chat.get_value_as_string("sender"), "ann");
    EXPECT_STREQ(chat.get_value_as_string("name"), "Team");
    EXPECT_STREQ(chat.get_value_as_string("friendly"), "Ann");
    EXPECT_TRUE(chat.get_value_as_bool("official"));

    const auto sticker = parts_child(gui, "sticker");
    EXPECT_EQ(sticker.get_value_as_int("set_id"), 3);
    EXPECT_EQ(sticker.get_value_as_int("sticker_id"), 4);

    const auto file = parts_child(gui, "file_sharing");
    EXPECT_STREQ(file.get_value_as_string("uri"), "https://h/files/00a0b");
    EXPECT_EQ(file.get_value_as_int("width"), 10);
    EXPECT_EQ(file.get_value_as_int64("duration"), 12);
    EXPECT_TRUE(file.get_value_as_bool("outgoing"));
    EXPECT_FALSE(file.is_value_exist("uploading_id"));
}

// A stored pack with the parts but an empty chat and sticker still gives the parts, empty.
TEST(MessagePartsRecords, EmptyNestedPacksAreDroppedAndOlderPacksLoad)
{
    history_message msg;
    msg.set_chat_data(chat_data{});
    msg.set_sticker("");
    binary_stream data;
    msg.serialize(data);
    tlvpack top;
    {
        binary_stream copy = data;
        ASSERT_TRUE(top.unserialize(copy));
    }
    // the chat part always has its flag record; an empty sticker leaves nothing
    EXPECT_TRUE(top.get_item(6));
    EXPECT_FALSE(top.get_item(7));
    EXPECT_FALSE(top.get_item(16));

    history_message back;
    ASSERT_EQ(back.unserialize(data), 0);
    EXPECT_TRUE(back.get_chat_data());
    EXPECT_FALSE(back.get_sticker());
    EXPECT_FALSE(back.get_file_sharing_data());
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/draft.h"
#include "core/archive/local_history.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using core::archive::draft;
using core::archive::draft_storage;
using core::archive::history_message;

namespace
{
    std::string read_file(const fs::path& _path)
    {
        std::ifstream file(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::shared_ptr<history_message> text_message(std::string _text)
    {
        auto message = std::make_shared<history_message>();
        message->set_text(std::move(_text));
        return message;
    }

    draft make_draft(int32_t _state, int32_t _server, int64_t _local, std::string _text = "hi")
    {
        draft d;
        d.state = _state;
        d.server_timestamp = _server;
        d.local_timestamp = _local;
        if (!_text.empty())
            d.message = text_message(std::move(_text));
        return d;
    }

    // A record header: type and length, both 32-bit little-endian.
    std::string record(uint32_t _type, const std::string& _value)
    {
        std::string out;
        for (const uint32_t v : {_type, uint32_t(_value.size())})
            for (int i = 0; i < 4; ++i)
                out.push_back(char((v >> (8 * i)) & 0xff));
        return out + _value;
    }

    class draft_storage_test : public ::testing::Test
    {
    protected:
        fs::path file() const { return fs::path(dir_.path().toStdString()) / "chat" / "_draft1"; }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(draft_storage_test, a_synced_draft_without_message_is_three_records_and_is_dropped_at_load)
{
    const auto d = make_draft(draft::synced, 100, 0, "");

    core::tools::binary_stream out;
    d.serialize(out);
    const std::string expected =
        record(1, std::string("\x02\0\0\0", 4)) + record(2, std::string("\x64\0\0\0", 4)) + record(4, std::string(8, '\0'));
    EXPECT_EQ(std::string(out.read_available()), expected);

    {
        draft_storage storage(file());
        storage.update(d);
        EXPECT_EQ(read_file(file()), expected);
    }

    draft_storage reloaded(file());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(reloaded.get_draft().state, 0);
    EXPECT_EQ(reloaded.get_draft().server_timestamp, 0);
    EXPECT_FALSE(reloaded.get_draft().message);
}

TEST_F(draft_storage_test, a_usable_draft_survives_a_reload)
{
    auto d = make_draft(draft::syncing, 1700000000, 1700000000123, "see you");
    d.friendly = "Ann";
    rapidjson::Document doc;
    doc.Parse(R"({"parts": [{"mediaType": "quote", "text": "quoted", "sn": "bob", "msgId": 5, "time": 1}]})");
    d.message->unserialize(doc, "");
    d.message->set_text("see you");
    ASSERT_EQ(d.message->get_quotes().size(), 1u);
    {
        draft_storage storage(file());
        storage.update(d);
    }

    draft_storage reloaded(file());
    const auto& held = reloaded.get_draft();
    EXPECT_EQ(held.state, draft::syncing);
    EXPECT_EQ(held.server_timestamp, 1700000000);
    EXPECT_EQ(held.local_timestamp, 1700000000123);
    EXPECT_EQ(held.friendly, "Ann");
    ASSERT_TRUE(held.message);
    EXPECT_EQ(held.message->get_text(), "see you");
    ASSERT_EQ(held.message->get_quotes().size(), 1u) << "a draft keeps what it quotes";
    EXPECT_EQ(held.message->get_quotes()[0].text, "quoted");
    EXPECT_EQ(held.message->get_quotes()[0].msg_id, 5);
}

TEST_F(draft_storage_test, a_draft_without_service_time_or_with_a_damaged_pack_is_deleted_at_load)
{
    struct case_t
    {
        const char* name;
        std::string bytes;
    };
    core::tools::binary_stream no_time;
    make_draft(0, 0, 5000, "text").serialize(no_time);
    const std::vector<case_t> cases = {
        {"no service time", std::string(no_time.read_available())},
        {"length past the end", record(1, std::string(4, '\0')) + std::string("\x02\0\0\0\xff\0\0\0", 8)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::create_directories(file().parent_path());
        {
            std::ofstream out(file(), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        draft_storage storage(file());
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_FALSE(storage.get_draft().message);
    }
}

TEST_F(draft_storage_test, the_newer_draft_wins_and_ties_go_to_the_incoming_one)
{
    struct case_t
    {
        const char* name;
        int64_t other_local;
        int32_t other_server;
        bool wins;
    };
    // the held draft: local time 5000, service time 100
    const std::vector<case_t> cases = {
        {"no local time, same service time", 0, 100, true},
        {"no local time, older service time", 0, 99, false},
        {"older local time, newer service time", 4999, 1000, false},
        {"same local time, older service time", 5000, 1, true},
        {"newer local time", 5001, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(file().parent_path());
        draft_storage storage(file());
        storage.update(make_draft(draft::local, 100, 5000, "held"));
        storage.update(make_draft(draft::synced, c.other_server, c.other_local, "other"));

        const std::string expected = c.wins ? "other" : "held";
        EXPECT_EQ(storage.get_draft().message->get_text(), expected);
        // the file follows the held draft
        draft_storage reloaded(file());
        ASSERT_TRUE(reloaded.get_draft().message);
        EXPECT_EQ(reloaded.get_draft().message->get_text(), expected);
    }
}

TEST(draft_test, the_gui_form_gives_a_local_time_also_for_a_draft_that_has_none)
{
    struct case_t
    {
        int32_t state;
        int64_t local;
        int32_t server;
        int64_t offset;
        int64_t expected_local;
    };
    const std::vector<case_t> cases = {
        {draft::synced, 0, 1000, 3, 1003000},
        {draft::syncing, 7, 1000, 3, 7},
        {draft::local, -1, -2, 3, -2000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected_local);
        auto d = make_draft(c.state, c.server, c.local, "");
        core::coll_helper coll(new core::collection(), true);
        d.serialize(coll, c.offset);
        EXPECT_EQ(coll.get_value_as_bool("synced"), c.state == draft::synced);
        EXPECT_EQ(coll.get_value_as_int64("local_timestamp"), c.expected_local);
        EXPECT_EQ(coll.get_value_as_int("server_timestamp"), c.server);
        EXPECT_FALSE(coll.is_value_exist("message"));
    }

    const auto with_text = make_draft(draft::local, 1, 1, "typed");
    core::coll_helper coll(new core::collection(), true);
    with_text.serialize(coll, 0);
    ASSERT_TRUE(coll.is_value_exist("message"));
    core::coll_helper message(coll.get_value_as_collection("message"), false);
    EXPECT_STREQ(message.get_value_as_string("text"), "typed");
}

TEST(draft_test, a_pushed_draft_reads_its_message_only_with_a_positive_time)
{
    auto read = [](const char* _json, draft& _d)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        auto persons = std::make_shared<std::map<std::string, core::archive::person>>();
        return _d.unserialize(doc, persons);
    };

    draft zero = make_draft(draft::syncing, 50, 5000, "old");
    zero.friendly = "Ann";
    EXPECT_EQ(read(R"({"time": 0, "text": "ignored"})", zero), 0);
    ASSERT_TRUE(zero.message);
    EXPECT_EQ(zero.message->get_text(), "");
    EXPECT_EQ(zero.server_timestamp, 0);
    EXPECT_TRUE(zero.empty());
    EXPECT_EQ(zero.state, draft::syncing);
    EXPECT_EQ(zero.local_timestamp, 5000);
    EXPECT_EQ(zero.friendly, "Ann");

    draft pushed;
    EXPECT_EQ(read(R"({"time": 1700000000, "parts": [{"mediaType": "text", "text": "from phone"}], "mentions": ["bob"]})", pushed), 0);
    EXPECT_EQ(pushed.server_timestamp, 1700000000);
    ASSERT_TRUE(pushed.message);
    EXPECT_EQ(pushed.message->get_text(), "from phone");
    EXPECT_EQ(pushed.message->get_mentions().count("bob"), 1u);

    draft too_big = make_draft(0, 7, 0, "");
    EXPECT_EQ(read(R"({"time": 4294967296})", too_big), 0);
    EXPECT_EQ(too_big.server_timestamp, 7);
}

TEST(draft_test, a_draft_is_empty_without_text_and_quotes)
{
    EXPECT_TRUE(draft().empty());
    EXPECT_TRUE(make_draft(0, 1, 1, "").empty());
    EXPECT_FALSE(make_draft(0, 1, 1, "x").empty());

    rapidjson::Document doc;
    doc.Parse(R"({"parts": [{"mediaType": "quote", "text": "quoted", "sn": "ann", "msgId": 5, "time": 1}]})");
    auto quoting = std::make_shared<history_message>();
    quoting->unserialize(doc, "");
    ASSERT_EQ(quoting->get_quotes().size(), 1u);
    draft d;
    d.message = quoting;
    EXPECT_FALSE(d.empty());
}

TEST(pending_drafts_test, drafts_live_in_the_chat_folder_and_an_id_cannot_leave_the_archive)
{
    testing_support::temp_data_dir dir;
    const auto archive = fs::path(dir.path().toStdString()) / "archive";
    {
        core::archive::local_history history(archive);
        history.set_draft("a|b", make_draft(draft::local, 10, 1000, "pipe"));
        history.set_draft("../x", make_draft(draft::local, 10, 1000, "escape"));
        EXPECT_EQ(history.get_draft("a|b").message->get_text(), "pipe");
    }
    EXPECT_TRUE(fs::exists(archive / "a_b" / "_draft1"));
    EXPECT_FALSE(fs::exists(archive.parent_path() / "x"));

    core::archive::local_history reopened(archive);
    ASSERT_TRUE(reopened.get_draft("../x").message);
    EXPECT_EQ(reopened.get_draft("../x").message->get_text(), "escape");
    EXPECT_FALSE(reopened.get_draft("nobody").message);
}

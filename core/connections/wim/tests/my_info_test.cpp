#include <gtest/gtest.h>

#include "core/archive/storage.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/my_info.h"
#include "core/tools/binary_stream.h"
#include "tests/support/json_text.h"
#include "tests/support/temp_dir.h"

namespace
{
    using testing_support::parse_json;
    using testing_support::to_json;

    core::wim::my_info read_info(std::string_view _json)
    {
        core::wim::my_info info;
        EXPECT_EQ(info.unserialize(parse_json(_json)), 0) << _json;
        return info;
    }

    std::filesystem::path root(const testing_support::temp_data_dir& _dir)
    {
        return std::filesystem::path(_dir.path().toStdString());
    }

    void write_file(const std::filesystem::path& _path, std::string_view _text)
    {
        core::tools::binary_stream data;
        data.write(_text);
        ASSERT_TRUE(core::archive::storage::save_to_file(_path, data, core::archive::encryption_mode::none, std::string()));
    }
} // namespace

TEST(my_info_test, state_is_normalised)
{
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"busy", "dnd"},          {"occupied", "dnd"}, {"na", "dnd"},         {"away", "away"},     {"offline", "offline"},
        {"invisible", "invisible"}, {"dnd", "dnd"}, {"", "online"},     {"mobile", "online"}, {nullptr, "online"},
    };
    for (const auto& c : cases)
    {
        const std::string json = c.given ? std::string(R"({"aimId":"me","state":")") + c.given + "\"}" : R"({"aimId":"me"})";
        EXPECT_EQ(read_info(json).get_state(), c.expected) << json;
    }
}

TEST(my_info_test, reads_the_event_and_writes_the_gui_form)
{
    auto info = read_info(R"({"aimId":"me@x","nick":"me","friendly":"Me","userType":"icq","attachedPhoneNumber":"123",
        "globalFlags":4294967295,"hasMail":1,"official":false,"cachedTrusted":0,
        "expressions":{"largeBuddyIcon":"icon1"},"userAgreement":["gdpr_pp","other","gdpr_pp"]})");
    EXPECT_EQ(info.get_flags(), 0xFFFFFFFFu);
    EXPECT_TRUE(info.has_mail());
    EXPECT_FALSE(info.is_trusted());
    EXPECT_EQ(info.get_large_icon_id(), "icon1");
    EXPECT_EQ(info.get_user_agreement().kinds().size(), 2u);

    core::coll_helper coll(new core::collection(), true);
    info.serialize(coll);
    EXPECT_STREQ(coll.get_value_as_string("aimId"), "me@x");
    EXPECT_STREQ(coll.get_value_as_string("state"), "online");
    EXPECT_EQ(static_cast<uint32_t>(coll.get_value_as_int("globalFlags")), 0xFFFFFFFFu);
    EXPECT_STREQ(coll.get_value_as_string("largeIconId"), "icon1");
    EXPECT_TRUE(coll.get_value_as_bool("hasMail"));
    EXPECT_TRUE(coll.is_value_exist("official"));
    EXPECT_FALSE(coll.get_value_as_bool("trusted"));
    ASSERT_NE(coll.get_value_as_array("userAgreement"), nullptr);
    EXPECT_EQ(coll.get_value_as_array("userAgreement")->size(), 2);

    // Empty texts stay out of the GUI form.
    core::coll_helper bare(new core::collection(), true);
    read_info(R"({"aimId":"me"})").serialize(bare);
    EXPECT_FALSE(bare.is_value_exist("nick"));
    EXPECT_FALSE(bare.is_value_exist("largeIconId"));
    EXPECT_TRUE(bare.is_value_exist("globalFlags"));
    EXPECT_EQ(bare.get_value_as_array("userAgreement")->size(), 0);
}

TEST(my_info_test, wrong_kinds_and_a_missing_id_change_nothing)
{
    auto info = read_info(R"({"aimId":"me","nick":"n","globalFlags":5,"cachedTrusted":true})");
    const auto before = info;

    EXPECT_EQ(info.unserialize(parse_json(R"({"nick":"other"})")), -1);
    EXPECT_EQ(info, before);

    EXPECT_EQ(info.unserialize(parse_json(R"({"aimId":"me","nick":7,"globalFlags":-1,"hasMail":"yes"})")), 0);
    EXPECT_EQ(info.get_nick(), "n");
    EXPECT_EQ(info.get_flags(), 5u);
    EXPECT_FALSE(info.has_mail());
    // Absent "cachedTrusted" keeps the flag the record had.
    EXPECT_TRUE(info.is_trusted());
}

TEST(my_info_test, equality_covers_every_compared_field)
{
    const auto base = read_info(R"({"aimId":"me","nick":"n"})");
    EXPECT_EQ(base, read_info(R"({"aimId":"me","nick":"n"})"));
    const char* changes[] = {
        R"({"aimId":"me","nick":"m"})",
        R"({"aimId":"me","nick":"n","globalFlags":1})",
        R"({"aimId":"me","nick":"n","expressions":{"largeBuddyIcon":"i"}})",
        R"({"aimId":"me","nick":"n","userAgreement":["gdpr_pp"]})",
        R"({"aimId":"me","nick":"n","official":true})",
        R"({"aimId":"me","nick":"n","state":"away"})",
    };
    for (const auto json : changes)
        EXPECT_NE(base, read_info(json)) << json;
}

TEST(user_status_test, json_round_trip_and_media_fallback)
{
    core::wim::user_status status;
    EXPECT_FALSE(status.unserialize(parse_json(R"({"text":"t","startTime":5})")));
    EXPECT_EQ(status.get_text(), "");

    ASSERT_TRUE(status.unserialize(parse_json(R"({"media":"busy","text":"at work","startTime":1700000000,"isSending":1})")));
    EXPECT_EQ(status.get_status(), "busy");
    EXPECT_EQ(status.get_start_time().time_since_epoch().count(), 1700000000LL * 10'000'000);
    EXPECT_FALSE(status.has_end_time());
    EXPECT_TRUE(status.is_sending());
    EXPECT_EQ(to_json(status), R"({"status":"busy","text":"at work","startTime":1700000000,"isSending":true})");

    ASSERT_TRUE(status.unserialize(parse_json(R"({"status":"away","endTime":1700000100,"isSending":"x"})")));
    EXPECT_TRUE(status.has_end_time());
    EXPECT_TRUE(status.is_sending());
    EXPECT_EQ(to_json(status), R"({"status":"away","text":"at work","startTime":1700000000,"endTime":1700000100,"isSending":true})");

    // A time from outside that the ticks cannot hold is clamped, not wrapped.
    ASSERT_TRUE(status.unserialize(parse_json(R"({"status":"s","startTime":9223372036854775807})")));
    EXPECT_GT(core::wim::user_status::to_seconds(status.get_start_time()), 0);
}

TEST(user_status_test, gui_collections)
{
    core::wim::user_status status;
    status.unserialize(parse_json(R"({"status":"s","startTime":10,"endTime":20,"isSending":true})"));

    core::coll_helper coll(new core::collection(), true);
    status.serialize(coll);
    core::coll_helper child(coll.get_value_as_collection("status"), false);
    ASSERT_NE(child.get(), nullptr);
    EXPECT_STREQ(child.get_value_as_string("status"), "s");
    EXPECT_FALSE(child.is_value_exist("description"));
    EXPECT_EQ(child.get_value_as_int64("startTime"), 10);
    EXPECT_EQ(child.get_value_as_int64("endTime"), 20);
    EXPECT_FALSE(child.is_value_exist("isSending"));

    core::coll_helper request(new core::collection(), true);
    request.set_value_as_string("description", "d");
    request.set_value_as_int64("endTime", 30);
    core::wim::user_status from_gui;
    EXPECT_TRUE(from_gui.unserialize(request));
    EXPECT_EQ(from_gui.get_status(), "");
    EXPECT_EQ(from_gui.get_text(), "d");
    EXPECT_EQ(core::wim::user_status::to_seconds(from_gui.get_start_time()), 0);
    EXPECT_EQ(core::wim::user_status::to_seconds(from_gui.get_end_time()), 30);
}

TEST(my_info_cache_test, file_round_trip)
{
    testing_support::temp_data_dir dir;
    core::wim::my_info_cache cache;
    EXPECT_FALSE(cache.is_changed());

    auto info = std::make_shared<core::wim::my_info>(read_info(R"({"aimId":"me","nick":"n","state":"busy","cachedTrusted":1})"));
    cache.set_info(info);
    EXPECT_TRUE(cache.is_changed());
    EXPECT_NE(cache.get_info(), info);
    EXPECT_EQ(*cache.get_info(), *info);

    // No status yet: no "status" key.
    EXPECT_EQ(to_json(cache).find("\"status\""), std::string::npos);

    core::wim::user_status status;
    status.unserialize(parse_json(R"({"status":"away","text":"t","startTime":3})"));
    cache.set_status(status);
    const auto path = root(dir) / "info" / "cache";
    write_file(path, to_json(cache));

    core::wim::my_info_cache loaded;
    EXPECT_EQ(loaded.load(path), 0);
    EXPECT_EQ(loaded.get_info()->get_aimid(), "me");
    EXPECT_EQ(loaded.get_info()->get_state(), "dnd");
    EXPECT_TRUE(loaded.get_info()->is_trusted());
    EXPECT_EQ(loaded.get_status().get_status(), "away");
    EXPECT_EQ(core::wim::user_status::to_seconds(loaded.get_status().get_start_time()), 3);
    EXPECT_FALSE(loaded.is_changed());
}

TEST(my_info_cache_test, older_and_damaged_files)
{
    testing_support::temp_data_dir dir;
    const auto path = root(dir) / "cache";

    const struct
    {
        const char* text;
        int32_t result;
        const char* aimid;
        const char* status;
    } cases[] = {
        {R"({"aimId":"bare","nick":"n"})", 0, "bare", ""},
        {R"({"status":{"status":"away"}})", 0, "", "away"},
        {R"({"status":{"text":"no status"}})", -1, "", ""},
        {R"({"info":{"nick":"no id"}})", -1, "", ""},
        {R"({"info":{"aimId":"x"})", -1, "", ""},
        {R"([1,2])", -1, "", ""},
    };
    for (const auto& c : cases)
    {
        write_file(path, c.text);
        core::wim::my_info_cache cache;
        EXPECT_EQ(cache.load(path), c.result) << c.text;
        EXPECT_EQ(cache.get_info()->get_aimid(), c.aimid) << c.text;
        EXPECT_EQ(cache.get_status().get_status(), c.status) << c.text;
    }

    core::wim::my_info_cache missing;
    EXPECT_EQ(missing.load(root(dir) / "none"), -1);
}

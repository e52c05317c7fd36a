#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/fetch_parameters.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;
using core::wim::auth_parameters;
using core::wim::fetch_parameters;

namespace
{
    std::vector<uint32_t> types_of(tlvpack& _pack)
    {
        std::vector<uint32_t> types;
        for (auto r = _pack.get_first(); r; r = _pack.get_next())
            types.push_back(r->get_type());
        return types;
    }

    // The inner records of a saved file; fails the test when the outer pack is not one record 0.
    tlvpack inner_of(binary_stream _file)
    {
        tlvpack outer;
        EXPECT_TRUE(outer.unserialize(_file));
        EXPECT_EQ(types_of(outer), std::vector<uint32_t>{0});
        tlvpack inner;
        if (auto root = outer.get_item(0))
        {
            auto stream = root->get_value_stream();
            EXPECT_TRUE(inner.unserialize(stream));
        }
        return inner;
    }

    binary_stream file_of(const std::vector<std::pair<uint32_t, std::string>>& _records)
    {
        tlvpack inner;
        for (const auto& [type, value] : _records)
            inner.push_child(tlv(type, value));
        tlvpack outer;
        outer.push_child(tlv(0, inner));
        binary_stream file;
        outer.serialize(file);
        return file;
    }

    std::string le64(int64_t _value)
    {
        std::string bytes(8, '\0');
        for (int i = 0; i < 8; ++i)
            bytes[size_t(i)] = char(uint64_t(_value) >> (8 * i));
        return bytes;
    }

    auth_parameters filled()
    {
        auth_parameters p;
        p.aimid = "user@example.org";
        p.atoken = "atoken-1";
        p.o2token = "o2";
        p.o2refresh_token = "o2-refresh";
        p.tenant_id = "tenant";
        p.devid = "devid-18-chars-xyz";
        p.aimsid = "001.1111.2222:333";
        p.expiredin = 1700000000;
        p.timeoffset = -42;
        p.timeoffset_local = 7;
        p.app_version = "1.2.3.4";
        p.locale = "en-us";
        p.aux_text = "aux";
        p.aux_number = 5;
        p.set_access_token("access");
        p.set_refresh_token("refresh");
        p.set_token_type("Bearer");
        return p;
    }
} // namespace

TEST(auth_parameters_test, the_file_is_one_outer_record_with_the_inner_records_in_order)
{
    binary_stream file;
    filled().serialize(file);
    const std::string bytes(file.read_available());
    auto inner = inner_of(file);
    EXPECT_EQ(types_of(inner), (std::vector<uint32_t>{1, 2, 14, 15, 19, 4, 5, 7, 8, 13, 11, 12, 100, 101, 16, 17, 18}));
    EXPECT_EQ(inner.get_item(8)->get_value_string(), le64(-42));
    EXPECT_EQ(inner.get_item(101)->get_value_string(), std::string("\x05\x00\x00\x00", 4));

    auth_parameters loaded;
    loaded.devid.clear();
    ASSERT_TRUE(loaded.unserialize(file));
    binary_stream again;
    loaded.serialize(again);
    EXPECT_EQ(again.read_available(), bytes);
    EXPECT_EQ(loaded.token_type, std::optional<std::string>("Bearer"));
    EXPECT_EQ(loaded.timeoffset_local, 7);

    // absent optionals and empty texts are not written
    auth_parameters sparse;
    sparse.aimid = "u";
    sparse.atoken = "t";
    binary_stream sparse_file;
    sparse.serialize(sparse_file);
    auto sparse_inner = inner_of(sparse_file);
    const auto sparse_types = types_of(sparse_inner);
    for (uint32_t absent : {14u, 15u, 16u, 17u, 18u, 19u, 5u, 11u, 12u, 100u})
        EXPECT_EQ(std::count(sparse_types.begin(), sparse_types.end(), absent), 0) << absent;

    auth_parameters off = filled();
    off.serializable = false;
    binary_stream nothing;
    off.serialize(nothing);
    EXPECT_EQ(nothing.available(), 0u);
}

TEST(auth_parameters_test, a_file_is_accepted_only_with_the_required_records)
{
    const std::pair<uint32_t, std::string> base[] = {{1, "id"}, {4, "dev"}, {5, "sid"}, {7, le64(100)}, {8, le64(3)}};
    struct case_t
    {
        std::vector<uint32_t> leave_out;
        std::vector<std::pair<uint32_t, std::string>> extra;
        bool accepted;
    };
    const case_t cases[] = {
        {{}, {{2, "token"}}, true},
        {{}, {{14, "o2"}}, true},
        {{}, {{16, "access"}, {17, "refresh"}}, true},
        {{}, {{16, "access"}}, false},
        {{}, {{15, "o2 refresh"}, {17, "refresh"}}, false},
        {{}, {}, false},
        {{1}, {{2, "token"}}, false},
        {{4}, {{2, "token"}}, false},
        {{5}, {{2, "token"}}, false},
        {{7}, {{2, "token"}}, false},
        {{8}, {{2, "token"}}, false},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<uint32_t, std::string>> records;
        for (const auto& r : base)
        {
            if (std::find(c.leave_out.begin(), c.leave_out.end(), r.first) == c.leave_out.end())
                records.push_back(r);
        }
        records.insert(records.end(), c.extra.begin(), c.extra.end());
        auto file = file_of(records);

        auth_parameters p = filled();
        const auto before_aimid = p.aimid;
        EXPECT_EQ(p.unserialize(file), c.accepted) << testing::PrintToString(records.size());
        EXPECT_EQ(p.aimid, c.accepted ? "id" : before_aimid);
    }

    binary_stream garbage;
    garbage.write("\x01\x00\x00\x00\xff\xff\x00\x00x");
    auth_parameters p;
    EXPECT_FALSE(p.unserialize(garbage));
    binary_stream empty;
    EXPECT_FALSE(p.unserialize(empty));
}

TEST(auth_parameters_test, absent_records_keep_the_fields_and_short_numbers_read_as_zero)
{
    auto file = file_of({{1, "id"}, {2, "tok"}, {4, "dev"}, {5, "sid"}, {7, le64(100)}, {8, le64(3)}, {101, std::string("\x07\x00", 2)}});
    auth_parameters p = filled();
    ASSERT_TRUE(p.unserialize(file));
    EXPECT_EQ(p.locale, "en-us");
    EXPECT_EQ(p.tenant_id, "tenant");
    EXPECT_EQ(p.aux_number, 0);
    EXPECT_EQ(p.atoken, "tok");
    EXPECT_EQ(p.expiredin, 100);
}

TEST(auth_parameters_test, reset_keeps_the_refresh_token_and_the_clock_offsets)
{
    auth_parameters p = filled();
    p.password_md5 = "md5";
    p.login = "login";
    p.reset();
    EXPECT_TRUE(p.aimid.empty());
    EXPECT_TRUE(p.devid.empty());
    EXPECT_FALSE(p.o2token);
    EXPECT_FALSE(p.access_token);
    EXPECT_EQ(p.aux_number, -1);
    EXPECT_EQ(p.o2refresh_token, std::optional<std::string>("o2-refresh"));
    EXPECT_EQ(p.timeoffset, -42);
    EXPECT_EQ(p.timeoffset_local, 7);
    EXPECT_EQ(p.locale, "en-us");
    EXPECT_EQ(p.expiredin, 1700000000);
    // still valid through the password and login
    EXPECT_TRUE(p.is_valid());
    p.login.clear();
    EXPECT_FALSE(p.is_valid());
}

TEST(fetch_parameters_test, the_saved_url_hides_the_session_secret_and_loading_puts_the_current_one_back)
{
    fetch_parameters p;
    p.fetch_url = "https://h/wim/fetchEvents?aimsid=001.1111.2222:333&first=1&rnd=0.5";
    p.last_fetch_mark = 1700000123;
    p.next_fetch_time = core::tools::ticks(42);
    binary_stream file;
    p.serialize(file);

    auto inner = inner_of(file);
    EXPECT_EQ(types_of(inner), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(inner.get_item(1)->get_value_string(), "https://h/wim/fetchEvents?aimsid=001.1111.****:333&first=1&rnd=0.5");
    EXPECT_EQ(inner.get_item(3)->get_value_string(), le64(1700000123));

    fetch_parameters loaded;
    ASSERT_TRUE(loaded.unserialize(file, "002.5555.6666:777"));
    EXPECT_EQ(loaded.fetch_url, "https://h/wim/fetchEvents?aimsid=002.5555.6666:777&first=1&rnd=0.5");
    EXPECT_EQ(loaded.last_fetch_mark, 1700000123);

    auto missing_time = file_of({{1, "https://h/?aimsid=x"}});
    EXPECT_FALSE(loaded.unserialize(missing_time, "y"));
    EXPECT_EQ(loaded.last_fetch_mark, 1700000123);
}

TEST(fetch_parameters_test, url_parameters_are_masked_and_replaced_in_place)
{
    struct case_t
    {
        const char* text;
        const char* masked;
    };
    const case_t cases[] = {
        {"https://h/f?aimsid=001.1111.2222:333", "https://h/f?aimsid=001.1111.****:333"},
        {"https://h/f?aimsid=001.1111.2222%3A333&x=1", "https://h/f?aimsid=001.1111.****%3A333&x=1"},
        {"https://h/f?aimsid=001.1111.2222&x=1", "https://h/f?aimsid=001.1111.****&x=1"},
        // fewer than two dots: all of it may be secret
        {"https://h/f?aimsid=secret&x=1", "https://h/f?aimsid=******&x=1"},
        {"https://h/f?aimsid=&x=1", "https://h/f?aimsid=&x=1"},
        {"https://h/f?x=1", "https://h/f?x=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::wim::mask_url_param(c.text, "aimsid", core::aimsid_single_range_evaluator()), c.masked) << c.text;

    EXPECT_EQ(core::wim::mask_url_param("a=1&pwd=hunter2&b=2", "pwd"), "a=1&pwd=*******&b=2");
    EXPECT_EQ(core::wim::replace_url_param("a=1&aimsid=old&b=2", "aimsid", "much-longer-new"), "a=1&aimsid=much-longer-new&b=2");
    EXPECT_EQ(core::wim::replace_url_param("a=1&aimsid=old", "aimsid", ""), "a=1&aimsid=");
    EXPECT_EQ(core::wim::replace_url_param("a=1", "aimsid", "new"), "a=1");
}

#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"

TEST(LogMasking, MaskAimsid)
{
    struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"fetch?aimsid=001.2345.6789:12&r=5", "fetch?aimsid=001.2345.****:12&r=5"}, // only the third part
        {"aimsid=001.2345.6789%3A12", "aimsid=001.2345.****%3A12"},
        {"a=1&aimsid=01.23.45:6&b=2&aimsid=7.8.9:0", "a=1&aimsid=01.23.**:6&b=2&aimsid=7.8.*:0"},
        {"aimsid=001.2345.6789&x=1", "aimsid=001.2345.****&x=1"}, // the value ends at "&"
        {"aimsid=001.23:4", "aimsid=********"},                   // without two dots all of it is secret
        {"aimsid=12345", "aimsid=*****"},
        {"{\"aimsid\":\"1.2.3:4\"}", "{\"aimsid\":\"1.2.*:4\"}"},
        {"aimsid", "aimsid"},                                     // nothing after the marker
        {"no session here", "no session here"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::mask_aimsid(c.in), c.out) << c.in;

    EXPECT_EQ(core::mask_aimsid(std::string("aimsid=1.2.3:4\0tail", 20)), "aimsid=1.2.*:4") << "up to the first zero byte";
}

TEST(LogMasking, MaskFileIds)
{
    EXPECT_EQ(core::mask_file_ids(QStringLiteral("https://h/files/get/AbC_123/x?files/get/z9/")),
              QStringLiteral("https://h/files/get/*/x?files/get/*/"));
    EXPECT_EQ(core::mask_file_ids(QStringLiteral("https://h/files/get/AbC_123")), QStringLiteral("https://h/files/get/AbC_123"));
    EXPECT_EQ(core::mask_file_ids(QStringLiteral("files/get//")), QStringLiteral("files/get//"));
}

TEST(LogReplaceFunctor, RangesAndMarkers)
{
    core::log_replace_functor f;
    f.add_marker("", [](std::string_view) { return core::log_replace_ranges{{0, 100}}; }); // not added
    f.add_marker("plain");                                                                 // no evaluator: up to "&" or a space
    f.add_marker("k=", [](std::string_view) { return core::log_replace_ranges{{1, 2}, {5, 4}, {6, 100}}; });

    core::tools::binary_stream s;
    s.write(std::string_view("xx k=abcdefgh plain=secret"));
    s.read_bytes(3); // only the unread bytes are edited
    f(s);
    EXPECT_EQ(std::string(s.read_available()), "k=a**def** ************");
}

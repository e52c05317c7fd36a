#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/tools/path_escape.h"

using core::tools::escape_path_component;
using core::tools::unescape_path_component;

TEST(PathEscape, Cases)
{
    using namespace std::string_literals;
    struct
    {
        std::string id;
        std::string escaped;
    } cases[] = {
        {"123@uin.vux", "123@uin.vux"},
        {"name@chat.agent", "name@chat.agent"},
        {"Имя.ünïcode", "Имя.ünïcode"},
        {"..a", "..a"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"", "%"},
        {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd"},
        {"a\\b", "a%5Cb"},
        {"a\0b"s, "a%00b"},
        {"50%", "50%25"},
        {"%2F", "%252F"},
        {"tab\there", "tab%09here"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(escape_path_component(c.id), c.escaped) << c.escaped;
        EXPECT_EQ(unescape_path_component(c.escaped), c.id) << c.escaped;
    }
}

TEST(PathEscape, EveryResultIsOneComponentInsideItsFolder)
{
    using namespace std::string_literals;
    const std::filesystem::path base("/data/archive");
    std::set<std::string> seen;
    for (const std::string& id : std::vector<std::string>{"", ".", "..", "/", "\\", "\0"s, "a/..", "%", "%25", "%2E", "..."})
    {
        const auto escaped = escape_path_component(id);
        EXPECT_TRUE(seen.insert(escaped).second) << "two ids share " << escaped;
        const auto path = (base / escaped).lexically_normal();
        EXPECT_EQ(path.parent_path(), base) << escaped;
        EXPECT_EQ(escaped.find_first_of("/\\"s + '\0'), std::string::npos) << escaped;
    }
}

TEST(PathEscape, TextItNeverMakesIsRefused)
{
    for (const char* text : {"%2", "%zz", "%2f", "a/b", ".", "..", "%41"})
        EXPECT_FALSE(unescape_path_component(text).has_value()) << text;
}

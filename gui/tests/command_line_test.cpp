#include <gtest/gtest.h>

#include "gui/utils/CommandLineParser.h"

namespace
{
    struct CommandLineCase
    {
        const char* name;
        QStringList arguments;
        QString url;
        bool version;
        bool develop;
        bool startup;
    };

    const QString exe = QStringLiteral("/opt/palvex/palvex");
} // namespace

TEST(CommandLine, flagsAndUrlCommand)
{
    const CommandLineCase cases[] = {
        {"version right after the path", {exe, "--version"}, {}, true, false, false},
        {"version later counts not", {exe, "--develop", "--version"}, {}, false, true, false},
        {"url command", {exe, "/startup", "-urlcommand", "palvex://x"}, "palvex://x", false, false, true},
        {"url command followed by an option", {exe, "-urlcommand", "--develop"}, {}, false, true, false},
        {"url command last", {exe, "-urlcommand"}, {}, false, false, false},
        {"only the first url command", {exe, "-urlcommand", "a://1", "-urlcommand", "b://2"}, "a://1", false, false, false},
        {"letter case differs", {exe, "--VERSION", "--Develop", "/Startup", "-URLCOMMAND", "x://y"}, {}, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Utils::CommandLineParser parser(c.arguments);
        EXPECT_EQ(parser.getUrlCommand(), c.url);
        EXPECT_EQ(parser.hasUrlCommand(), !c.url.isEmpty());
        EXPECT_EQ(parser.isVersion(), c.version);
        EXPECT_EQ(parser.isDevelop(), c.develop);
        EXPECT_EQ(parser.isStartup(), c.startup);
        EXPECT_EQ(parser.getExecutable(), exe);
    }
}

TEST(CommandLine, argumentsByIndexAndFromArgv)
{
    char a0[] = "/bin/palvex";
    char a1[] = "-urlcommand";
    char a2[] = "palvex://chat?x=1";
    char* argv[] = {a0, a1, a2};
    const Utils::CommandLineParser parser(3, argv);
    EXPECT_EQ(parser.getExecutable(), "/bin/palvex");
    EXPECT_EQ(parser.getUrlCommand(), "palvex://chat?x=1");
    EXPECT_EQ(parser.getArgument(-1), QString());
    EXPECT_EQ(parser.getArgument(3), QString());

    const Utils::CommandLineParser empty(0, nullptr);
    EXPECT_TRUE(empty.getExecutable().isEmpty());
    EXPECT_FALSE(empty.isVersion());
}

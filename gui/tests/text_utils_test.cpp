#include <gtest/gtest.h>

#include "common.shared/config/config.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/types/fstring.h"
#include "gui/utils/text_utils.h"

using gui_testing::DispatcherTest;

TEST(TextUtils, statisticsCountBucket)
{
    const std::pair<unsigned, const char*> cases[] = {{0, "0"},   {1, "1"},   {2, "2"},    {3, "3"},      {4, "4-5"},           {5, "4-5"},
                                                      {6, "6-9"}, {9, "6-9"}, {10, "10+"}, {1000, "10+"}, {unsigned(-1), "10+"}};
    for (const auto& [count, bucket] : cases)
        EXPECT_EQ(Utils::statisticsCountBucket(count), bucket) << count;
}

TEST(TextUtils, markdownLinks)
{
    const auto parsed = Utils::parseMarkdownLinks(QStringLiteral("Go [the site](https://a.example/x) and [ ](https://b.example) now"));
    EXPECT_EQ(parsed.string(), "Go the site and  now");
    ASSERT_EQ(parsed.formatting().size(), 1u);
    const auto& range = parsed.formatting()[0];
    EXPECT_EQ(uint32_t(range.type), 32u);
    EXPECT_EQ(range.range.offset, 3);
    EXPECT_EQ(range.range.length, 8);
    EXPECT_EQ(range.data.value_or(""), "https://a.example/x");

    const auto spaced = QStringLiteral("[title](http://a b)");
    EXPECT_EQ(Utils::parseMarkdownLinks(spaced).string(), spaced);
    EXPECT_FALSE(Utils::parseMarkdownLinks(spaced).hasFormatting());
    EXPECT_EQ(Utils::stripMarkdownLinks(QStringLiteral("[  a   b ](x)!")), "a b!");
}

TEST(TextUtils, transliterationAlternatives)
{
    const auto duvu = Utils::transliterationAlternatives(QStringLiteral("Duvu"));
    const std::vector<QStringList> expected = {{QStringLiteral("Д")},
                                               {QStringLiteral("У"), QStringLiteral("Ю")},
                                               {QStringLiteral("В")},
                                               {QStringLiteral("У"), QStringLiteral("Ю")}};
    EXPECT_EQ(duvu, expected);
    EXPECT_TRUE(Utils::transliterationAlternatives(QStringLiteral("Duvu1")).empty());
    EXPECT_EQ(Utils::transliterationAlternatives(QString(60, QLatin1Char('a'))).size(), 50u);
    const auto cyrillic = Utils::transliterationAlternatives(QStringLiteral("ья"));
    ASSERT_EQ(cyrillic.size(), 2u);
    EXPECT_EQ(cyrillic[0], (QStringList{"i", "j", "y", ""}));
    EXPECT_EQ(cyrillic[1], (QStringList{"ia", "ja", "ya"}));
}

TEST(TextUtils, trimmedWithBounds)
{
    struct
    {
        QString text;
        QString trimmed;
        int start;
        int end;
    } cases[] = {
        {"  ab c \n", "ab c", 2, 6},
        {"abc", "abc", 0, 3},
        {" \t\n ", "", 4, 4},
        {"", "", 0, 0},
    };
    for (const auto& c : cases)
    {
        int start = -1;
        int end = -1;
        EXPECT_EQ(Utils::trimmedWithBounds(c.text, &start, &end), c.trimmed);
        EXPECT_EQ(start, c.start) << c.text.toStdString();
        EXPECT_EQ(end, c.end) << c.text.toStdString();
    }
}

TEST(TextUtils, chatTypeByAimId)
{
    auto model = Logic::GetContactListModel();
    model->setKind(QStringLiteral("both@chat"), {true, true, false});
    model->setKind(QStringLiteral("group@chat"), {true, false, false});
    model->setKind(QStringLiteral("thread1"), {false, false, true});
    EXPECT_EQ(Utils::chatTypeByAimId(QStringLiteral("both@chat")), "channel");
    EXPECT_EQ(Utils::chatTypeByAimId(QStringLiteral("group@chat")), "group");
    EXPECT_EQ(Utils::chatTypeByAimId(QStringLiteral("thread1")), "thread");
    EXPECT_EQ(Utils::chatTypeByAimId(QStringLiteral("someone")), "chat");
}

using GalleryStat = DispatcherTest;

TEST_F(GalleryStat, carriesCategoryThenChatType)
{
    EXPECT_EQ(dispatcher()->sendStatsEvent(1, {}), -1) << "statistics are off in the built-in configuration";
    auto overrides = std::make_shared<config::external_configuration>();
    overrides->feature_overrides.emplace_back(config::features::statistics, true);
    config::set_external_configuration(overrides, false);
    struct Reset
    {
        ~Reset() { config::reset_external_configuration(); }
    } reset;
    Logic::GetContactListModel()->setKind(QStringLiteral("g@chat"), {true, false, false});
    Utils::sendGalleryMediaActionStat(std::nullopt, QStringLiteral("g@chat"));
    Utils::sendGalleryMediaActionStat(std::string(), QStringLiteral("g@chat"));
    Utils::sendGalleryMediaActionStat(std::string("photo"), QStringLiteral("g@chat"));
    flush();
    const auto sent = core_->received("stats");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].collection.value("event").toInt(), 56001);
    const auto props = sent[0].collection.value("props").toArray();
    ASSERT_EQ(props.size(), 2);
    EXPECT_EQ(props[0].toObject(), (QJsonObject{{"name", "category"}, {"value", "photo"}}));
    EXPECT_EQ(props[1].toObject(), (QJsonObject{{"name", "chat_type"}, {"value", "group"}}));
}

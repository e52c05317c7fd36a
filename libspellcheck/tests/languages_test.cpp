#include <gtest/gtest.h>

#include <map>

#include <QLocale>
#include <QSet>

#include "libspellcheck/src/Languages.h"

using namespace SpellChecking;

TEST(Languages, interfaceLanguagesAndTheirScripts)
{
    struct Case
    {
        QStringList ui;
        QStringList languages;
        QVector<QChar::Script> scripts;
    };
    const Case cases[] = {
        {{"en-US", "en-GB", "ru"}, {"en", "ru"}, {QChar::Script_Latin, QChar::Script_Cyrillic}},
        {{"ru_RU", "uk-UA"}, {"ru", "uk"}, {QChar::Script_Cyrillic}},
        // the later of the two separators cuts
        {{"zh-Hant_TW"}, {"zh-Hant"}, {QChar::Script_Common}},
        {{"ja"}, {"ja"}, {QChar::Script_Common}},
        {{"zh"}, {"zh"}, {QChar::Script_Common}},
        {{"ja-JP", "he"}, {"he", "ja"}, {QChar::Script_Hebrew}},
        {{"xx-YY"}, {"xx"}, {QChar::Script_Common}},
        {{}, {}, {QChar::Script_Common}},
    };
    for (const auto& c : cases)
    {
        const auto languages = languagesOf(c.ui);
        EXPECT_EQ(languages, c.languages) << c.ui.join(u',').toStdString();
        EXPECT_EQ(scriptsOf(languages), c.scripts) << c.ui.join(u',').toStdString();
    }
    EXPECT_EQ(systemLanguages(), languagesOf(QLocale::system().uiLanguages()));
    EXPECT_FALSE(systemScripts().isEmpty());
}

TEST(Languages, tableHoldsEveryCodeOnce)
{
    const auto& table = languageTable();
    EXPECT_EQ(table.size(), 239u);
    std::map<QChar::Script, int> perScript;
    QSet<QString> codes;
    for (const auto& row : table)
    {
        ++perScript[row.script];
        codes.insert(QString::fromLatin1(row.code));
    }
    EXPECT_EQ(codes.size(), 239);
    EXPECT_EQ(perScript[QChar::Script_Latin], 123);
    EXPECT_EQ(perScript[QChar::Script_Cyrillic], 28);
    EXPECT_EQ(perScript[QChar::Script_Arabic], 52);
    EXPECT_EQ(perScript[QChar::Script_Devanagari], 6);
}

TEST(Languages, scriptsOfCodesAndTexts)
{
    EXPECT_EQ(scriptOfLanguage(u"ru_RU"), QChar::Script_Cyrillic);
    EXPECT_EQ(scriptOfLanguage(u"fa"), QChar::Script_Arabic);
    EXPECT_EQ(scriptOfLanguage(u"ka-GE"), QChar::Script_Georgian);
    EXPECT_EQ(scriptOfLanguage(u"EN"), QChar::Script_Common);
    EXPECT_EQ(scriptOfLanguage(u""), QChar::Script_Common);

    EXPECT_EQ(scriptOfText(u"12, abc"), QChar::Script_Latin);
    EXPECT_EQ(scriptOfText(u"1 \u0434\u0430"), QChar::Script_Cyrillic);
    EXPECT_EQ(scriptOfText(u"12 !"), QChar::Script_Common);
    // a letter outside the basic plane: Gothic
    EXPECT_EQ(scriptOfText(QString::fromUcs4(U"\U00010330")), QChar::Script_Gothic);
}

TEST(Languages, mixedScripts)
{
    struct Case
    {
        QString text;
        bool mixed;
    };
    const Case cases[] = {
        // a stress mark after a Cyrillic vowel
        {QString::fromUtf8("\xD0\xBC\xD0\xB0\xCC\x81\xD0\xBC\xD0\xB0"), false},
        {QStringLiteral("abc"), false},
        {QStringLiteral("abc1"), true},
        {QStringLiteral("don't"), true},
        {QString(), true},
        {QStringLiteral("123"), false},
        {QString::fromUtf8("ab\xD0\xB2"), true},
        {QString::fromUcs4(U"\U00010330\U00010331"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasMixedScripts(c.text), c.mixed) << c.text.toStdString();
}

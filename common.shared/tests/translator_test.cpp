#include <gtest/gtest.h>

#include "common.shared/translator_base.h"

using translate::translator_base;

namespace
{
    class fixed_language : public translator_base
    {
    public:
        explicit fixed_language(const char* _lang) : lang_(QString::fromLatin1(_lang)) {}
        QString getLang() const override { return lang_; }

    private:
        QString lang_;
    };

    // Keeps the process's default locale unchanged for the other tests.
    class Translator : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            saved_ = QLocale();
            fixed_language("en").initTranslations();
        }
        void TearDown() override { QLocale::setDefault(saved_); }

        static QString at(const QDateTime& _t)
        {
            return QStringLiteral(" at ") + QLocale::system().toString(_t.time(), QLocale::ShortFormat);
        }

        QLocale saved_;
    };
} // namespace

TEST_F(Translator, LanguageFromLocaleName)
{
    EXPECT_EQ(translator_base::langFromLocaleName(QStringLiteral("pt_BR")), QStringLiteral("pt"));
    EXPECT_EQ(translator_base::langFromLocaleName(QStringLiteral("ru_RU")), QStringLiteral("ru"));
    EXPECT_EQ(translator_base::langFromLocaleName(QStringLiteral("ja_JP")), QStringLiteral("en"));
    EXPECT_EQ(translator_base::langFromLocaleName(QString()), QStringLiteral("en"));
    EXPECT_EQ(translator_base::langFromLocaleName(QStringLiteral("C")), QStringLiteral("en"));
    EXPECT_EQ(translator_base::supportedLanguages().size(), 11);
    EXPECT_EQ(translator_base::supportedLanguages().first(), QStringLiteral("ru"));
    EXPECT_TRUE(translator_base::supportedLanguages().contains(translator_base().getLang()));
}

TEST_F(Translator, LocaleNames)
{
    EXPECT_EQ(fixed_language("en").localeName(), QStringLiteral("en-us"));
    EXPECT_EQ(fixed_language("ru").localeName(), QStringLiteral("ru-ru"));
    EXPECT_EQ(fixed_language("de").getLocale().language(), QLocale::German);
}

TEST_F(Translator, InstallSetsDefaultLocale)
{
    fixed_language("de").initTranslations(); // no translation file: keys stay English
    EXPECT_EQ(QLocale().language(), QLocale::German);
    EXPECT_EQ(fixed_language("de").weekdayText(QDate(2024, 3, 4)), QStringLiteral("on Monday"));
}

TEST_F(Translator, DatePatterns)
{
    struct pattern_case
    {
        const char* lang;
        const char* without_year;
        const char* with_year;
    };
    const pattern_case cases[] = {
        {"en", "MMM d", "MMM d, yyyy"},
        {"ja", "MMM d", "MMM d, yyyy"},
        {"ru", "d MMM", "d MMM yyyy"},
        {"de", "d. MMM", "d. MMM yyyy"},
        {"pt", "d 'de' MMMM", "d 'de' MMMM 'de' yyyy"},
        {"fr", "Le d MMM", "Le d MMM yyyy"},
        {"es", "d 'de' MMM", "d 'de' MMM 'de' yyyy"},
        {"zh", "MMMd'day'", "yyyy'year'MMMd'day'"},
        {"vi", "'day' d MMM", "'day' d MMM 'year' yyyy"},
    };
    for (const auto& c : cases)
    {
        const fixed_language t(c.lang);
        EXPECT_EQ(t.dateFormatWithoutYear(), QString::fromLatin1(c.without_year)) << c.lang;
        EXPECT_EQ(t.dateFormatWithYear(), QString::fromLatin1(c.with_year)) << c.lang;
    }
}

TEST_F(Translator, FormatDate)
{
    const fixed_language en("en");
    EXPECT_EQ(en.formatDate(QDate(2023, 3, 5), true), QStringLiteral("Mar 5"));
    EXPECT_EQ(en.formatDate(QDate(2023, 3, 5), false), QStringLiteral("Mar 5, 2023"));
}

TEST_F(Translator, RelativeDateTimes)
{
    const fixed_language en("en");
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));

    const QDateTime morning(QDate(2024, 3, 10), QTime(9, 5));
    EXPECT_EQ(en.formatRelativeDateTime(morning, true, now), QStringLiteral("today") + at(morning));

    const QDateTime lastYearEve(QDate(2023, 12, 31), QTime(23, 59));
    const QDateTime newYear(QDate(2024, 1, 1), QTime(0, 10));
    EXPECT_EQ(en.formatRelativeDateTime(lastYearEve, true, newYear), QStringLiteral("yesterday") + at(lastYearEve));

    const QDateTime thursday(QDate(2024, 3, 7), QTime(8, 0));
    EXPECT_EQ(en.formatRelativeDateTime(thursday, true, now), QStringLiteral("on Thursday") + at(thursday));

    const QDateTime future(QDate(2024, 3, 13), QTime(18, 30)); // a Wednesday
    EXPECT_EQ(en.formatRelativeDateTime(future, true, now), QStringLiteral("on Wednesday") + at(future));

    const QDateTime february(QDate(2024, 2, 9), QTime(7, 0));
    EXPECT_EQ(en.formatRelativeDateTime(february, true, now), QStringLiteral("Feb 9") + at(february));

    const QDateTime longAgo = now.addDays(-400);
    EXPECT_EQ(en.formatRelativeDateTime(longAgo, true, now), QStringLiteral("a long time ago"));
    EXPECT_EQ(en.formatRelativeDateTime(longAgo, false, now), QStringLiteral("Feb 4, 2023"));

    EXPECT_EQ(en.weekdayText(QDate()), QStringLiteral("recently"));
}

TEST(PluralForm, Rules)
{
    const QString one = QStringLiteral("one"), few = QStringLiteral("few"), many = QStringLiteral("many"),
                  ends = QStringLiteral("endsInOne");
    struct plural_case
    {
        int64_t n;
        const QString& expected;
    };
    const plural_case cases[] = {
        {1, one},   {21, ends},  {101, ends}, {2, few},  {3, few},   {4, few},   {22, few},  {104, few},  {11, many}, {12, many},
        {14, many}, {112, many}, {0, many},   {5, many}, {10, many}, {20, many}, {25, many}, {111, many}, {-1, many},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translate::plural_form(c.n, one, few, many, ends), c.expected) << c.n;
}

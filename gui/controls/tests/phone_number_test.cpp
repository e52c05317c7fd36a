#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/cache/countries.h"
#include "gui/main_window/contact_list/CountryListModel.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/PhoneFormatter.h"
#include "gui/utils/PhoneValidator.h"
#include "gui/utils/country_utils.h"

TEST(CountryTable, rowsAndSpecialCodes)
{
    const auto& table = Utils::getCountryTable();
    ASSERT_EQ(table.size(), 231u);
    EXPECT_EQ(&table, &Utils::getCountryTable());
    EXPECT_EQ(table.front().name, QStringLiteral("Afghanistan"));
    EXPECT_EQ(table.front().phoneCode, 93);
    EXPECT_EQ(table.front().iso, u"af");
    EXPECT_EQ(table.back().name, QStringLiteral("Zimbabwe"));
    EXPECT_EQ(table.back().phoneCode, 263);
    EXPECT_EQ(table.back().iso, u"zw");

    const auto find = [&table](const char* _name) -> const Utils::Country*
    {
        for (const auto& c : table)
        {
            if (c.name == QLatin1String(_name))
                return &c;
        }
        return nullptr;
    };
    const std::tuple<const char*, int, const char16_t*> rows[] = {
        {"Jamaica", 1876, u"jm"}, {"Kosovo", 383, u"xk"}, {"South Ossetia", 995, u"ge"}, {"Russia", 7, u"ru"}, {"Kazakhstan", 7, u"kz"}};
    for (const auto& [name, code, iso] : rows)
    {
        const auto row = find(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->phoneCode, code) << name;
        EXPECT_EQ(row->iso, QStringView(iso)) << name;
    }
    const auto uruguay = find("Uruguay") - table.data();
    EXPECT_EQ(table[uruguay + 1].name, QStringLiteral("U.S. Virgin Islands"));
    EXPECT_EQ(table[uruguay + 2].name, QStringLiteral("Uzbekistan"));
    for (const auto& c : table)
    {
        ASSERT_EQ(c.iso.size(), 2) << c.name.toStdString();
        EXPECT_EQ(c.iso.toString(), c.iso.toString().toLower());
    }
}

TEST(CountryTable, lookups)
{
    EXPECT_EQ(Utils::getCountryNameByIso(QStringLiteral("AF")), QStringLiteral("Afghanistan"));
    EXPECT_EQ(Utils::getCountryNameByIso(QStringLiteral("af")), QStringLiteral("Afghanistan"));
    EXPECT_EQ(Utils::getCountryNameByIso(QStringLiteral("xx")), QString());
    // the first row with the code wins
    EXPECT_EQ(Utils::getCountryNameByIso(QStringLiteral("ge")), QStringLiteral("Georgia"));
    EXPECT_EQ(Utils::getCountryIsoByName(QStringLiteral("afghanistan")), QStringLiteral("af"));
    EXPECT_EQ(Utils::getCountryIsoByName(QStringLiteral("Atlantis")), QString());

    const auto codes = Utils::getCountryCodes();
    EXPECT_EQ(codes.size(), 231);
    EXPECT_EQ(codes.value(QStringLiteral("Kazakhstan")), QStringLiteral("+7"));
    EXPECT_EQ(codes.value(QStringLiteral("Russia")), QStringLiteral("+7"));
    EXPECT_EQ(codes.value(QStringLiteral("Afghanistan")), QStringLiteral("+93"));

    EXPECT_EQ(Utils::getFlagEmojiName(QStringLiteral("Germany")), QStringLiteral("de"));
    EXPECT_EQ(Utils::getFlagEmojiName(QStringLiteral("Atlantis")), QString());

    const auto model = Logic::getCountryModel();
    EXPECT_EQ(model->getCountryByCode(QStringLiteral("+7")).first, QStringLiteral("Russia"));
    EXPECT_EQ(model->getCountryByCode(QStringLiteral("+1")).first, QStringLiteral("Canada"));
    EXPECT_EQ(model->getCountryByCode(QStringLiteral("+999")), Logic::CountryListModel::CountryPair());
    EXPECT_EQ(model->getCountryByName(QStringLiteral("Germany")).second, QStringLiteral("+49"));
}

TEST(PhoneFormatting, displayForms)
{
    const std::pair<const char*, const char*> cases[] = {
        {"71234567890", "+7 123 456-78-90"},
        {"12345678901", "+1 234 567-89-01"},
        {"42012345678", "+420 12 345-678"},
        {"420123456789", "+420 123 456-789"},
        {"380123456789", "+380 12 345-67-89"},
        {"375123456789", "+375 12 345-67-89"},
        {"441234567890", "+44 1234 567-890"},
        {"2341234567890", "+234 123 456-78-90"},
        {"4912345678901", "+49 1234 567-89-01"},
        {"123", "+123"},
        {"abc", "+"},
        {"71234567890 #12", "+7 123 456-78-90 #12"},
        // a digit before "#" belongs to the number
        {"79001234567#12", "+7 900 123-45-67 #12"},
        {"991234567890", "+991234567890"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Utils::formatPhoneNumber(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;

    // with the country code written out, the phone library formats it
    QString international;
    EXPECT_TRUE(Utils::formatPhoneInternational(QStringLiteral("+71234567890"), international));
    EXPECT_FALSE(Utils::formatPhoneInternational(QStringLiteral("71234567890"), international));
    EXPECT_EQ(Utils::formatPhoneNumber(QStringLiteral("+71234567890")), international);
    QString out;
    EXPECT_FALSE(Utils::formatPhoneByCountryTable(QString(), out));
}

TEST(PhoneFormatting, splitAndAsYouType)
{
    QString code;
    QString number;
    EXPECT_TRUE(Utils::splitPhoneNumber(QStringLiteral("+7 912 345 67 89"), code, number));
    EXPECT_EQ(code, QStringLiteral("+7"));
    EXPECT_EQ(number, QStringLiteral("9123456789"));
    EXPECT_FALSE(Utils::splitPhoneNumber(QString(), code, number));
    EXPECT_FALSE(Utils::splitPhoneNumber(QStringLiteral("9123456789"), code, number));

    EXPECT_EQ(Utils::formatNationalPhoneAsYouType(QString(), QStringLiteral("912")), QStringLiteral("912"));
    EXPECT_EQ(Utils::formatNationalPhoneAsYouType(QStringLiteral("+999"), QStringLiteral("912")), QStringLiteral("912"));
    const QString formatted = Utils::formatNationalPhoneAsYouType(QStringLiteral("+7"), QStringLiteral("9123456789"));
    EXPECT_FALSE(formatted.contains(QStringLiteral("+7")));
    QString digits = formatted;
    Utils::digitsOnly(digits);
    EXPECT_EQ(digits, QStringLiteral("9123456789"));
    EXPECT_NE(formatted, digits);
}

TEST(PhoneValidator, table)
{
    struct Case
    {
        const char* input;
        bool isCode;
        bool detect;
        QValidator::State state;
        const char* output;
        bool fullNumber;
    };
    const Case cases[] = {
        {"+7 (912) 345-67-89", false, true, QValidator::Invalid, "+7 (912) 345-67-89", true},
        {"(912) 345-67-89", false, true, QValidator::Acceptable, "9123456789", false},
        {"+7", true, true, QValidator::Acceptable, "+7", false},
        {"7+", true, false, QValidator::Invalid, "7+", false},
        {"+912", false, false, QValidator::Acceptable, "912", false},
        {"   ", false, false, QValidator::Acceptable, "", false},
        {"", true, true, QValidator::Acceptable, "", false},
        {"12a", false, false, QValidator::Invalid, "12a", false},
    };
    for (const auto& c : cases)
    {
        Utils::PhoneValidator validator(nullptr, c.isCode, c.detect);
        QSignalSpy full(&Utils::InterConnector::instance(), &Utils::InterConnector::fullPhoneNumber);
        QString input = QString::fromUtf8(c.input);
        int pos = 0;
        EXPECT_EQ(validator.validate(input, pos), c.state) << c.input;
        EXPECT_EQ(input, QString::fromUtf8(c.output)) << c.input;
        ASSERT_EQ(full.count(), c.fullNumber ? 1 : 0) << c.input;
        if (c.fullNumber)
        {
            EXPECT_EQ(full.at(0).at(0).toString(), QStringLiteral("+7"));
            EXPECT_EQ(full.at(0).at(1).toString(), QStringLiteral("9123456789"));
        }
    }
}

#pragma once

#include <map>

#include <QString>

namespace Utils
{
    // The dialling codes the table formatter knows, by key ("RU_KZ" -> "7").
    std::map<QString, QString> phoneCountryCodes();

    // The display form of a phone number: libphonenumber for numbers with their country code,
    // else the layouts of the table. Empty stays empty.
    QString formatPhoneNumber(const QString& _phone);
    bool formatPhoneInternational(const QString& _phone, QString& _out);
    // False only for an empty input.
    bool formatPhoneByCountryTable(const QString& _phone, QString& _out);
    // The national part formatted as typed for the country of _code ("+7"); never holds the code.
    QString formatNationalPhoneAsYouType(const QString& _code, const QString& _phone);
    // "+" and the country calling code, and the national number; false when it does not parse.
    bool splitPhoneNumber(const QString& _phone, QString& _code, QString& _national);
    // Keeps the digits only.
    void digitsOnly(QString& _text);
} // namespace Utils

namespace PhoneFormatter
{
    inline QString formatted(const QString& _phone)
    {
        return Utils::formatPhoneNumber(_phone);
    }
} // namespace PhoneFormatter

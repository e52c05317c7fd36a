#include "gui/utils/PhoneFormatter.h"

#include <memory>

#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>

#include "gui/cache/countries.h"
#include "gui/main_window/contact_list/CountryListModel.h"

namespace Utils
{
    namespace phone_format_detail
    {
        using i18n::phonenumbers::PhoneNumber;
        using i18n::phonenumbers::PhoneNumberUtil;

        // " ddd-dd-dd" from _from
        QString tailOf7(const QString& _d, int _from)
        {
            return QLatin1Char(' ') + _d.mid(_from, 3) + QLatin1Char('-') + _d.mid(_from + 3, 2) + QLatin1Char('-') + _d.mid(_from + 5, 2);
        }

        // " ddd-ddd" from _from
        QString tailOf6(const QString& _d, int _from)
        {
            return QLatin1Char(' ') + _d.mid(_from, 3) + QLatin1Char('-') + _d.mid(_from + 3, 3);
        }

        QString byLayout(const QString& _d)
        {
            const auto plus = QStringLiteral("+");
            switch (_d.size())
            {
            case 11:
                if (_d.startsWith(u'7') || _d.startsWith(u'1'))
                    return plus + _d.left(1) + QLatin1Char(' ') + _d.mid(1, 3) + tailOf7(_d, 4);
                if (_d.startsWith(u"420"))
                    return plus + _d.left(3) + QLatin1Char(' ') + _d.mid(3, 2) + tailOf6(_d, 5);
                break;
            case 12:
                if (_d.startsWith(u"420"))
                    return plus + _d.left(3) + QLatin1Char(' ') + _d.mid(3, 3) + tailOf6(_d, 6);
                if (_d.startsWith(u"380") || _d.startsWith(u"375") || _d.startsWith(u"998"))
                    return plus + _d.left(3) + QLatin1Char(' ') + _d.mid(3, 2) + tailOf7(_d, 5);
                if (_d.startsWith(u"44"))
                    return plus + _d.left(2) + QLatin1Char(' ') + _d.mid(2, 4) + tailOf6(_d, 6);
                break;
            case 13:
                if (_d.startsWith(u"234"))
                    return plus + _d.left(3) + QLatin1Char(' ') + _d.mid(3, 3) + tailOf7(_d, 6);
                if (_d.startsWith(u"49"))
                    return plus + _d.left(2) + QLatin1Char(' ') + _d.mid(2, 4) + tailOf7(_d, 6);
                break;
            default:
                break;
            }
            return {};
        }
    } // namespace phone_format_detail

    std::map<QString, QString> phoneCountryCodes()
    {
        return {
            {QStringLiteral("RU_KZ"), QStringLiteral("7")}, {QStringLiteral("UA"), QStringLiteral("380")},
            {QStringLiteral("BY"), QStringLiteral("375")},  {QStringLiteral("UZ"), QStringLiteral("998")},
            {QStringLiteral("US"), QStringLiteral("1")},    {QStringLiteral("UK"), QStringLiteral("44")},
            {QStringLiteral("NG"), QStringLiteral("234")},  {QStringLiteral("DE"), QStringLiteral("49")},
            {QStringLiteral("CZ"), QStringLiteral("420")},
        };
    }

    void digitsOnly(QString& _text)
    {
        QString result;
        result.reserve(_text.size());
        for (QChar c : std::as_const(_text))
        {
            if (c.isDigit())
                result.append(c);
        }
        _text = result;
    }

    QString formatPhoneNumber(const QString& _phone)
    {
        if (_phone.isEmpty())
            return {};
        QString out;
        if (formatPhoneInternational(_phone, out))
            return out;
        formatPhoneByCountryTable(_phone, out);
        return out;
    }

    bool formatPhoneInternational(const QString& _phone, QString& _out)
    {
        using namespace phone_format_detail;
        const auto util = PhoneNumberUtil::GetInstance();
        PhoneNumber number;
        if (util->ParseAndKeepRawInput(_phone.toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
            return false;
        std::string formatted;
        util->FormatInOriginalFormat(number, "ZZ", &formatted);
        _out = QString::fromStdString(formatted);
        return true;
    }

    bool formatPhoneByCountryTable(const QString& _phone, QString& _out)
    {
        if (_phone.isEmpty())
            return false;
        QString number = _phone;
        QString extension;
        const int hash = _phone.indexOf(QLatin1Char('#'));
        if (hash >= 0)
        {
            extension = _phone.mid(hash);
            digitsOnly(extension);
            number = _phone.left(hash);
            // the blank of the " #" form; a digit there belongs to the number
            if (!number.isEmpty() && number.back().isSpace())
                number.chop(1);
        }
        digitsOnly(number);
        _out = phone_format_detail::byLayout(number);
        if (_out.isEmpty())
            _out = QLatin1Char('+') + number;
        if (hash >= 0)
            _out += QStringLiteral(" #") + extension;
        return true;
    }

    QString formatNationalPhoneAsYouType(const QString& _code, const QString& _phone)
    {
        using namespace phone_format_detail;
        if (_code.isEmpty() || _phone.isEmpty())
            return _phone;
        const QString name = Logic::getCountryModel()->getCountryByCode(_code).first;
        if (name.isEmpty())
            return _phone;
        QString region;
        for (const auto& country : getCountryTable())
        {
            if (country.name == name)
            {
                region = country.iso.toString().toUpper();
                break;
            }
        }
        if (region.isEmpty())
            return _phone;
        std::unique_ptr<i18n::phonenumbers::AsYouTypeFormatter> formatter(
            PhoneNumberUtil::GetInstance()->GetAsYouTypeFormatter(region.toStdString()));
        std::string last;
        for (QChar c : _phone)
        {
            if (c.isDigit())
                formatter->InputDigit(static_cast<char32_t>(c.unicode()), &last);
        }
        if (last.empty())
            return {};
        QString result = QString::fromStdString(last);
        result.remove(_code);
        return result.trimmed();
    }

    bool splitPhoneNumber(const QString& _phone, QString& _code, QString& _national)
    {
        using namespace phone_format_detail;
        if (_phone.isEmpty())
            return false;
        PhoneNumber number;
        if (PhoneNumberUtil::GetInstance()->ParseAndKeepRawInput(_phone.toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
            return false;
        if (number.has_country_code())
            _code = QLatin1Char('+') + QString::number(number.country_code());
        if (number.has_national_number())
            _national = QString::number(static_cast<qulonglong>(number.national_number()));
        return true;
    }
} // namespace Utils

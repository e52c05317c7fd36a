#include "gui/utils/country_utils.h"

#include "gui/cache/countries.h"

namespace Utils
{
    QString getCountryIsoByName(const QString& _name)
    {
        for (const auto& country : getCountryTable())
        {
            if (country.name.compare(_name, Qt::CaseInsensitive) == 0)
                return country.iso.toString();
        }
        return {};
    }

    QString getCountryNameByIso(const QString& _iso)
    {
        for (const auto& country : getCountryTable())
        {
            if (country.iso.compare(_iso, Qt::CaseInsensitive) == 0)
                return country.name;
        }
        return {};
    }

    QMap<QString, QString> getCountryCodes()
    {
        QMap<QString, QString> result;
        for (const auto& country : getCountryTable())
            result.insert(country.name, QLatin1Char('+') + QString::number(country.phoneCode));
        return result;
    }

    QString getFlagEmojiName(const QString& _countryName)
    {
        const QString iso = getCountryIsoByName(_countryName);
        if (iso.size() != 2)
            return {};
        // regional indicator symbols A..Z start at U+1F1E6
        QStringList parts;
        for (QChar letter : iso)
            parts.push_back(QString::number(0x1F1E6 + (letter.toLower().unicode() - u'a'), 16));
        return parts.join(QLatin1Char('-'));
    }
} // namespace Utils

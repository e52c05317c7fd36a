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
        // the catalogue names region flags by their two-letter code
        const QString iso = getCountryIsoByName(_countryName);
        return iso.size() == 2 ? iso.toLower() : QString();
    }
} // namespace Utils

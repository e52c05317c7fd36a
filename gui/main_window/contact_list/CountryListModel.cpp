#include "gui/main_window/contact_list/CountryListModel.h"

#include <QCoreApplication>

#include "gui/cache/countries.h"

namespace Logic
{
    CountryListModel::CountryPair CountryListModel::getCountryByName(const QString& _name) const
    {
        for (const auto& country : Utils::getCountryTable())
        {
            if (country.name == _name)
                return {country.name, QLatin1Char('+') + QString::number(country.phoneCode)};
        }
        return {};
    }

    CountryListModel::CountryPair CountryListModel::getCountryByCode(const QString& _code) const
    {
        if (_code == u"+7")
            return {QCoreApplication::translate("countries", "Russia"), _code};
        for (const auto& country : Utils::getCountryTable())
        {
            if (QLatin1Char('+') + QString::number(country.phoneCode) == _code)
                return {country.name, _code};
        }
        return {};
    }

    CountryListModel* getCountryModel()
    {
        static CountryListModel model;
        return &model;
    }
} // namespace Logic

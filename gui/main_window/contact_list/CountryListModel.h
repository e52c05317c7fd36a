#pragma once

#include <QObject>
#include <QPair>
#include <QString>

namespace Logic
{
    // The countries of the built-in table for the country chooser.
    class CountryListModel : public QObject
    {
        Q_OBJECT

    public:
        using CountryPair = QPair<QString, QString>;

        // (name, "+code") of the country so named; empty when there is none.
        CountryPair getCountryByName(const QString& _name) const;
        // (name, "+code") of the first country with the code; "+7" is always Russia.
        CountryPair getCountryByCode(const QString& _code) const;
        QString countryNameByCode(const QString& _code) const { return getCountryByCode(_code).first; }

        // The pair chosen in the country dialog.
        CountryPair selectedCountry() const { return selected_; }
        void setSelectedCountry(const CountryPair& _country) { selected_ = _country; }

    private:
        CountryPair selected_;
    };

    CountryListModel* getCountryModel();
} // namespace Logic

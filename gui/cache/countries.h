#pragma once

#include <vector>

#include <QString>
#include <QStringView>

namespace Utils
{
    struct Country
    {
        // the calling code without "+"
        int phoneCode = 0;
        // the English name translated in the context "countries"
        QString name;
        // two lower-case letters
        QStringView iso;
    };

    // The countries and territories with their calling codes, in name order; built on first use
    // (the names keep the language of that moment) and the same object afterwards.
    const std::vector<Country>& getCountryTable();
} // namespace Utils

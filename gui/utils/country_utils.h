#pragma once

#include <QMap>
#include <QString>

namespace Utils
{
    // The ISO code of the first country whose name equals _name ignoring case; empty when none.
    QString getCountryIsoByName(const QString& _name);
    // The name of the first country whose ISO code equals _iso ignoring case; empty when none.
    QString getCountryNameByIso(const QString& _iso);
    // Every country's name to "+" and its calling code, ordered by name.
    QMap<QString, QString> getCountryCodes();
    // The emoji-catalogue name of the country's flag: its two regional indicators; empty when unknown.
    QString getFlagEmojiName(const QString& _countryName);
} // namespace Utils

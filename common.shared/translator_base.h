#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace translate
{
    // Chooses the interface language, installs its translations and writes the date texts.
    // Texts are looked up in the translation context "date"; the English texts are the keys.
    class translator_base
    {
    public:
        virtual ~translator_base();

        // Installs the translations for getLang().
        virtual void initTranslations();
        // Two-letter code of the system locale when supported, else "en".
        virtual QString getLang() const;

        // Makes the language the default locale and (re)installs the translator for it.
        void installTranslations(const QString& _lang);

        static const QStringList& supportedLanguages();
        // The supported two-letter language of a locale name such as "pt_BR"; "en" otherwise.
        static QString langFromLocaleName(const QString& _localeName);

        QLocale getLocale() const;
        // For example "ru-ru".
        QString localeName() const;

        QString dateFormatWithoutYear() const;
        QString dateFormatWithYear() const;

        // The date in the default locale.
        QString formatDate(const QDate& _date, bool _withoutYear) const;
        // "today", "yesterday", a weekday, "a long time ago" or a date, with " at " and the time where it helps.
        QString formatRelativeDateTime(const QDateTime& _dateTime, bool _allowLongAgo) const;
        QString formatRelativeDateTime(const QDateTime& _dateTime, bool _allowLongAgo, const QDateTime& _now) const;
        // "on Monday" to "on Sunday"; "recently" for an invalid date.
        QString weekdayText(const QDate& _date) const;
    };

    // The form of a word for the number _n: one, a few, many, or numbers ending in one (21, 101).
    QString plural_form(int64_t _n, const QString& _one, const QString& _few, const QString& _many, const QString& _endsInOne);
} // namespace translate

#include "common.shared/translator_base.h"

#include <QCoreApplication>
#include <QTranslator>

namespace translate
{
    namespace
    {
        QTranslator& translator()
        {
            static QTranslator instance;
            return instance;
        }
    } // namespace

    translator_base::~translator_base() = default;

    void translator_base::initTranslations()
    {
        installTranslations(getLang());
    }

    QString translator_base::getLang() const
    {
        return langFromLocaleName(QLocale::system().name());
    }

    QString translator_base::langFromLocaleName(const QString& _localeName)
    {
        const QString lang = _localeName.left(2);
        if (lang.isEmpty() || !supportedLanguages().contains(lang))
            return QStringLiteral("en");
        return lang;
    }

    void translator_base::installTranslations(const QString& _lang)
    {
        QLocale::setDefault(QLocale(_lang));
        // A missing translation file leaves the translator empty: the English keys are shown.
        auto& t = translator();
        (void)t.load(_lang, QStringLiteral(":/translations"));
        if (QCoreApplication::instance())
            QCoreApplication::installTranslator(&t);
    }

    const QStringList& translator_base::supportedLanguages()
    {
        static const QStringList languages = {
            QStringLiteral("ru"), QStringLiteral("en"), QStringLiteral("uk"), QStringLiteral("de"),
            QStringLiteral("pt"), QStringLiteral("cs"), QStringLiteral("fr"), QStringLiteral("zh"),
            QStringLiteral("tr"), QStringLiteral("vi"), QStringLiteral("es"),
        };
        return languages;
    }

    QLocale translator_base::getLocale() const
    {
        return QLocale(getLang());
    }

    QString translator_base::localeName() const
    {
        return getLocale().name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
    }

    QString translator_base::dateFormatWithoutYear() const
    {
        const QString lang = getLang();
        if (lang == QLatin1String("ru") || lang == QLatin1String("uk") || lang == QLatin1String("tr"))
            return QStringLiteral("d MMM");
        if (lang == QLatin1String("de") || lang == QLatin1String("cs"))
            return QStringLiteral("d. MMM");
        if (lang == QLatin1String("pt"))
            return QStringLiteral("d 'de' MMMM");
        if (lang == QLatin1String("fr"))
            return QStringLiteral("Le d MMM");
        if (lang == QLatin1String("zh"))
            return QStringLiteral("MMMd'") + QCoreApplication::translate("date", "day") + QStringLiteral("'");
        if (lang == QLatin1String("es"))
            return QStringLiteral("d 'de' MMM");
        if (lang == QLatin1String("vi"))
            return QStringLiteral("'") + QCoreApplication::translate("date", "day") + QStringLiteral("' d MMM");
        return QStringLiteral("MMM d");
    }

    QString translator_base::dateFormatWithYear() const
    {
        const QString lang = getLang();
        if (lang == QLatin1String("ru") || lang == QLatin1String("uk") || lang == QLatin1String("tr"))
            return QStringLiteral("d MMM yyyy");
        if (lang == QLatin1String("de") || lang == QLatin1String("cs"))
            return QStringLiteral("d. MMM yyyy");
        if (lang == QLatin1String("pt"))
            return QStringLiteral("d 'de' MMMM 'de' yyyy");
        if (lang == QLatin1String("fr"))
            return QStringLiteral("Le d MMM yyyy");
        if (lang == QLatin1String("zh"))
            return QStringLiteral("yyyy'") + QCoreApplication::translate("date", "year") + QStringLiteral("'MMMd'") +
                   QCoreApplication::translate("date", "day") + QStringLiteral("'");
        if (lang == QLatin1String("es"))
            return QStringLiteral("d 'de' MMM 'de' yyyy");
        if (lang == QLatin1String("vi"))
            return QStringLiteral("'") + QCoreApplication::translate("date", "day") + QStringLiteral("' d MMM '") +
                   QCoreApplication::translate("date", "year") + QStringLiteral("' yyyy");
        return QStringLiteral("MMM d, yyyy");
    }

    QString translator_base::formatDate(const QDate& _date, bool _withoutYear) const
    {
        return QLocale().toString(_date, _withoutYear ? dateFormatWithoutYear() : dateFormatWithYear());
    }

    QString translator_base::formatRelativeDateTime(const QDateTime& _dateTime, bool _allowLongAgo) const
    {
        return formatRelativeDateTime(_dateTime, _allowLongAgo, QDateTime::currentDateTime());
    }

    QString translator_base::formatRelativeDateTime(const QDateTime& _dateTime, bool _allowLongAgo, const QDateTime& _now) const
    {
        const qint64 days = _dateTime.date().daysTo(_now.date());
        const bool sameYear = _dateTime.date().year() == _now.date().year();

        QString result;
        if (days == 0)
            result = QCoreApplication::translate("date", "today");
        else if (days == 1)
            result = QCoreApplication::translate("date", "yesterday");
        else if (days < 7)
            result = weekdayText(_dateTime.date());
        else if (days > 365 && _allowLongAgo)
            result = QCoreApplication::translate("date", "a long time ago");
        else
            result = formatDate(_dateTime.date(), sameYear);

        if (sameYear || days < 7)
            result += QCoreApplication::translate("date", " at ") + QLocale::system().toString(_dateTime.time(), QLocale::ShortFormat);
        return result;
    }

    QString translator_base::weekdayText(const QDate& _date) const
    {
        switch (_date.dayOfWeek())
        {
        case Qt::Monday:
            return QCoreApplication::translate("date", "on Monday");
        case Qt::Tuesday:
            return QCoreApplication::translate("date", "on Tuesday");
        case Qt::Wednesday:
            return QCoreApplication::translate("date", "on Wednesday");
        case Qt::Thursday:
            return QCoreApplication::translate("date", "on Thursday");
        case Qt::Friday:
            return QCoreApplication::translate("date", "on Friday");
        case Qt::Saturday:
            return QCoreApplication::translate("date", "on Saturday");
        case Qt::Sunday:
            return QCoreApplication::translate("date", "on Sunday");
        default:
            return QCoreApplication::translate("date", "recently");
        }
    }

    QString plural_form(int64_t _n, const QString& _one, const QString& _few, const QString& _many, const QString& _endsInOne)
    {
        if (_n == 1)
            return _one;
        const int64_t mod10 = _n % 10;
        const int64_t mod100 = _n % 100;
        if (mod10 == 1 && mod100 != 11)
            return _endsInOne;
        if (mod10 >= 1 && mod10 <= 4)
            return (mod100 >= 11 && mod100 <= 19) ? _many : _few;
        return _many;
    }
} // namespace translate

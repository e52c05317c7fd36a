#include "gui/utils/translator.h"

#include <QLocale>

#include "gui/cache/countries.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/utils/gui_coll_helper.h"

namespace Utils
{
    QString Translator::getLang() const
    {
        const QString system = langFromLocaleName(systemLocaleName());
        const QString chosen = Ui::getGuiSettings()->getStringValue("language", system);
        // an empty stored language would leave the interface without one
        return chosen.isEmpty() ? system : chosen;
    }

    void Translator::init()
    {
        installTranslations(getLang());
    }

    void Translator::updateLocale()
    {
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("locale", localeName());
        dispatcher->postMessageToCore("set_locale", c.get());
    }

    QString Translator::getCurrentPhoneCode() const
    {
        const QString country = systemLocaleName().right(2).toLower();
        for (const auto& entry : getCountryTable())
        {
            if (entry.iso == country)
                return QLatin1Char('+') + QString::number(entry.phoneCode);
        }
        return QStringLiteral("+");
    }

    QString Translator::systemLocaleName() const
    {
        return QLocale::system().name();
    }

    Translator* getTranslator()
    {
        static Translator* translator = new Translator();
        return translator;
    }
} // namespace Utils

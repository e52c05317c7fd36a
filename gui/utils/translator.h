#pragma once

#include <QString>

#include "common.shared/translator_base.h"

namespace Utils
{
    // The interface language: the GUI setting "language", else the system's when supported.
    class Translator : public translate::translator_base
    {
    public:
        QString getLang() const override;
        // Installs the Qt translation of getLang().
        void init();
        // Tells the core the locale of the language ("set_locale").
        void updateLocale();
        // "+" and the telephone code of the system locale's country; "+" alone when unknown.
        QString getCurrentPhoneCode() const;

    protected:
        // The system locale's name (for example "de_DE"); tests replace it.
        virtual QString systemLocaleName() const;
    };

    Translator* getTranslator();
} // namespace Utils

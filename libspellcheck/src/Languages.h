#pragma once

#include <vector>

#include <QChar>
#include <QStringList>
#include <QStringView>
#include <QVector>

namespace SpellChecking
{
    // True when the text is empty or holds characters of more than one script (acute accents
    // aside): such words cannot be checked as one word. Digits, hyphens and apostrophes count as
    // a script of their own.
    bool hasMixedScripts(QStringView _text);

    // The language codes of the user's interface ("en-US" gives "en"), sorted, computed once.
    QStringList systemLanguages();
    // The scripts of those languages; [Common] when none is known (or only Japanese or Chinese).
    QVector<QChar::Script> systemScripts();

    QChar::Script scriptOfLanguage(QStringView _code);
    // The script of the text's first letter; Common without letters.
    QChar::Script scriptOfText(QStringView _text);

    // The steps behind systemLanguages() and systemScripts(), for any list.
    QStringList languagesOf(const QStringList& _uiLanguages);
    QVector<QChar::Script> scriptsOf(const QStringList& _languages);

    struct LanguageScript
    {
        const char* code;
        QChar::Script script;
    };
    // Language code to script, for the two- and three-letter codes we know.
    const std::vector<LanguageScript>& languageTable();
} // namespace SpellChecking

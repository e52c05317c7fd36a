#pragma once

#include <QString>
#include <QStringList>

namespace SpellChecking
{
    // The spelling service under the engine; every call comes from the engine's worker thread.
    class SpellCheckBackend
    {
    public:
        virtual ~SpellCheckBackend() = default;

        // true when any of the backend's languages accepts the word
        virtual bool isCorrect(const QString& _word) = 0;
        // at most _maxCount corrections, language after language
        virtual QStringList suggestions(const QString& _word, int _maxCount) = 0;
        virtual void append(const QString& _word) = 0;
        virtual void remove(const QString& _word) = 0;
        virtual void ignore(const QString& _word) = 0;
        // true for words of the user's own dictionary
        virtual bool canRemove(const QString& _word) = 0;
        virtual QStringList languages() = 0;
    };
} // namespace SpellChecking

#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QStringList>

#include "libspellcheck/src/CorrectionActions.h"

namespace SpellChecking
{
    class SpellCheckBackend;
    struct SpellCheckTask;
    class SpellCheckEnginePrivate;

    // The process-wide spell checker. Requests are posted from the GUI thread and run in order on
    // the engine's worker thread; every answer is a signal emitted there that names the asking
    // object, so many inputs share one engine and each drops the answers meant for others.
    class SpellCheckEngine : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void misspelled(QObject* _requester, const QString& _word, int _offset, bool _needMarkAsMisspelled);
        void completed(QObject* _requester);
        void appended(const QString& _word);
        void removed(const QString& _word);
        void ignored(const QString& _word);
        void suggestionsFound(QObject* _requester, const QString& _word, const QStringList& _results,
                              SpellChecking::CorrectionActions _actions);

    public:
        // Makes the backend; called on the worker thread when it starts.
        using BackendFactory = std::function<std::unique_ptr<SpellCheckBackend>()>;

        // Created on first use over the installed hunspell dictionaries; lives until the process ends.
        static SpellCheckEngine* instance();

        // An engine over another backend. Without support no thread is started and every request
        // is dropped.
        SpellCheckEngine(BackendFactory _factory, bool _supported);
        ~SpellCheckEngine() override;

        bool isSupported() const;

        // An empty word with offset -1 ends a batch: its answer is completed().
        void spellCheck(const QString& _word, int _offset, QObject* _requester);
        void appendWord(const QString& _word);
        void removeWord(const QString& _word);
        void ignoreWord(const QString& _word);
        void requestSuggests(const QString& _word, int _maxCount, QObject* _requester);
        // Posted requests are answered all the same: callers cope with answers to older batches.
        void cancelRequests(QObject* _requester);

    private:
        void post(const SpellCheckTask& _task);
        void process(const SpellCheckTask& _task);
        bool isCorrect(const QString& _word);

        std::unique_ptr<SpellCheckEnginePrivate> d;
    };
} // namespace SpellChecking

#include "SpellCheckEngine.h"

#include <algorithm>

#include <QThread>

#include "libspellcheck/src/SpellCheckTask.h"
#include "libspellcheck/src/WordCache.h"
#include "libspellcheck/src/backend/HunspellBackend.h"

namespace SpellChecking
{
    class SpellCheckEnginePrivate
    {
    public:
        SpellCheckEngine::BackendFactory factory;
        bool supported = false;
        // worker-thread state
        std::unique_ptr<SpellCheckBackend> backend;
        WordCache cache;
        // lives on the worker thread: queued calls to it run there, in posting order
        std::unique_ptr<QObject> worker;
        std::unique_ptr<QThread> thread;
    };

    SpellCheckEngine* SpellCheckEngine::instance()
    {
        static const QStringList folders = HunspellBackend::dictionaryFolders();
        static SpellCheckEngine engine([userDictionary = HunspellBackend::defaultUserDictionaryPath()]()
                                       { return std::make_unique<HunspellBackend>(folders, userDictionary); },
                                       HunspellBackend::hasDictionaries(folders));
        return &engine;
    }

    SpellCheckEngine::SpellCheckEngine(BackendFactory _factory, bool _supported) : d(std::make_unique<SpellCheckEnginePrivate>())
    {
        // suggestionsFound crosses threads with it
        qRegisterMetaType<SpellChecking::CorrectionActions>("SpellChecking::CorrectionActions");
        d->factory = std::move(_factory);
        d->supported = _supported && d->factory;
        if (!d->supported)
            return;

        d->thread = std::make_unique<QThread>();
        d->thread->setObjectName(QStringLiteral("spellcheck"));
        d->worker = std::make_unique<QObject>();
        d->worker->moveToThread(d->thread.get());
        // both run on the worker thread: the backend is made and dropped there, and the event
        // loop starts after the first, so the first request finds the backend
        connect(
            d->thread.get(), &QThread::started, d->worker.get(), [this]() { d->backend = d->factory(); }, Qt::DirectConnection);
        connect(
            d->thread.get(), &QThread::finished, d->worker.get(), [this]() { d->backend.reset(); }, Qt::DirectConnection);
        d->thread->start(QThread::InheritPriority);
    }

    SpellCheckEngine::~SpellCheckEngine()
    {
        if (d->thread)
        {
            d->thread->quit();
            d->thread->wait();
        }
        d->worker.reset();
        d->thread.reset();
    }

    bool SpellCheckEngine::isSupported() const
    {
        return d->supported;
    }

    void SpellCheckEngine::spellCheck(const QString& _word, int _offset, QObject* _requester)
    {
        SpellCheckTask task;
        task.type = SpellCheckTask::Type::Check;
        task.word = _word;
        task.offset = _offset;
        task.requester = _requester;
        post(task);
    }

    void SpellCheckEngine::appendWord(const QString& _word)
    {
        SpellCheckTask task;
        task.type = SpellCheckTask::Type::Append;
        task.word = _word;
        post(task);
    }

    void SpellCheckEngine::removeWord(const QString& _word)
    {
        SpellCheckTask task;
        task.type = SpellCheckTask::Type::Remove;
        task.word = _word;
        post(task);
    }

    void SpellCheckEngine::ignoreWord(const QString& _word)
    {
        SpellCheckTask task;
        task.type = SpellCheckTask::Type::Ignore;
        task.word = _word;
        post(task);
    }

    void SpellCheckEngine::requestSuggests(const QString& _word, int _maxCount, QObject* _requester)
    {
        SpellCheckTask task;
        task.type = SpellCheckTask::Type::Suggest;
        task.word = _word;
        task.maxCount = _maxCount;
        task.requester = _requester;
        post(task);
    }

    void SpellCheckEngine::cancelRequests(QObject*) {}

    void SpellCheckEngine::post(const SpellCheckTask& _task)
    {
        if (!isSupported())
            return;
        QMetaObject::invokeMethod(d->worker.get(), [this, _task]() { process(_task); });
    }

    void SpellCheckEngine::process(const SpellCheckTask& _task)
    {
        switch (_task.type)
        {
        case SpellCheckTask::Type::Check:
            if (!_task.word.isEmpty() && _task.offset >= 0)
                Q_EMIT misspelled(_task.requester, _task.word, _task.offset, !isCorrect(_task.word));
            else
                Q_EMIT completed(_task.requester);
            break;
        case SpellCheckTask::Type::Append:
            d->cache.remove(_task.word);
            if (d->backend)
                d->backend->append(_task.word);
            Q_EMIT appended(_task.word);
            break;
        case SpellCheckTask::Type::Remove:
            d->cache.remove(_task.word);
            if (d->backend)
                d->backend->remove(_task.word);
            Q_EMIT removed(_task.word);
            break;
        case SpellCheckTask::Type::Ignore:
            d->cache.remove(_task.word);
            if (d->backend)
                d->backend->ignore(_task.word);
            Q_EMIT ignored(_task.word);
            break;
        case SpellCheckTask::Type::Suggest:
        {
            if (_task.word.isEmpty())
                break;
            QStringList results;
            CorrectionActions actions;
            if (isCorrect(_task.word))
            {
                if (d->backend && d->backend->canRemove(_task.word))
                    actions = CorrectionAction::Remove;
            }
            else
            {
                actions = CorrectionAction::Append | CorrectionAction::Ignore;
                results = d->backend->suggestions(_task.word, std::clamp(_task.maxCount, 1, 10));
            }
            Q_EMIT suggestionsFound(_task.requester, _task.word, results, actions);
            break;
        }
        }
    }

    bool SpellCheckEngine::isCorrect(const QString& _word)
    {
        if (const auto cached = d->cache.find(_word))
            return !*cached;
        // a backend that could not be made checks nothing
        const bool correct = !d->backend || d->backend->isCorrect(_word);
        d->cache.insert(_word, !correct);
        return correct;
    }
} // namespace SpellChecking

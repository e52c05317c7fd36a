#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include "libspellcheck/src/SpellCheckEngine.h"
#include "libspellcheck/src/WordCache.h"
#include "libspellcheck/src/backend/SpellCheckBackend.h"

using namespace SpellChecking;

namespace
{
    // What the scripted backend knows and what it was asked; shared with the worker thread.
    struct Script
    {
        std::mutex mutex;
        QSet<QString> correct;
        QSet<QString> userWords;
        std::map<QString, int> checks;
        std::vector<int> suggestCounts;
        std::vector<QString> changes;
        int made = 0;

        int checksOf(const QString& _word)
        {
            std::lock_guard lock(mutex);
            return checks[_word];
        }
    };

    class ScriptedBackend : public SpellCheckBackend
    {
    public:
        explicit ScriptedBackend(std::shared_ptr<Script> _script) : script_(std::move(_script)) {}

        bool isCorrect(const QString& _word) override
        {
            std::lock_guard lock(script_->mutex);
            ++script_->checks[_word];
            return script_->correct.contains(_word);
        }
        QStringList suggestions(const QString& _word, int _maxCount) override
        {
            std::lock_guard lock(script_->mutex);
            script_->suggestCounts.push_back(_maxCount);
            QStringList result;
            for (int i = 0; i < _maxCount; ++i)
                result.push_back(_word + QString::number(i));
            return result;
        }
        void append(const QString& _word) override { change(QStringLiteral("append ") + _word); }
        void remove(const QString& _word) override { change(QStringLiteral("remove ") + _word); }
        void ignore(const QString& _word) override { change(QStringLiteral("ignore ") + _word); }
        bool canRemove(const QString& _word) override
        {
            std::lock_guard lock(script_->mutex);
            return script_->userWords.contains(_word);
        }
        QStringList languages() override { return {QStringLiteral("en-XX")}; }

    private:
        void change(const QString& _what)
        {
            std::lock_guard lock(script_->mutex);
            script_->changes.push_back(_what);
        }

        std::shared_ptr<Script> script_;
    };

    // Every answer of the engine, in arrival order, as text.
    class Answers : public QObject
    {
    public:
        explicit Answers(SpellCheckEngine& _engine)
        {
            connect(&_engine, &SpellCheckEngine::misspelled, this,
                    [this](QObject* _r, const QString& _w, int _o, bool _m)
                    { add(_r, QStringLiteral("misspelled %1 %2 %3").arg(_w).arg(_o).arg(_m)); });
            connect(&_engine, &SpellCheckEngine::completed, this, [this](QObject* _r) { add(_r, QStringLiteral("completed")); });
            connect(&_engine, &SpellCheckEngine::appended, this,
                    [this](const QString& _w) { add(nullptr, QStringLiteral("appended ") + _w); });
            connect(&_engine, &SpellCheckEngine::removed, this,
                    [this](const QString& _w) { add(nullptr, QStringLiteral("removed ") + _w); });
            connect(&_engine, &SpellCheckEngine::ignored, this,
                    [this](const QString& _w) { add(nullptr, QStringLiteral("ignored ") + _w); });
            connect(&_engine, &SpellCheckEngine::suggestionsFound, this,
                    [this](QObject* _r, const QString& _w, const QStringList& _results, CorrectionActions _a)
                    {
                        add(_r, QStringLiteral("suggestions %1 [%2] %3").arg(_w, _results.join(u','), QString::number(int(_a))));
                        lastResults = _results;
                    });
        }

        // Waits for the answer to an end marker posted by the caller (requests run in order).
        bool drain(SpellCheckEngine& _engine)
        {
            const int before = int(texts.size());
            _engine.spellCheck(QString(), -1, this);
            const bool arrived =
                QTest::qWaitFor([&]() { return int(texts.size()) > before && texts.back() == QStringLiteral("completed"); }, 60000);
            if (arrived)
            {
                texts.pop_back();
                requesters.pop_back();
            }
            return arrived;
        }

        std::vector<QString> texts;
        std::vector<QObject*> requesters;
        QStringList lastResults;

    private:
        void add(QObject* _r, const QString& _text)
        {
            texts.push_back(_text);
            requesters.push_back(_r);
        }
    };

    class EngineTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<SpellCheckEngine> makeEngine(bool _supported = true)
        {
            return std::make_unique<SpellCheckEngine>(
                [s = script]()
                {
                    {
                        std::lock_guard lock(s->mutex);
                        ++s->made;
                    }
                    return std::make_unique<ScriptedBackend>(s);
                },
                _supported);
        }

        std::shared_ptr<Script> script = std::make_shared<Script>();
    };
} // namespace

TEST_F(EngineTest, batchAnswersEachWordThenCompletes)
{
    script->correct = {QStringLiteral("good"), QStringLiteral("fine")};
    auto engine = makeEngine();
    Answers answers(*engine);
    QObject first, second;
    engine->spellCheck(QStringLiteral("good"), 0, &first);
    engine->spellCheck(QStringLiteral("bda"), 5, &second);
    engine->spellCheck(QStringLiteral("fine"), 9, &first);
    engine->spellCheck(QString(), -1, &first);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return answers.texts.size() == 4; }, 60000));
    const std::vector<QString> expected = {
        QStringLiteral("misspelled good 0 0"),
        QStringLiteral("misspelled bda 5 1"),
        QStringLiteral("misspelled fine 9 0"),
        QStringLiteral("completed"),
    };
    EXPECT_EQ(answers.texts, expected);
    EXPECT_EQ(answers.requesters, (std::vector<QObject*>{&first, &second, &first, &first}));
}

TEST_F(EngineTest, checksThatAreNoWordComplete)
{
    auto engine = makeEngine();
    Answers answers(*engine);
    QObject requester;
    engine->spellCheck(QString(), 3, &requester);
    engine->spellCheck(QStringLiteral("word"), -2, &requester);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return answers.texts.size() == 2; }, 60000));
    EXPECT_EQ(answers.texts, (std::vector<QString>{QStringLiteral("completed"), QStringLiteral("completed")}));
    EXPECT_EQ(script->checksOf(QStringLiteral("word")), 0);
}

TEST_F(EngineTest, cacheAsksTheBackendOncePerWordUntilTheDictionaryChanges)
{
    auto engine = makeEngine();
    Answers answers(*engine);
    const auto word = QStringLiteral("wrod");
    for (int i = 0; i < 3; ++i)
        engine->spellCheck(word, i, &answers);
    ASSERT_TRUE(answers.drain(*engine));
    EXPECT_EQ(script->checksOf(word), 1);

    // after each change the next check goes to the backend again
    using Post = void (SpellCheckEngine::*)(const QString&);
    const std::pair<Post, const char*> changes[] = {
        {&SpellCheckEngine::appendWord, "appended"},
        {&SpellCheckEngine::removeWord, "removed"},
        {&SpellCheckEngine::ignoreWord, "ignored"},
    };
    int expectedChecks = 1;
    for (const auto& [post, signal] : changes)
    {
        answers.texts.clear();
        (engine.get()->*post)(word);
        engine->spellCheck(word, 0, &answers);
        engine->spellCheck(word, 0, &answers);
        ASSERT_TRUE(answers.drain(*engine));
        EXPECT_EQ(answers.texts.front(), QString::fromLatin1(signal) + u' ' + word);
        EXPECT_EQ(script->checksOf(word), ++expectedChecks) << signal;
    }
    std::lock_guard lock(script->mutex);
    EXPECT_EQ(script->changes,
              (std::vector<QString>{QStringLiteral("append wrod"), QStringLiteral("remove wrod"), QStringLiteral("ignore wrod")}));
}

TEST_F(EngineTest, the2049thDistinctWordEvictsOne)
{
    auto engine = makeEngine();
    Answers answers(*engine);
    for (int i = 0; i <= WordCache::maxSize; ++i)
        engine->spellCheck(QStringLiteral("w%1").arg(i), i, &answers);
    ASSERT_TRUE(answers.drain(*engine));
    {
        std::lock_guard lock(script->mutex);
        EXPECT_EQ(int(script->checks.size()), WordCache::maxSize + 1);
    }
    // the newest word stays cached
    const auto last = QStringLiteral("w%1").arg(WordCache::maxSize);
    engine->spellCheck(last, 0, &answers);
    ASSERT_TRUE(answers.drain(*engine));
    EXPECT_EQ(script->checksOf(last), 1);
}

TEST(WordCache, holdsAtMost2048Words)
{
    WordCache cache;
    for (int i = 0; i < WordCache::maxSize; ++i)
        cache.insert(QString::number(i), i % 2 == 0);
    EXPECT_EQ(cache.size(), WordCache::maxSize);
    // a known word replaces its entry without evicting
    cache.insert(QStringLiteral("7"), true);
    EXPECT_EQ(cache.size(), WordCache::maxSize);
    EXPECT_EQ(cache.find(QStringLiteral("7")), std::optional<bool>(true));

    cache.insert(QStringLiteral("new"), false);
    EXPECT_EQ(cache.size(), WordCache::maxSize);
    EXPECT_EQ(cache.find(QStringLiteral("new")), std::optional<bool>(false));
    int kept = 0;
    for (int i = 0; i < WordCache::maxSize; ++i)
        kept += cache.find(QString::number(i)).has_value();
    EXPECT_EQ(kept, WordCache::maxSize - 1);

    cache.remove(QStringLiteral("new"));
    EXPECT_FALSE(cache.find(QStringLiteral("new")));
}

TEST_F(EngineTest, suggestionsAndActions)
{
    script->correct = {QStringLiteral("right"), QStringLiteral("mine")};
    script->userWords = {QStringLiteral("mine")};
    auto engine = makeEngine();
    Answers answers(*engine);
    struct Case
    {
        const char* word;
        int maxCount;
        const char* answer;
    };
    const Case cases[] = {
        {"wrng", 0, "suggestions wrng [wrng0] 3"},
        {"wrng", 50, "suggestions wrng [wrng0,wrng1,wrng2,wrng3,wrng4,wrng5,wrng6,wrng7,wrng8,wrng9] 3"},
        {"wrng", 2, "suggestions wrng [wrng0,wrng1] 3"},
        {"right", 5, "suggestions right [] 0"},
        {"mine", 5, "suggestions mine [] 4"},
        // no answer at all
        {"", 5, nullptr},
    };
    for (const auto& c : cases)
    {
        answers.texts.clear();
        engine->requestSuggests(QString::fromUtf8(c.word), c.maxCount, &answers);
        ASSERT_TRUE(answers.drain(*engine));
        EXPECT_EQ(answers.texts, c.answer ? std::vector<QString>{QString::fromUtf8(c.answer)} : std::vector<QString>{}) << c.word;
    }
    std::lock_guard lock(script->mutex);
    EXPECT_EQ(script->suggestCounts, (std::vector<int>{1, 10, 2}));
}

TEST_F(EngineTest, withoutSupportNothingIsPosted)
{
    auto engine = makeEngine(false);
    EXPECT_FALSE(engine->isSupported());
    Answers answers(*engine);
    QObject requester;
    engine->spellCheck(QStringLiteral("word"), 0, &requester);
    engine->spellCheck(QString(), -1, &requester);
    engine->appendWord(QStringLiteral("word"));
    engine->requestSuggests(QStringLiteral("word"), 3, &requester);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.texts.empty());
    std::lock_guard lock(script->mutex);
    EXPECT_EQ(script->made, 0);
    EXPECT_TRUE(script->checks.empty());
}

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include "libspellcheck/src/SpellCheckEngine.h"
#include "libspellcheck/src/backend/HunspellBackend.h"
#include "tests/support/log_capture.h"

using namespace SpellChecking;

namespace
{
    void writeBytes(const QString& _path, const QByteArray& _bytes)
    {
        QFile file(_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(_bytes);
    }

    QByteArray readBytes(const QString& _path)
    {
        QFile file(_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Two tiny dictionaries: English in UTF-8 and French in Latin-1.
    class HunspellTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(dicts.isValid() && data.isValid());
            const QByteArray tryLine = "TRY esianrtolcdugmphbyfvkwz\n";
            writeBytes(dicts.filePath(QStringLiteral("en_XX.aff")), "SET UTF-8\n" + tryLine);
            writeBytes(dicts.filePath(QStringLiteral("en_XX.dic")), "4\nhello\nworld\napple\nbanana\n");
            writeBytes(dicts.filePath(QStringLiteral("fr_XX.aff")), "SET ISO8859-1\n" + tryLine);
            writeBytes(dicts.filePath(QStringLiteral("fr_XX.dic")), QByteArray("2\ncaf\xE9\nmaison\n"));
        }

        std::unique_ptr<HunspellBackend> make() const { return std::make_unique<HunspellBackend>(QStringList{dicts.path()}, userFile()); }
        QString userFile() const { return data.filePath(QStringLiteral("user_dictionary.txt")); }

        QTemporaryDir dicts;
        QTemporaryDir data;
    };
} // namespace

TEST_F(HunspellTest, findsPairsInTagOrderFirstFolderFirst)
{
    QTemporaryDir other;
    writeBytes(other.filePath(QStringLiteral("en_XX.aff")), "SET UTF-8\n");
    writeBytes(other.filePath(QStringLiteral("en_XX.dic")), "1\nother\n");
    writeBytes(other.filePath(QStringLiteral("de_XX.aff")), "SET UTF-8\n");
    // an .aff without its .dic is no dictionary
    writeBytes(other.filePath(QStringLiteral("orphan.aff")), "SET UTF-8\n");

    const auto found = HunspellBackend::findDictionaries({dicts.path(), other.path()});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].tag, QStringLiteral("en-XX"));
    EXPECT_EQ(found[0].dicPath, dicts.filePath(QStringLiteral("en_XX.dic")));
    EXPECT_EQ(found[1].tag, QStringLiteral("fr-XX"));
    EXPECT_EQ(make()->languages(), (QStringList{QStringLiteral("en-XX"), QStringLiteral("fr-XX")}));

    QTemporaryDir empty;
    EXPECT_FALSE(HunspellBackend::hasDictionaries({empty.path(), empty.filePath(QStringLiteral("missing"))}));
    EXPECT_TRUE(HunspellBackend::hasDictionaries({empty.path(), dicts.path()}));
}

TEST_F(HunspellTest, aWordIsCorrectWhenAnyDictionaryAcceptsIt)
{
    auto backend = make();
    struct Case
    {
        QString word;
        bool correct;
    };
    const Case cases[] = {
        {QStringLiteral("hello"), true},
        {QStringLiteral("Hello"), true},
        {QStringLiteral("maison"), true},
        // converted to the French dictionary's Latin-1
        {QString::fromUtf8("caf\xC3\xA9"), true},
        {QStringLiteral("wrold"), false},
        // no dictionary holds Cyrillic: none accepts it
        {QString::fromUtf8("\xD0\xBF\xD1\x80\xD0\xB8"), false},
        // hunspell reads C strings: the part before NUL must not be checked on its own
        {QStringLiteral("hello") + QChar::Null + QStringLiteral("x"), false},
        // half a surrogate pair
        {QStringLiteral("hello") + QChar(0xD800), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backend->isCorrect(c.word), c.correct) << c.word.toStdString();
}

TEST_F(HunspellTest, suggestionsFollowTheDictionariesUpToTheCount)
{
    auto backend = make();
    EXPECT_TRUE(backend->suggestions(QStringLiteral("helo"), 10).contains(QStringLiteral("hello")));
    EXPECT_EQ(backend->suggestions(QStringLiteral("helo"), 1).size(), 1);
    // French after English, decoded from Latin-1
    EXPECT_TRUE(backend->suggestions(QStringLiteral("cafe"), 10).contains(QString::fromUtf8("caf\xC3\xA9")));
    EXPECT_TRUE(backend->suggestions(QStringLiteral("hello") + QChar::Null, 10).isEmpty());
}

TEST_F(HunspellTest, userDictionarySurvivesAndIgnoreDoesNot)
{
    const auto added = QStringLiteral("zorblax");
    const auto cyrillic = QString::fromUtf8("\xD0\xBF\xD1\x80\xD0\xB8");
    const auto ignoredWord = QStringLiteral("qwzz");
    {
        auto backend = make();
        EXPECT_FALSE(backend->isCorrect(added));
        backend->append(added);
        backend->append(cyrillic);
        backend->append(added);
        backend->ignore(ignoredWord);
        // nothing that would break the one-word-a-line file
        backend->append(QStringLiteral("two\nlines"));
        EXPECT_TRUE(backend->isCorrect(added));
        EXPECT_TRUE(backend->isCorrect(cyrillic));
        EXPECT_TRUE(backend->isCorrect(ignoredWord));
        EXPECT_TRUE(backend->canRemove(added));
        EXPECT_FALSE(backend->canRemove(ignoredWord));
        EXPECT_FALSE(backend->canRemove(QStringLiteral("hello")));
    }
    EXPECT_EQ(readBytes(userFile()), QByteArray("zorblax\n") + cyrillic.toUtf8() + '\n');
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList{QStringLiteral("user_dictionary.txt")});

    auto backend = make();
    EXPECT_TRUE(backend->isCorrect(added));
    EXPECT_TRUE(backend->canRemove(added));
    EXPECT_FALSE(backend->isCorrect(ignoredWord));

    backend->remove(added);
    EXPECT_FALSE(backend->isCorrect(added));
    EXPECT_FALSE(backend->canRemove(added));
    EXPECT_EQ(readBytes(userFile()), cyrillic.toUtf8() + '\n');
    // added again after its removal
    backend->append(added);
    EXPECT_TRUE(backend->isCorrect(added));
    // a word the dictionaries hold was never added: removing it does not forbid it
    backend->remove(QStringLiteral("hello"));
    EXPECT_TRUE(backend->isCorrect(QStringLiteral("hello")));
}

TEST_F(HunspellTest, userDictionaryReadsWhatOtherWritersLeft)
{
    writeBytes(userFile(), "  zorblax\r\n\r\nzorblax\nquux\n");
    auto backend = make();
    EXPECT_TRUE(backend->isCorrect(QStringLiteral("zorblax")));
    EXPECT_TRUE(backend->isCorrect(QStringLiteral("quux")));
    backend->remove(QStringLiteral("quux"));
    EXPECT_EQ(readBytes(userFile()), QByteArray("zorblax\n"));
}

TEST(HunspellBackend, withoutDictionariesEverythingIsCorrect)
{
    QTemporaryDir empty;
    testing_support::log_capture log;
    HunspellBackend backend({empty.path()}, empty.filePath(QStringLiteral("user_dictionary.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("backend initialization failed")));
    EXPECT_TRUE(backend.isCorrect(QStringLiteral("wrold")));
    EXPECT_TRUE(backend.suggestions(QStringLiteral("wrold"), 10).isEmpty());
    EXPECT_TRUE(backend.languages().isEmpty());
    backend.append(QStringLiteral("wrold"));
    EXPECT_FALSE(backend.canRemove(QStringLiteral("wrold")));
    EXPECT_FALSE(QFile::exists(empty.filePath(QStringLiteral("user_dictionary.txt"))));
}

TEST_F(HunspellTest, engineKeepsAddedWordsAcrossRestarts)
{
    const auto word = QStringLiteral("zorblax");
    auto run = [&](const std::function<void(SpellCheckEngine&)>& _posts)
    {
        SpellCheckEngine engine([this]() { return make(); }, true);
        std::vector<bool> marks;
        bool done = false;
        QObject requester;
        QObject::connect(&engine, &SpellCheckEngine::misspelled, &requester,
                         [&](QObject*, const QString&, int, bool _mark) { marks.push_back(_mark); });
        QObject::connect(&engine, &SpellCheckEngine::completed, &requester, [&](QObject*) { done = true; });
        _posts(engine);
        engine.spellCheck(QString(), -1, &requester);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return done; }, 60000));
        return marks;
    };
    EXPECT_EQ(run(
                  [&](SpellCheckEngine& _e)
                  {
                      _e.spellCheck(word, 0, nullptr);
                      _e.appendWord(word);
                      _e.spellCheck(word, 0, nullptr);
                  }),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(run([&](SpellCheckEngine& _e) { _e.spellCheck(word, 0, nullptr); }), std::vector<bool>{false});
}

TEST(HunspellBackend, foldersFromDicpathElseTheSystemOne)
{
    const auto previous = qgetenv("DICPATH");
    qputenv("DICPATH", "/a/b::/c");
    EXPECT_EQ(HunspellBackend::dictionaryFolders(), (QStringList{QStringLiteral("/a/b"), QStringLiteral("/c")}));
    qunsetenv("DICPATH");
    EXPECT_EQ(HunspellBackend::dictionaryFolders(), QStringList{QStringLiteral("/usr/share/hunspell")});
    if (!previous.isNull())
        qputenv("DICPATH", previous);
}

// Arbitrary words, as UTF-16, through the hunspell backend with two tiny dictionaries of its own
// (UTF-8 and Latin-1): no word crashes it, a removed word is no longer the user's and there are
// never more suggestions than asked.
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "libspellcheck/src/backend/HunspellBackend.h"

namespace
{
    struct SpellFuzzFixture
    {
        QTemporaryDir dir;
        std::unique_ptr<SpellChecking::HunspellBackend> backend;

        SpellFuzzFixture()
        {
            qputenv("QT_LOGGING_RULES", "*=false");
            write("en_XX.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
            write("en_XX.dic", "3\nhello\nworld\napple\n");
            write("fr_XX.aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\n");
            write("fr_XX.dic", "2\ncaf\xE9\nmaison\n");
            backend = std::make_unique<SpellChecking::HunspellBackend>(QStringList{dir.path()}, dir.filePath("user_dictionary.txt"));
        }

        void write(const char* _name, const QByteArray& _bytes)
        {
            QFile file(dir.filePath(QString::fromLatin1(_name)));
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            file.write(_bytes);
        }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static SpellFuzzFixture fixture;
    auto& backend = *fixture.backend;
    // the first byte picks the operation, the rest is the word
    if (_size < 1)
        return 0;
    const QString word(reinterpret_cast<const QChar*>(_data + 1), int((_size - 1) / 2));
    backend.isCorrect(word);
    switch (_data[0] % 4)
    {
    case 0:
        // hunspell's suggestion search grows fast with the word's length
        if (word.size() <= 24 && backend.suggestions(word, 10).size() > 10)
            std::abort();
        break;
    case 1:
        backend.append(word);
        break;
    case 2:
        backend.remove(word);
        if (backend.canRemove(word))
            std::abort();
        break;
    case 3:
        backend.ignore(word);
        break;
    }
    return 0;
}

#include "HunspellBackend.h"

#include <optional>

#include <hunspell/hunspell.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include "common.shared/utils/paths.h"

namespace SpellChecking
{
    namespace hunspell_detail
    {
        constexpr auto systemFolder = "/usr/share/hunspell";

        // Hunspell names some encodings its own way.
        QTextCodec* codecOf(const QByteArray& _encoding)
        {
            QByteArray name = _encoding.trimmed();
            if (name.startsWith("microsoft-"))
                name = name.mid(int(qstrlen("microsoft-")));
            return QTextCodec::codecForName(name);
        }

        bool isStorableWord(const QString& _word)
        {
            // the file holds one trimmed word a line
            return !_word.isEmpty() && _word == _word.trimmed() && QStringView(_word).isValidUtf16() && !_word.contains(u'\n') &&
                   !_word.contains(u'\r') && !_word.contains(QChar::Null);
        }
    } // namespace hunspell_detail

    struct HunspellBackend::Checker
    {
        QString tag;
        Hunhandle* handle = nullptr;
        // null: UTF-8
        QTextCodec* codec = nullptr;

        ~Checker()
        {
            if (handle)
                Hunspell_destroy(handle);
        }

        // The word in the dictionary's encoding; nothing when the encoding cannot hold it.
        std::optional<QByteArray> encode(const QString& _word) const
        {
            if (_word.isEmpty() || _word.contains(QChar::Null) || !QStringView(_word).isValidUtf16())
                return std::nullopt;
            if (!codec)
                return _word.toUtf8();
            QTextEncoder encoder(codec, QTextCodec::ConvertInvalidToNull);
            auto bytes = encoder.fromUnicode(_word);
            if (encoder.hasFailure() || bytes.contains('\0'))
                return std::nullopt;
            return bytes;
        }

        QString decode(const char* _bytes) const { return codec ? codec->toUnicode(_bytes) : QString::fromUtf8(_bytes); }
    };

    HunspellBackend::HunspellBackend(const QStringList& _folders, const QString& _userDictionaryPath)
        : userDictionaryPath_(_userDictionaryPath)
    {
        for (const auto& files : findDictionaries(_folders))
        {
            auto checker = std::make_unique<Checker>();
            checker->tag = files.tag;
            checker->handle = Hunspell_create(QFile::encodeName(files.affPath).constData(), QFile::encodeName(files.dicPath).constData());
            if (!checker->handle)
                continue;
            const QByteArray encoding = Hunspell_get_dic_encoding(checker->handle);
            if (encoding.compare("UTF-8", Qt::CaseInsensitive) != 0)
            {
                checker->codec = hunspell_detail::codecOf(encoding);
                if (!checker->codec)
                {
                    qWarning() << "dictionary" << files.tag << "has an unknown encoding" << encoding;
                    continue;
                }
            }
            checkers_.push_back(std::move(checker));
        }
        if (checkers_.empty())
        {
            qCritical() << "backend initialization failed";
            return;
        }
        loadUserDictionary();
    }

    HunspellBackend::~HunspellBackend() = default;

    bool HunspellBackend::isCorrect(const QString& _word)
    {
        if (checkers_.empty())
            return true;
        for (const auto& checker : checkers_)
        {
            const auto bytes = checker->encode(_word);
            if (bytes && Hunspell_spell(checker->handle, bytes->constData()) != 0)
                return true;
        }
        return false;
    }

    QStringList HunspellBackend::suggestions(const QString& _word, int _maxCount)
    {
        QStringList result;
        for (const auto& checker : checkers_)
        {
            if (result.size() >= _maxCount)
                break;
            const auto bytes = checker->encode(_word);
            if (!bytes)
                continue;
            char** list = nullptr;
            const int count = Hunspell_suggest(checker->handle, &list, bytes->constData());
            for (int i = 0; i < count && result.size() < _maxCount; ++i)
            {
                auto suggestion = checker->decode(list[i]);
                if (!suggestion.isEmpty())
                    result.push_back(std::move(suggestion));
            }
            if (list)
                Hunspell_free_list(checker->handle, &list, count);
        }
        return result;
    }

    void HunspellBackend::append(const QString& _word)
    {
        if (checkers_.empty())
            return;
        if (!hunspell_detail::isStorableWord(_word))
        {
            qWarning() << "a word with line breaks or outer spaces is not added to the user dictionary";
            return;
        }
        addToCheckers(_word);
        if (userWords_.contains(_word))
            return;
        userWords_.push_back(_word);
        saveUserDictionary();
    }

    void HunspellBackend::remove(const QString& _word)
    {
        if (checkers_.empty())
            return;
        const bool stored = userWords_.removeAll(_word) > 0;
        const bool ignored = ignored_.remove(_word);
        // hunspell's remove forbids the word: only words we added are taken out, never one the
        // dictionaries themselves hold
        if (stored || ignored)
        {
            for (const auto& checker : checkers_)
            {
                if (const auto bytes = checker->encode(_word))
                    Hunspell_remove(checker->handle, bytes->constData());
            }
        }
        if (stored)
            saveUserDictionary();
    }

    void HunspellBackend::ignore(const QString& _word)
    {
        if (checkers_.empty() || _word.isEmpty())
            return;
        addToCheckers(_word);
        ignored_.insert(_word);
    }

    bool HunspellBackend::canRemove(const QString& _word)
    {
        return userWords_.contains(_word);
    }

    QStringList HunspellBackend::languages()
    {
        QStringList tags;
        for (const auto& checker : checkers_)
            tags.push_back(checker->tag);
        return tags;
    }

    void HunspellBackend::addToCheckers(const QString& _word)
    {
        for (const auto& checker : checkers_)
        {
            if (const auto bytes = checker->encode(_word))
                Hunspell_add(checker->handle, bytes->constData());
        }
    }

    void HunspellBackend::loadUserDictionary()
    {
        if (userDictionaryPath_.isEmpty())
            return;
        QFile file(userDictionaryPath_);
        if (!file.exists())
            return;
        if (!file.open(QIODevice::ReadOnly))
        {
            // saving over it would lose the user's words
            qWarning() << "cannot read the user dictionary" << file.errorString();
            userDictionaryPath_.clear();
            return;
        }
        const auto lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const auto& line : lines)
        {
            const auto word = line.trimmed();
            if (!hunspell_detail::isStorableWord(word) || userWords_.contains(word))
                continue;
            userWords_.push_back(word);
            addToCheckers(word);
        }
    }

    void HunspellBackend::saveUserDictionary() const
    {
        if (userDictionaryPath_.isEmpty())
            return;
        QDir().mkpath(QFileInfo(userDictionaryPath_).absolutePath());
        // written whole through a temporary file and a rename
        QSaveFile file(userDictionaryPath_);
        QByteArray text;
        for (const auto& word : userWords_)
            text += word.toUtf8() + '\n';
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            qWarning() << "cannot save the user dictionary" << file.errorString();
    }

    QStringList HunspellBackend::dictionaryFolders()
    {
        const auto dicPath = qEnvironmentVariable("DICPATH");
        if (!dicPath.isEmpty())
            return dicPath.split(u':', Qt::SkipEmptyParts);
        return {QString::fromLatin1(hunspell_detail::systemFolder)};
    }

    std::vector<DictionaryFiles> HunspellBackend::findDictionaries(const QStringList& _folders)
    {
        std::vector<DictionaryFiles> found;
        for (const auto& folder : _folders)
        {
            const QDir dir(folder);
            const auto affFiles = dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable);
            for (const auto& aff : affFiles)
            {
                const QFileInfo dic(dir.filePath(aff.completeBaseName() + QStringLiteral(".dic")));
                if (!dic.isFile() || !dic.isReadable())
                    continue;
                auto tag = aff.completeBaseName().replace(u'_', u'-');
                const bool known = std::any_of(found.begin(), found.end(), [&tag](const auto& _d) { return _d.tag == tag; });
                if (!known)
                    found.push_back({std::move(tag), aff.filePath(), dic.filePath()});
            }
        }
        std::sort(found.begin(), found.end(), [](const auto& _a, const auto& _b) { return _a.tag < _b.tag; });
        return found;
    }

    bool HunspellBackend::hasDictionaries(const QStringList& _folders)
    {
        return !findDictionaries(_folders).empty();
    }

    QString HunspellBackend::defaultUserDictionaryPath()
    {
        return common::utils::getProductDataPath() + QStringLiteral("/user_dictionary.txt");
    }
} // namespace SpellChecking

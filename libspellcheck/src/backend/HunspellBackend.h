#pragma once

#include <memory>
#include <vector>

#include <QSet>

#include "libspellcheck/src/backend/SpellCheckBackend.h"

namespace SpellChecking
{
    // One dictionary found on disk: the tag is the file name with "_" turned into "-".
    struct DictionaryFiles
    {
        QString tag;
        QString affPath;
        QString dicPath;
    };

    // Checks with every hunspell dictionary of the given folders, in tag order, and keeps the
    // user's own words in a file of one word a line.
    class HunspellBackend : public SpellCheckBackend
    {
    public:
        HunspellBackend(const QStringList& _folders, const QString& _userDictionaryPath);
        ~HunspellBackend() override;

        bool isCorrect(const QString& _word) override;
        QStringList suggestions(const QString& _word, int _maxCount) override;
        void append(const QString& _word) override;
        void remove(const QString& _word) override;
        void ignore(const QString& _word) override;
        bool canRemove(const QString& _word) override;
        QStringList languages() override;

        // The folders of DICPATH (hunspell's own variable), or the system's dictionary folder.
        static QStringList dictionaryFolders();
        // Every .aff/.dic pair of the folders, by tag; a tag found twice is taken from the first folder.
        static std::vector<DictionaryFiles> findDictionaries(const QStringList& _folders);
        static bool hasDictionaries(const QStringList& _folders);
        // "user_dictionary.txt" in the product data folder
        static QString defaultUserDictionaryPath();

    private:
        struct Checker;

        void loadUserDictionary();
        void saveUserDictionary() const;
        void addToCheckers(const QString& _word);

        std::vector<std::unique_ptr<Checker>> checkers_;
        // empty: the user's words last for this run only
        QString userDictionaryPath_;
        // in file order
        QStringList userWords_;
        QSet<QString> ignored_;
    };
} // namespace SpellChecking

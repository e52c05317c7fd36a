#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace Data
{
    class FString;
}

namespace Utils
{
    // "channel", "group", "thread" or "chat", as the contact list knows the id.
    std::string chatTypeByAimId(const QString& _aimId);
    // "0" .. "3", "4-5", "6-9", "10+".
    std::string statisticsCountBucket(unsigned _count);
    void sendGalleryMediaActionStat(const std::optional<std::string>& _category, const QString& _aimId);

    // "[title](link)" markups become their title carrying a link range; a blank title drops the markup.
    Data::FString parseMarkdownLinks(const QString& _text);
    QString stripMarkdownLinks(const QString& _text);
    void stripMarkdownLinksInPlace(QString& _text);

    // The text without surrounding white space; _start and _end receive the kept bounds.
    QString trimmedWithBounds(const QString& _text, int* _start = nullptr, int* _end = nullptr);

    // Starts the program detached with its path as it is (no quotes: here they would become part
    // of the file name).
    void startDetachedQuoted(const QString& _program, const QStringList& _arguments);

    // For each of the first 50 characters, the other alphabet's spellings; empty when any
    // character has none.
    std::vector<QStringList> transliterationAlternatives(const QString& _text);
} // namespace Utils

#pragma once

#include <map>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "common.shared/message_processing/text_formatting.h"

namespace Data
{
    class FString;
}

namespace Utils
{
    // Mention markers "@[id]" and file placeholders "[Photo: <id>]" in message texts.

    // The fourteen prefixes of a file placeholder, "[GIF: " to "[File: ".
    const QStringList& filesPlaceholderPrefixes();

    // Known markers become display names; unknown ones and an unclosed "@[" stay as they are.
    QString convertMentions(const QString& _text, const std::map<QString, QString>& _mentions);
    // Without ranges as the plain form; with ranges only the mention ranges are replaced.
    void convertMentions(Data::FString& _text, const std::map<QString, QString>& _mentions);

    // Placeholder -> link: the input's files map (link -> placeholder) turned round, plus every
    // well-formed placeholder of the text (once the files host is known).
    std::map<QString, QString> makeFilesPlaceholderMap(const QString& _text, const std::map<QString, QString>& _files);
    // Every placeholder becomes its link, on a line of its own.
    void replacePlaceholdersWithLinks(Data::FString& _text, const std::map<QString, QString>& _placeholders);
    QString convertFilesPlaceholders(const QString& _text, const std::map<QString, QString>& _files);
    void convertFilesPlaceholders(Data::FString& _text, const std::map<QString, QString>& _files);
    // "[" ... "]" spans that are keys of the map (brackets included) become their values.
    void convertBracketedPlaceholders(Data::FString& _text, const std::map<QString, QString>& _placeholders);
    QString convertBracketedPlaceholdersPlain(const QString& _text, const std::map<QString, QString>& _placeholders);

    QString replaceMapKeys(const QString& _text, const std::map<QString, QString>& _map);
    // A text with ranges comes back unchanged.
    Data::FString replaceMapKeys(const Data::FString& _text, const std::map<QString, QString>& _map);

    // Code written with grave accents: mode 1 inline code, 2 code blocks, 3 both. Only for text
    // that carries nothing but mentions.
    void insertCodeMarkers(Data::FString& _text, int _mode);
    // Plain text with its code blocks turned into pre ranges.
    Data::FString getFormattedText(const QString& _text);
    // Each pair of _marker becomes a range of _type over the text between; the markers go.
    void convertMarkersToFormat(Data::FString& _text, int _markerLength, QStringView _marker, core::data::format_type _type);
    // The id of a marker "@[id]"; empty for anything that is no marker.
    QStringView getAimIdFromMention(QStringView _mention);
} // namespace Utils

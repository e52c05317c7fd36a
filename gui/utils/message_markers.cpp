#include "gui/utils/message_markers.h"

#include <algorithm>

#include "gui/types/fstring.h"
#include "gui/url_config.h"
#include "gui/utils/features.h"

namespace
{
    using ftype = core::data::format_type;

    bool markersHaveSpace(QStringView _s)
    {
        return std::any_of(_s.begin(), _s.end(), [](QChar _c) { return _c.isSpace(); });
    }

    bool isMentionMarkerText(QStringView _s)
    {
        return _s.size() >= 3 && _s.startsWith(u"@[") && _s.endsWith(u']');
    }
} // namespace

namespace Utils
{
    const QStringList& filesPlaceholderPrefixes()
    {
        static const QStringList prefixes = {
            QStringLiteral("[GIF: "),          QStringLiteral("[Video: "), QStringLiteral("[Photo: "), QStringLiteral("[Voice: "),
            QStringLiteral("[Sticker: "),      QStringLiteral("[Audio: "), QStringLiteral("[Word: "),  QStringLiteral("[Excel: "),
            QStringLiteral("[Presentation: "), QStringLiteral("[APK: "),   QStringLiteral("[PDF: "),   QStringLiteral("[Numbers: "),
            QStringLiteral("[Pages: "),        QStringLiteral("[File: "),
        };
        return prefixes;
    }

    QString convertMentions(const QString& _text, const std::map<QString, QString>& _mentions)
    {
        if (_mentions.empty() || !_text.contains(QStringLiteral("@[")))
            return _text;

        QString result;
        result.reserve(_text.size());
        int copied = 0;
        int from = 0;
        while (true)
        {
            const int start = _text.indexOf(QStringLiteral("@["), from);
            if (start < 0)
                break;
            result += QStringView(_text).mid(copied, start - copied);
            const int close = _text.indexOf(u']', start + 2);
            if (close < 0)
            {
                result += QStringView(_text).mid(start);
                copied = _text.size();
                break;
            }
            const auto it = _mentions.find(_text.mid(start + 2, close - start - 2));
            if (it != _mentions.end())
                result += it->second;
            else
                result += QStringView(_text).mid(start, close - start + 1);
            copied = from = close + 1;
        }
        result += QStringView(_text).mid(copied);
        return result.isEmpty() ? _text : result;
    }

    void convertMentions(Data::FString& _text, const std::map<QString, QString>& _mentions)
    {
        if (_mentions.empty() || _text.isEmpty())
            return;
        if (!_text.hasFormatting())
        {
            _text = Data::FString(convertMentions(_text.string(), _mentions));
            return;
        }

        std::vector<core::data::range> mentions;
        for (const auto& f : _text.formatting())
        {
            if (f.type == ftype::mention && f.range.length > 0 && f.range.offset >= 0 && f.range.offset < _text.size())
                mentions.push_back(f.range);
        }
        std::sort(mentions.begin(), mentions.end(), [](const auto& _a, const auto& _b) { return _a.offset < _b.offset; });

        const Data::FStringView whole(_text);
        std::vector<Data::FString::Part> parts;
        int done = 0;
        bool changed = false;
        for (const auto& r : mentions)
        {
            if (r.offset < done)
                continue; // overlaps the one before
            const int length = std::min(int(r.length), _text.size() - int(r.offset));
            const auto marker = whole.mid(r.offset, length);
            // a range over anything but a whole marker is left alone
            const auto id = getAimIdFromMention(marker.string());
            const auto it = isMentionMarkerText(marker.string()) ? _mentions.find(id.toString()) : _mentions.end();
            if (it == _mentions.end())
                continue;
            if (r.offset > done)
                parts.emplace_back(whole.mid(done, r.offset - done));
            parts.emplace_back(marker.replaceBy(it->second));
            done = r.offset + length;
            changed = true;
        }
        if (!changed)
            return;
        if (done < _text.size())
            parts.emplace_back(whole.mid(done));
        _text = Data::FString::fromParts(parts);
    }

    std::map<QString, QString> makeFilesPlaceholderMap(const QString& _text, const std::map<QString, QString>& _files)
    {
        std::map<QString, QString> result;
        for (const auto& [link, placeholder] : _files)
            result[placeholder] = link;

        // without the host a scanned placeholder would become "https:///<id>"
        const auto& host = Ui::getUrlConfig().getUrlFiles();
        const int idLength = getFsIdLength();
        const auto& prefixes = filesPlaceholderPrefixes();
        int from = 0;
        while (true)
        {
            const int open = _text.indexOf(u'[', from);
            if (open < 0)
                break;
            const int space = _text.indexOf(u' ', open);
            if (space < 0)
                break;
            const int close = _text.indexOf(u']', space);
            if (close < 0)
                break;
            if (!prefixes.contains(_text.mid(open, space - open + 1)))
            {
                from = open + 1;
                continue;
            }
            const auto id = QStringView(_text).mid(space + 1, close - space - 1);
            if (!host.isEmpty() && id.size() == idLength && !markersHaveSpace(id))
                result[_text.mid(open, close - open + 1)] = QStringLiteral("https://") % host % u'/' % id.toString();
            from = close;
        }
        return result;
    }

    void replacePlaceholdersWithLinks(Data::FString& _text, const std::map<QString, QString>& _placeholders)
    {
        for (const auto& [placeholder, link] : _placeholders)
        {
            if (placeholder.isEmpty() || link.isEmpty())
                continue;
            // the search goes on after each link, which may hold its own placeholder
            int from = 0;
            while (true)
            {
                int i = _text.indexOf(placeholder, from);
                if (i < 0)
                    break;
                if (i > 0 && !_text.at(i - 1).isSpace())
                {
                    _text.insert(i, QChar(u'\n'));
                    ++i;
                }
                _text.replace(i, placeholder.size(), link);
                from = i + link.size();
                if (from < _text.size() && !_text.at(from).isSpace())
                {
                    _text.insert(from, QChar(u'\n'));
                    ++from;
                }
            }
        }
    }

    QString convertFilesPlaceholders(const QString& _text, const std::map<QString, QString>& _files)
    {
        Data::FString text(_text);
        replacePlaceholdersWithLinks(text, makeFilesPlaceholderMap(_text, _files));
        return text.string();
    }

    void convertFilesPlaceholders(Data::FString& _text, const std::map<QString, QString>& _files)
    {
        const auto placeholders = makeFilesPlaceholderMap(_text.string(), _files);
        replacePlaceholdersWithLinks(_text, placeholders);
        convertBracketedPlaceholders(_text, placeholders);
    }

    QString convertBracketedPlaceholdersPlain(const QString& _text, const std::map<QString, QString>& _placeholders)
    {
        if (_placeholders.empty() || !_text.contains(u'['))
            return _text;
        QString result;
        int copied = 0;
        int from = 0;
        while (true)
        {
            const int open = _text.indexOf(u'[', from);
            if (open < 0)
                break;
            const int close = _text.indexOf(u']', open);
            if (close < 0)
                break;
            const auto it = _placeholders.find(_text.mid(open, close - open + 1));
            if (it != _placeholders.end())
            {
                result += QStringView(_text).mid(copied, open - copied);
                result += it->second;
                copied = close + 1;
            }
            from = close + 1;
        }
        result += QStringView(_text).mid(copied);
        return result;
    }

    void convertBracketedPlaceholders(Data::FString& _text, const std::map<QString, QString>& _placeholders)
    {
        if (_placeholders.empty() || _text.isEmpty())
            return;
        if (!_text.hasFormatting())
        {
            _text = Data::FString(convertBracketedPlaceholdersPlain(_text.string(), _placeholders));
            return;
        }

        const Data::FStringView whole(_text);
        const auto& s = _text.string();
        std::vector<Data::FString::Part> parts;
        int done = 0;
        int from = 0;
        bool changed = false;
        while (true)
        {
            const int open = s.indexOf(u'[', from);
            if (open < 0)
                break;
            const int close = s.indexOf(u']', open);
            if (close < 0)
                break;
            from = close + 1;
            const auto span = whole.mid(open, close - open + 1);
            const auto it = _placeholders.find(span.toString());
            if (it == _placeholders.end() || span.hasFormatting())
                continue;
            if (open > done)
                parts.emplace_back(whole.mid(done, open - done));
            QString link;
            if (open > 0 && s.at(open - 1) != u'\n')
                link += u'\n';
            link += it->second;
            if (close + 1 < s.size() && s.at(close + 1) != u'\n')
                link += u'\n';
            parts.emplace_back(link);
            done = close + 1;
            changed = true;
        }
        if (!changed)
            return;
        if (done < s.size())
            parts.emplace_back(whole.mid(done));
        _text = Data::FString::fromParts(parts);
    }

    QString replaceMapKeys(const QString& _text, const std::map<QString, QString>& _map)
    {
        QString result = _text;
        for (const auto& [key, value] : _map)
        {
            if (!key.isEmpty())
                result.replace(key, value);
        }
        return result;
    }

    Data::FString replaceMapKeys(const Data::FString& _text, const std::map<QString, QString>& _map)
    {
        if (_text.hasFormatting())
            return _text;
        return Data::FString(replaceMapKeys(_text.string(), _map));
    }

    void convertMarkersToFormat(Data::FString& _text, int _markerLength, QStringView _marker, core::data::format_type _type)
    {
        const Data::FStringView view(_text);
        if (view.isEmpty() || _marker.isEmpty())
            return;
        const auto s = view.string();
        const int k = _markerLength;
        const auto inCode = core::data::format_type(uint32_t(ftype::inline_code) | uint32_t(ftype::pre));
        std::vector<Data::FString::Part> parts;
        int d = 0;
        while (true)
        {
            const int r = int(s.indexOf(_marker, d));
            if (r < 0)
                break;
            const int f = int(s.indexOf(_marker, r + k));
            if (f < 0)
                break; // an unpaired marker stays text
            const int end = f + k;
            const auto segment = view.mid(r, end - r);
            const auto inner = segment.mid(k, segment.size() - 2 * k);
            if (!inner.isEmpty() && !segment.isFullyFormatted(inCode))
            {
                if (r > d)
                    parts.emplace_back(view.mid(d, r - d));
                auto code = inner.toFString();
                code.addFormat(_type);
                if (!code.isEmpty())
                    parts.emplace_back(std::move(code));
            }
            else
            {
                parts.emplace_back(view.mid(d, end - d));
            }
            d = end;
            if (d >= view.size())
                break;
        }
        if (d > 0 && d < view.size())
            parts.emplace_back(view.mid(d));
        if (!parts.empty())
            _text = Data::FString::fromParts(parts);
    }

    void insertCodeMarkers(Data::FString& _text, int _mode)
    {
        if (_text.isEmpty() || _text.containsAnyFormatExceptFor(ftype::mention))
            return;
        if (_mode == 2 || _mode == 3)
            convertMarkersToFormat(_text, 3, u"```", ftype::pre);
        if (_mode == 1 || _mode == 3)
            convertMarkersToFormat(_text, 1, u"`", ftype::inline_code);
    }

    Data::FString getFormattedText(const QString& _text)
    {
        Data::FString result(_text);
        if (_text.contains(QStringLiteral("```")) && !result.isEmpty() && !result.containsAnyFormatExceptFor(ftype::mention))
            convertMarkersToFormat(result, 3, u"```", ftype::pre);
        return result;
    }

    QStringView getAimIdFromMention(QStringView _mention)
    {
        if (!isMentionMarkerText(_mention))
            return {};
        return _mention.mid(2, _mention.size() - 3);
    }
} // namespace Utils

#include "libcurlinterop/src/data_masking.h"

#include <QUrlQuery>

#include <algorithm>

namespace DataMasking
{
    namespace
    {
        // Boyer-Moore-Horspool over a precomputed skip table, as Qt's byte-array matcher scans.
        int indexOf(const QByteArray& data, int from, const Pattern& pattern)
        {
            const auto* cc = reinterpret_cast<const uchar*>(data.constData());
            const auto* puc = reinterpret_cast<const uchar*>(pattern.text.constData());
            const int l = data.size();
            const uint pl = uint(pattern.text.size());
            if (pl == 0)
                return from > l ? -1 : from;
            if (from < 0 || qint64(from) + pl > qint64(l))
                return -1;
            const uint plMinusOne = pl - 1;
            const uchar* current = cc + from + plMinusOne;
            const uchar* end = cc + l;
            while (current < end)
            {
                uint skip = pattern.skipTable[*current];
                if (!skip)
                {
                    while (skip < pl)
                    {
                        if (*(current - skip) != puc[plMinusOne - skip])
                            break;
                        ++skip;
                    }
                    if (skip > plMinusOne)
                        return int(current - cc) - int(skip) + 1;
                    if (pattern.skipTable[*(current - skip)] == pl)
                        skip = pl - skip;
                    else
                        skip = 1;
                }
                if (current > end - skip)
                    break;
                current += skip;
            }
            return -1;
        }

        bool covered(const QList<MaskRange>& ranges, int start, int length)
        {
            return std::any_of(ranges.cbegin(), ranges.cend(),
                               [start, length](const MaskRange& r)
                               { return r.valueStart <= start && r.valueStart + r.valueLength >= start + length; });
        }
    } // namespace

    MaskFormatter& MaskFormatter::instance()
    {
        static MaskFormatter formatter;
        return formatter;
    }

    void MaskFormatter::append(const QByteArray& pattern, PatternFlags flags, PatternHint hint)
    {
        if (pattern.isEmpty())
        {
            qWarning() << "addition an empty pattern was refused";
            return;
        }
        PatternFlags added = addedFlags_.value(hint);
        for (const PatternFlag flag : {ExactMatch, JsonKey, RegularExpression})
        {
            if (!flags.testFlag(flag) || added.testFlag(flag))
                continue;
            if (flag == JsonKey)
                compile('"' + pattern + "\":", flag, hint);
            else
                compile(pattern, flag, hint);
            added |= flag;
        }
        addedFlags_.insert(hint, added);
    }

    void MaskFormatter::clear()
    {
        patterns_.clear();
        addedFlags_.clear();
    }

    void MaskFormatter::compile(const QByteArray& text, PatternFlag flag, PatternHint hint)
    {
        Pattern pattern;
        const int length = text.size();
        const int n = std::min(length, 255);
        pattern.skipTable.fill(uchar(n));
        for (int i = 0; i < n; ++i)
            pattern.skipTable[uchar(text[length - n + i])] = uchar(n - 1 - i);
        if (flag == RegularExpression)
            pattern.expression.setPattern(QString::fromUtf8(text));
        pattern.text = text;
        pattern.flag = flag;
        pattern.hint = hint;
        patterns_.append(pattern);
    }

    void MaskFormatter::search(const QByteArray& data, PatternFlag flag, PatternHint hint, QList<MaskRange>& ranges) const
    {
        for (const Pattern& pattern : patterns_)
        {
            if (pattern.flag != flag || pattern.hint != hint)
                continue;
            switch (flag)
            {
            case ExactMatch:
                if (pattern.text.size() == data.size() && indexOf(data, 0, pattern) == 0)
                {
                    ranges.append({0, int(data.size()), 0, int(data.size()), flag, hint});
                    return;
                }
                break;
            case JsonKey:
            {
                const int keyLength = pattern.text.size();
                for (int p = indexOf(data, 0, pattern); p >= 0; p = indexOf(data, p + keyLength, pattern))
                {
                    int valueStart = data.size();
                    int valueLength = 0;
                    const int open = data.indexOf('"', p + keyLength);
                    if (open >= 0)
                    {
                        const int close = data.indexOf('"', open + 1);
                        if (close >= 0)
                        {
                            valueStart = open + 1;
                            valueLength = close - valueStart;
                        }
                    }
                    if (!covered(ranges, valueStart, valueLength))
                        ranges.append({p, keyLength, valueStart, valueLength, flag, hint});
                }
                break;
            }
            case RegularExpression:
            {
                if (!pattern.expression.isValid())
                    break;
                const QString text = QString::fromUtf8(data);
                auto it = pattern.expression.globalMatch(text);
                while (it.hasNext())
                {
                    const QRegularExpressionMatch match = it.next();
                    if (match.capturedStart() < 0)
                        continue;
                    const int start = text.leftRef(match.capturedStart()).toUtf8().size();
                    const int length = match.capturedRef().toUtf8().size();
                    if (!covered(ranges, start, length))
                        ranges.append({start, int(pattern.text.size()), start, length, flag, hint});
                }
                break;
            }
            }
        }
    }

    QList<MaskRange> MaskFormatter::findRanges(const QByteArray& data, PatternFlags flags) const
    {
        QList<MaskRange> result;
        for (auto it = addedFlags_.cbegin(); it != addedFlags_.cend(); ++it)
        {
            const PatternHint hint = it.key();
            QList<MaskRange> ranges;
            if (flags.testFlag(ExactMatch))
                search(data, ExactMatch, hint, ranges);
            if (ranges.isEmpty())
            {
                if (flags.testFlag(JsonKey))
                    search(data, JsonKey, hint, ranges);
                if (flags.testFlag(RegularExpression))
                    search(data, RegularExpression, hint, ranges);
            }
            result.append(ranges);
        }
        return result;
    }

    QByteArray MaskFormatter::maskValue(const QByteArray& value, PatternHint hint)
    {
        QByteArray result(value.size(), '*');
        if (hint == SessionId)
        {
            const int colon = value.indexOf(':');
            if (colon >= 0)
                result.replace(colon, value.size() - colon, value.mid(colon));
        }
        return result;
    }

    QByteArray MaskFormatter::maskValue(const QString& value, PatternHint hint)
    {
        return maskValue(value.toUtf8(), hint);
    }

    void MaskFormatter::formatBytes(QDebug debug, const QByteArray& data) const
    {
        QDebugStateSaver saver(debug);
        debug.noquote().nospace();
        const QList<MaskRange> ranges = findRanges(data, JsonKey | ExactMatch | RegularExpression);
        if (ranges.isEmpty())
        {
            debug << QString::fromUtf8(data);
            return;
        }
        QByteArray copy = data;
        for (const MaskRange& range : ranges)
        {
            if (range.valueLength <= 0)
                continue;
            copy.replace(range.valueStart, range.valueLength,
                         maskValue(data.mid(range.valueStart, range.valueLength), PatternHint(range.hint)));
        }
        debug << QString::fromUtf8(copy);
    }

    void MaskFormatter::formatUrl(QDebug debug, const QUrl& url) const
    {
        QDebugStateSaver saver(debug);
        debug.noquote().nospace();
        debug << url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        const auto items = QUrlQuery(url.query()).queryItems(QUrl::PrettyDecoded);
        for (int i = 0; i < items.size(); ++i)
        {
            const auto& item = items.at(i);
            if (i == 0)
                debug << '?';
            debug << item.first << '=';
            const QList<MaskRange> ranges = findRanges(item.first.toUtf8(), ExactMatch);
            if (ranges.isEmpty())
                debug << item.second;
            else
                debug << QString::fromUtf8(maskValue(item.second, PatternHint(ranges.first().hint)));
            if (i + 1 < items.size())
                debug << '&';
        }
        const QString fragment = url.fragment();
        if (!fragment.isEmpty())
            debug << '#' << fragment;
    }

    void addPattern(const QByteArray& pattern, PatternFlags flags, PatternHint hint)
    {
        MaskFormatter::instance().append(pattern, flags, hint);
    }

    void clearPatterns()
    {
        MaskFormatter::instance().clear();
    }

    std::function<QDebug(QDebug)> masked(const QByteArray& data)
    {
        return [&data](QDebug debug)
        {
            MaskFormatter::instance().formatBytes(debug, data);
            return debug;
        };
    }

    std::function<QDebug(QDebug)> masked(const QString& text)
    {
        return [&text](QDebug debug)
        {
            MaskFormatter::instance().formatBytes(debug, text.toUtf8());
            return debug;
        };
    }

    std::function<QDebug(QDebug)> masked(const QUrl& url)
    {
        return [&url](QDebug debug)
        {
            MaskFormatter::instance().formatUrl(debug, url);
            return debug;
        };
    }
} // namespace DataMasking

QDebug operator<<(QDebug debug, const std::function<QDebug(QDebug)>& formatter)
{
    return formatter(debug);
}

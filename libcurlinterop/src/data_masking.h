#pragma once

#include <QByteArray>
#include <QDebug>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <QVector>

#include <array>
#include <functional>

// Hides registered secrets in the URLs and bodies the curl wrapper logs.
namespace DataMasking
{
    enum PatternFlag
    {
        JsonKey = 1,           // a JSON key name; the string value after it is masked
        ExactMatch = 2,        // a whole text, or a URL query item name, equal to the pattern
        RegularExpression = 4, // every match is masked
    };
    Q_DECLARE_FLAGS(PatternFlags, PatternFlag)

    enum PatternHint
    {
        SessionId = 1, // masked up to the first colon
        Token = 2,     // masked whole
    };

    struct Pattern
    {
        std::array<uchar, 256> skipTable{};
        QRegularExpression expression;
        QByteArray text;
        PatternFlag flag = ExactMatch;
        PatternHint hint = Token;
    };

    struct MaskRange
    {
        int keyStart = 0;
        int keyLength = 0;
        int valueStart = 0;
        int valueLength = 0;
        int flag = 0;
        int hint = 0;
    };

    class MaskFormatter
    {
    public:
        static MaskFormatter& instance();

        void append(const QByteArray& pattern, PatternFlags flags, PatternHint hint);
        void clear();

        QList<MaskRange> findRanges(const QByteArray& data, PatternFlags flags) const;

        static QByteArray maskValue(const QByteArray& value, PatternHint hint);
        static QByteArray maskValue(const QString& value, PatternHint hint);

        void formatBytes(QDebug debug, const QByteArray& data) const;
        void formatUrl(QDebug debug, const QUrl& url) const;

        int patternCount() const { return patterns_.size(); }

    private:
        void compile(const QByteArray& text, PatternFlag flag, PatternHint hint);
        void search(const QByteArray& data, PatternFlag flag, PatternHint hint, QList<MaskRange>& ranges) const;

        QVector<Pattern> patterns_;
        QHash<PatternHint, PatternFlags> addedFlags_;
    };

    void addPattern(const QByteArray& pattern, PatternFlags flags, PatternHint hint);
    void clearPatterns();

    // The returned formatter refers to its argument: apply it within the same expression.
    std::function<QDebug(QDebug)> masked(const QByteArray& data);
    std::function<QDebug(QDebug)> masked(const QString& text);
    std::function<QDebug(QDebug)> masked(const QUrl& url);
} // namespace DataMasking

Q_DECLARE_OPERATORS_FOR_FLAGS(DataMasking::PatternFlags)

QDebug operator<<(QDebug debug, const std::function<QDebug(QDebug)>& formatter);

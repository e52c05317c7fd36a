#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QImage>
#include <QLatin1String>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVector>

namespace Emoji
{
    // An emoji as up to ten code points; the slots after the last are 0, all zero is empty.
    class EmojiCode
    {
    public:
        static constexpr int maxSize = 10;

        EmojiCode() = default;
        template <typename... Points> explicit EmojiCode(uint32_t _first, Points... _rest) : points_{_first, uint32_t(_rest)...}
        {
            static_assert(sizeof...(Points) < maxSize, "an emoji has at most ten code points");
        }
        static EmojiCode fromArray(const uint32_t (&_points)[maxSize]);

        bool isNull() const { return points_[0] == 0; }
        int size() const;
        uint32_t get(int _i) const { return points_[size_t(_i)]; }
        // Writes into the first free slot; the caller keeps the size below ten.
        void append(uint32_t _point);
        bool contains(uint32_t _point) const;
        QString toQString() const;

        bool operator==(const EmojiCode& _other) const { return points_ == _other.points_; }
        bool operator!=(const EmojiCode& _other) const { return !(*this == _other); }

    private:
        std::array<uint32_t, maxSize> points_ = {};
    };

    // FNV-1a over the four bytes of the slots' sum: codes with equal sums share a value.
    uint32_t hashEmojiCode(const EmojiCode& _code);

    struct EmojiCodeHash
    {
        size_t operator()(const EmojiCode& _code) const { return hashEmojiCode(_code); }
    };

    // One row of the built-in table; its strings point into static text.
    struct EmojiRecord
    {
        QLatin1String category;
        QLatin1String name;
        QLatin1String shortName;
        int32_t index = -1;
        EmojiCode plainCode;
        EmojiCode fullCode;

        bool isValid() const { return index >= 0; }
    };

    // The built-in table, in row order.
    std::vector<EmojiRecord> buildEmojiTable();

    // Builds the indexes and picker lists; once, on the GUI thread, after the interface scale is set.
    void initEmojiTables();
    // By full code, then by plain code; the empty record when neither knows it.
    const EmojiRecord& findEmojiRecord(const EmojiCode& _code);
    bool isEmoji(const EmojiCode& _code);
    const EmojiRecord& emptyEmojiRecord();
    // The picker's list of a category; an empty list for an unknown name.
    const std::vector<EmojiRecord>& getEmojiCategory(QLatin1String _category);
    // The categories with a non-empty list, in the fixed order.
    const QVector<QLatin1String>& getEmojiCategories();
    // The full code of a short name ("gb", "waving_white_flag"), letter case ignored; empty when unknown.
    const EmojiCode& getEmojiByName(const QString& _name);

    // The emoji that starts at _pos of the text, the longest the catalogue knows; _pos moves past
    // it. The empty code, _pos unchanged, when none starts there.
    EmojiCode getEmojiCodeAt(QStringView _text, qsizetype& _pos);

    // Pictures: size x size images from the built-in picture set, cached per emoji and size.
    QImage GetEmoji(const EmojiCode& _code, int _size);
    // As GetEmoji; 21 stands for the text size of the current scale, and the device pixel ratio applies.
    QImage GetEmojiImage(const EmojiCode& _code, int _size);
    QImage renderEmoji(const EmojiCode& _code, int _size);
    QImage loadEmojiImage(QLatin1String _name, int _size);
    QString getEmojiPath(QLatin1String _name, int _size, bool _png);
    bool hasEmojiImage(QLatin1String _name);
    int getEmojiSize();
    int getTextEmojiSize();
    void clearEmojiImageCache();
    const QHash<quint64, QImage>& getEmojiImageCache();
    // Makes the built-in picture set available; false (and one log line) when its file is missing.
    bool registerEmojiPictures();
} // namespace Emoji

Q_DECLARE_METATYPE(Emoji::EmojiCode)

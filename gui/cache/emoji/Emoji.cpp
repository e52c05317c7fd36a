#include "gui/cache/emoji/Emoji.h"

#include <map>
#include <unordered_set>
#include <optional>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

#include "gui/cache/emoji/emoji_detail.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace
{
    bool isKeycapBase(uint32_t _point)
    {
        return (_point >= u'0' && _point <= u'9') || _point == u'#' || _point == u'*';
    }

    bool isSkinTone(uint32_t _point)
    {
        return _point >= 0x1F3FB && _point <= 0x1F3FF;
    }

    // Sequences that never enter the picker: pairs and families whose neutral forms stand for them,
    // and the flags and signs the picker leaves out.
    const std::vector<Emoji::EmojiCode>& excludedFromPicker()
    {
        using C = Emoji::EmojiCode;
        static const std::vector<C> excluded = {
            C(0x1f3f3, 0xfe0f, 0x200d, 0x1f308),
            C(0x1fac3),
            C(0x1fac4),
            C(0x1f46d),
            C(0x1f46c),
            C(0x1f491),
            C(0x1f469, 0x200d, 0x2764, 0xfe0f, 0x200d, 0x1f469),
            C(0x1f468, 0x200d, 0x2764, 0xfe0f, 0x200d, 0x1f468),
            C(0x1f48f),
            C(0x1f469, 0x200d, 0x2764, 0xfe0f, 0x200d, 0x1f48b, 0x200d, 0x1f469),
            C(0x1f468, 0x200d, 0x2764, 0xfe0f, 0x200d, 0x1f48b, 0x200d, 0x1f468),
            C(0x1f46a),
            C(0x1f469, 0x200d, 0x1f469, 0x200d, 0x1f466),
            C(0x1f469, 0x200d, 0x1f469, 0x200d, 0x1f467),
            C(0x1f469, 0x200d, 0x1f469, 0x200d, 0x1f467, 0x200d, 0x1f466),
            C(0x1f469, 0x200d, 0x1f469, 0x200d, 0x1f466, 0x200d, 0x1f466),
            C(0x1f469, 0x200d, 0x1f469, 0x200d, 0x1f467, 0x200d, 0x1f467),
            C(0x1f468, 0x200d, 0x1f468, 0x200d, 0x1f466),
            C(0x1f468, 0x200d, 0x1f468, 0x200d, 0x1f467),
            C(0x1f468, 0x200d, 0x1f468, 0x200d, 0x1f467, 0x200d, 0x1f466),
            C(0x1f468, 0x200d, 0x1f468, 0x200d, 0x1f466, 0x200d, 0x1f466),
            C(0x1f468, 0x200d, 0x1f468, 0x200d, 0x1f467, 0x200d, 0x1f467),
            C(0x1f470, 0x200d, 0x2642, 0xfe0f),
            C(0x1f3f3, 0xfe0f, 0x200d, 0x26a7, 0xfe0f),
            C(0x26a7, 0xfe0f),
        };
        return excluded;
    }

    struct CaseInsensitiveLess
    {
        bool operator()(const QString& _a, const QString& _b) const { return QString::compare(_a, _b, Qt::CaseInsensitive) < 0; }
    };

    struct Catalogue
    {
        std::vector<Emoji::EmojiRecord> table;
        std::unordered_map<Emoji::EmojiCode, size_t, Emoji::EmojiCodeHash> byFullCode;
        std::unordered_map<Emoji::EmojiCode, size_t, Emoji::EmojiCodeHash> byPlainCode;
        std::map<QString, Emoji::EmojiCode, CaseInsensitiveLess> byShortName;
        std::map<QLatin1String, std::vector<Emoji::EmojiRecord>> categories;
        // first code points of every indexed code: most text positions start no emoji
        std::unordered_set<uint32_t> firstPoints;
        // every beginning of an indexed code: reading stops where no code goes on
        std::unordered_set<Emoji::EmojiCode, Emoji::EmojiCodeHash> prefixes;
        QVector<QLatin1String> available;
    };

    Catalogue& catalogue()
    {
        static Catalogue c;
        return c;
    }

    const QVector<QLatin1String>& categoryOrder()
    {
        static const QVector<QLatin1String> order = {
            QLatin1String("people"),   QLatin1String("nature"),   QLatin1String("food"),    QLatin1String("activity"),
            QLatin1String("travel"),   QLatin1String("objects"),  QLatin1String("symbols"), QLatin1String("flags"),
            QLatin1String("modifier"), QLatin1String("regional"),
        };
        return order;
    }

    // The picture sets: PNG files at one size, or SVG files with a default picture.
    struct PngSize
    {
        int pixels;
        const char* name;
    };
    constexpr PngSize pngSizes[] = {{104, "104"}};

    const PngSize& pngSizeFor(int _size)
    {
        for (const auto& s : pngSizes)
        {
            if (s.pixels > _size)
                return s;
        }
        return pngSizes[std::size(pngSizes) - 1];
    }

    const QString svgDefaultPath = QStringLiteral(":/emoji/default.svg");

    QString pngDefaultPath(const PngSize& _size)
    {
        return QStringLiteral(":/apple_emoji/default_") + QLatin1String(_size.name) + QStringLiteral(".png");
    }

    // Without an SVG set in the resources the PNG set is used whatever the setting says.
    bool usePngSet()
    {
        static const bool svgSetPresent = []
        {
            const bool present = QFile::exists(svgDefaultPath);
            if (!present)
                qInfo() << "emoji: no SVG picture set, using the PNG set";
            return present;
        }();
        return !svgSetPresent || Utils::useAppleEmoji();
    }

    QHash<QString, QString>& pathCache()
    {
        static QHash<QString, QString> cache;
        return cache;
    }

    QHash<quint64, QImage>& imageCache()
    {
        static QHash<quint64, QImage> cache;
        return cache;
    }

    std::optional<int>& scalePercentOverride()
    {
        static std::optional<int> value;
        return value;
    }

    int scalePercent()
    {
        if (scalePercentOverride())
            return *scalePercentOverride();
        return int(Utils::getScaleCoefficient() * 100);
    }

    QImage transparentSquare(int _size)
    {
        QImage image(_size, _size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
} // namespace

namespace Emoji
{
    EmojiCode EmojiCode::fromArray(const uint32_t (&_points)[maxSize])
    {
        EmojiCode code;
        std::copy(std::begin(_points), std::end(_points), code.points_.begin());
        return code;
    }

    int EmojiCode::size() const
    {
        int n = 0;
        while (n < maxSize && points_[size_t(n)] != 0)
            ++n;
        return n;
    }

    void EmojiCode::append(uint32_t _point)
    {
        const int n = size();
        if (n < maxSize)
            points_[size_t(n)] = _point;
    }

    bool EmojiCode::contains(uint32_t _point) const
    {
        return std::find(points_.begin(), points_.end(), _point) != points_.end();
    }

    QString EmojiCode::toQString() const
    {
        QString text;
        for (int i = 0; i < size(); ++i)
        {
            const char32_t point = points_[size_t(i)];
            text += QString::fromUcs4(&point, 1);
        }
        return text;
    }

    uint32_t hashEmojiCode(const EmojiCode& _code)
    {
        uint32_t sum = 0;
        for (int i = 0; i < EmojiCode::maxSize; ++i)
            sum += _code.get(i);
        uint32_t hash = 2166136261u;
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (sum >> (8 * b)) & 0xFFu;
            hash *= 16777619u;
        }
        return hash;
    }

    void initEmojiTables()
    {
        auto& c = catalogue();
        // built once: lookups hand out references into the table for the life of the process
        if (!c.table.empty())
            return;
        c.table = buildEmojiTable();

        const auto indexed = [](const EmojiRecord& _r) { return !(_r.plainCode.size() == 1 && isKeycapBase(_r.plainCode.get(0))); };
        for (size_t i = 0; i < c.table.size(); ++i)
        {
            if (indexed(c.table[i]))
                c.byFullCode.emplace(c.table[i].fullCode, i);
        }
        for (size_t i = 0; i < c.table.size(); ++i)
        {
            if (indexed(c.table[i]))
                c.byPlainCode.emplace(c.table[i].plainCode, i);
        }
        for (const auto& index : {c.byFullCode, c.byPlainCode})
        {
            for (const auto& entry : index)
            {
                c.firstPoints.insert(entry.first.get(0));
                Emoji::EmojiCode prefix;
                for (int i = 0; i < entry.first.size(); ++i)
                {
                    prefix.append(entry.first.get(i));
                    c.prefixes.insert(prefix);
                }
            }
        }

        const auto& excluded = excludedFromPicker();
        for (const auto& r : c.table)
        {
            const auto& plain = r.plainCode;
            const int size = plain.size();
            if (size == 1 && isKeycapBase(plain.get(0)))
                continue;
            bool skinTone = false;
            for (int i = 0; i < EmojiCode::maxSize; ++i)
                skinTone |= isSkinTone(plain.get(i));
            if (skinTone)
                continue;
            if (size < EmojiCode::maxSize)
            {
                auto female = plain;
                female.append(0x2640);
                auto male = plain;
                male.append(0x2642);
                if (c.byPlainCode.count(female) || c.byPlainCode.count(male))
                    continue; // the gendered variants stand for it
                if (plain.contains(0x1F9D1))
                    continue;
            }
            if (size <= 1 && plain.get(0) >= 0x1F9B0 && plain.get(0) <= 0x1F9B3)
                continue;
            if (std::find(excluded.begin(), excluded.end(), r.fullCode) != excluded.end())
                continue;
            if (r.category.isEmpty())
                continue;
            if (emoji_detail::picturesAvailable() && !hasEmojiImage(r.name))
                continue;
            c.categories[r.category].push_back(r);
            if (!r.shortName.isEmpty())
                c.byShortName[QString(r.shortName)] = r.fullCode;
        }

        for (const auto& name : categoryOrder())
        {
            if (!c.categories[name].empty())
                c.available.push_back(name);
        }
    }

    const EmojiRecord& emptyEmojiRecord()
    {
        static const EmojiRecord empty;
        return empty;
    }

    const EmojiRecord& findEmojiRecord(const EmojiCode& _code)
    {
        const auto& c = catalogue();
        if (const auto it = c.byFullCode.find(_code); it != c.byFullCode.end())
            return c.table[it->second];
        if (const auto it = c.byPlainCode.find(_code); it != c.byPlainCode.end())
            return c.table[it->second];
        return emptyEmojiRecord();
    }

    bool isEmoji(const EmojiCode& _code)
    {
        const auto& c = catalogue();
        return c.byFullCode.count(_code) || c.byPlainCode.count(_code);
    }

    const std::vector<EmojiRecord>& getEmojiCategory(QLatin1String _category)
    {
        static const std::vector<EmojiRecord> empty;
        const auto& c = catalogue();
        const auto it = c.categories.find(_category);
        return it == c.categories.end() ? empty : it->second;
    }

    const QVector<QLatin1String>& getEmojiCategories()
    {
        return catalogue().available;
    }

    const EmojiCode& getEmojiByName(const QString& _name)
    {
        static const EmojiCode empty;
        const auto& c = catalogue();
        const auto it = c.byShortName.find(_name);
        return it == c.byShortName.end() ? empty : it->second;
    }

    EmojiCode getEmojiCodeAt(QStringView _text, qsizetype& _pos)
    {
        if (_pos < 0)
            return {};
        const qsizetype entry = _pos;
        if (_pos >= _text.size())
            return {};
        {
            uint32_t first = _text.at(_pos).unicode();
            if (QChar::isHighSurrogate(first) && _pos + 1 < _text.size() && _text.at(_pos + 1).isLowSurrogate())
                first = QChar::surrogateToUcs4(char16_t(first), _text.at(_pos + 1).unicode());
            if (!catalogue().firstPoints.count(first))
                return {};
        }
        EmojiCode candidate;
        qsizetype starts[EmojiCode::maxSize] = {};
        int count = 0;
        qsizetype at = _pos;
        while (count < EmojiCode::maxSize && at < _text.size())
        {
            const qsizetype begin = at;
            uint32_t point = _text.at(at).unicode();
            ++at;
            if (QChar::isHighSurrogate(point) && at < _text.size() && _text.at(at).isLowSurrogate())
            {
                point = QChar::surrogateToUcs4(char16_t(point), _text.at(at).unicode());
                ++at;
            }
            if (point == 0)
            {
                at = begin;
                break;
            }
            auto longer = candidate;
            longer.append(point);
            if (!catalogue().prefixes.count(longer))
            {
                at = begin;
                break;
            }
            starts[count++] = begin;
            candidate = longer;
        }

        while (count > 0)
        {
            if (isEmoji(candidate))
            {
                _pos = at;
                return candidate;
            }
            --count;
            at = starts[count];
            auto shorter = EmojiCode();
            for (int i = 0; i < count; ++i)
                shorter.append(candidate.get(i));
            candidate = shorter;
        }
        _pos = entry;
        return {};
    }

    QString getEmojiPath(QLatin1String _name, int _size, bool _png)
    {
        const auto& entry = pngSizeFor(_size);
        const QString key = _png ? QString(_name) + u'_' + QLatin1String(entry.name) : QString(_name);
        auto& cache = pathCache();
        if (const auto it = cache.constFind(key); it != cache.constEnd() && !it->isEmpty())
            return *it;

        QString path;
        if (_png)
        {
            path = QStringLiteral(":/apple_emoji/") + key + QStringLiteral(".png");
            if (!QFile::exists(path))
                path = pngDefaultPath(entry);
        }
        else
        {
            path = QStringLiteral(":/emoji/") + _name + QStringLiteral(".svg");
            if (!QFile::exists(path))
                path = svgDefaultPath;
        }
        cache.insert(key, path);
        return path;
    }

    bool hasEmojiImage(QLatin1String _name)
    {
        const auto& entry = pngSizes[0];
        const bool png = usePngSet();
        return getEmojiPath(_name, entry.pixels, png) != (png ? pngDefaultPath(entry) : svgDefaultPath);
    }

    QImage loadEmojiImage(QLatin1String _name, int _size)
    {
        const bool png = usePngSet();
        auto path = getEmojiPath(_name, _size, png);
        // "1f590-fe0f" and the like: other programs send these forms, drawn as their plain sibling
        const auto fallback = png ? pngDefaultPath(pngSizeFor(_size)) : svgDefaultPath;
        if (path == fallback && QString(_name).contains(QLatin1String("-fe0f")))
        {
            const QString plain = QString(_name).remove(QLatin1String("-fe0f"));
            const auto latin = plain.toLatin1();
            const auto plainPath = getEmojiPath(QLatin1String(latin), _size, png);
            if (plainPath != fallback)
                path = plainPath;
        }

        QImage image = transparentSquare(_size);
        if (_size <= 0)
            return image;
        if (png)
        {
            QImageReader reader(path);
            reader.setScaledSize(QSize(_size, _size));
            QImage read;
            if (reader.read(&read))
            {
                QPainter painter(&image);
                painter.drawImage(0, 0, read);
            }
        }
        else if (QFile::exists(path))
        {
            QSvgRenderer renderer(path);
            QPainter painter(&image);
            renderer.render(&painter, QRectF(0, 0, _size, _size));
        }
        return image;
    }

    QImage GetEmoji(const EmojiCode& _code, int _size)
    {
        const auto& record = findEmojiRecord(_code);
        if (!record.isValid())
            return {};
        const quint64 key = quint64(uint32_t(record.index)) | (quint64(uint32_t(_size)) << 32);
        auto& cache = imageCache();
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
        const auto image = loadEmojiImage(record.name, _size);
        cache.insert(key, image);
        return image;
    }

    QImage GetEmojiImage(const EmojiCode& _code, int _size)
    {
        if (_size == 21)
            _size = getTextEmojiSize();
        return GetEmoji(_code, _size * Utils::scaleBitmapRatio());
    }

    QImage renderEmoji(const EmojiCode& _code, int _size)
    {
        const auto& record = findEmojiRecord(_code);
        if (!record.isValid())
            return {};
        return loadEmojiImage(record.name, _size);
    }

    int getEmojiSize()
    {
        return emoji_detail::emojiSizeForPercent(scalePercent());
    }

    int getTextEmojiSize()
    {
        return emoji_detail::textEmojiSizeForPercent(scalePercent());
    }

    void clearEmojiImageCache()
    {
        imageCache().clear();
    }

    const QHash<quint64, QImage>& getEmojiImageCache()
    {
        return imageCache();
    }

    bool registerEmojiPictures()
    {
        static const bool registered = []
        {
            // beside the program, or in the build tree's gui folder for the tests and benchmarks
            const QDir here(QCoreApplication::applicationDirPath());
            for (const auto& candidate : {here.filePath(QStringLiteral("emoji.rcc")), here.filePath(QStringLiteral("../gui/emoji.rcc"))})
            {
                if (QFile::exists(candidate) && QResource::registerResource(candidate))
                    return true;
            }
            qCritical() << "emoji: the picture set emoji.rcc is missing; emoji are shown without pictures";
            return false;
        }();
        emoji_detail::setPicturesAvailable(registered);
        return registered;
    }
} // namespace Emoji

namespace Emoji::emoji_detail
{
    namespace
    {
        bool& picturesFlag()
        {
            static bool available = false;
            return available;
        }
    } // namespace

    bool picturesAvailable()
    {
        return picturesFlag();
    }

    void setPicturesAvailable(bool _available)
    {
        picturesFlag() = _available;
    }

    int textEmojiSizeForPercent(int _percent)
    {
        switch (_percent)
        {
        case 100:
            return 22;
        case 125:
            return 27;
        case 150:
            return 32;
        case 200:
            return 44;
        case 250:
            return 55;
        case 300:
            return 66;
        default:
            return 0;
        }
    }

    int emojiSizeForPercent(int _percent)
    {
        switch (_percent)
        {
        case 125:
            return 40;
        case 150:
            return 48;
        case 200:
            return 64;
        case 250:
            return 80;
        case 300:
            return 96;
        default:
            return 32;
        }
    }

    void overrideScalePercent(std::optional<int> _percent)
    {
        scalePercentOverride() = _percent;
    }
} // namespace Emoji::emoji_detail

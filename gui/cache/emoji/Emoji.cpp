#include "gui/cache/emoji/Emoji.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include "gui/utils/utils.h"

namespace Emoji
{
    namespace emoji_detail
    {
        bool isKnownCodePoint(char32_t _cp)
        {
            return (_cp >= 0x1F1E6 && _cp <= 0x1F1FF) || (_cp >= 0x1F300 && _cp <= 0x1FAFF) || (_cp >= 0x2600 && _cp <= 0x27BF) ||
                   _cp == 0x200D || _cp == 0xFE0F;
        }

        // The colour emoji face of fonts-noto-color-emoji, loaded once whatever fontconfig offers.
        QString emojiFamily()
        {
            static const QString family = []
            {
                const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"));
                const auto families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
                return families.isEmpty() ? QStringLiteral("Noto Color Emoji") : families.front();
            }();
            return family;
        }
    } // namespace emoji_detail

    EmojiCode getEmojiByName(const QString& _name)
    {
        EmojiCode code;
        if (_name.isEmpty())
            return code;
        const auto parts = _name.split(QLatin1Char('-'));
        for (const auto& part : parts)
        {
            bool ok = false;
            const uint value = part.toUInt(&ok, 16);
            if (!ok || !emoji_detail::isKnownCodePoint(value))
                return {};
            code.push_back(value);
        }
        return code;
    }

    QImage GetEmojiImage(const EmojiCode& _code, int _size)
    {
        QImage image(_size, _size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (_code.empty() || _size <= 0)
            return image;
        QString text;
        for (char32_t cp : _code)
            text.append(QString::fromUcs4(&cp, 1));
        QFont font(emoji_detail::emojiFamily());
        font.setPixelSize(_size * 3 / 4);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, _size, _size), Qt::AlignCenter, text);
        return image;
    }

    int getEmojiSize()
    {
        return Utils::scaleValue(32);
    }
} // namespace Emoji

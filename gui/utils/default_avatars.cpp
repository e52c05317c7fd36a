#include "gui/utils/default_avatars.h"

#include <array>

#include <QGlyphRun>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <zlib.h>

#include "common.shared/utils/chat_id.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace Utils
{
    namespace default_avatars_detail
    {
        struct PaletteEntry
        {
            QRgb start;
            QRgb end;
            QRgb name;
        };

        constexpr std::array<PaletteEntry, 11> palette = {{
            {0xffffea90, 0xffff9e5c, 0xffff9b20},
            {0xffffeaa6, 0xffff5c60, 0xffff8260},
            {0xffffbeae, 0xfff2334c, 0xfffe514a},
            {0xffd8efab, 0xff37b05f, 0xff26b44a},
            {0xffd5c8fd, 0xffa75ad3, 0xffa354db},
            {0xffeba6f8, 0xffdc4da2, 0xffe14ec8},
            {0xffffca94, 0xffe645c4, 0xffff627b},
            {0xff88e3ff, 0xff8160de, 0xff567df8},
            {0xffb6eeff, 0xff1ab1d1, 0xff0ab6e3},
            {0xff70f290, 0xff27bcc8, 0xff00bc95},
            {0xffe4f598, 0xff5bbd25, 0xff53ca07},
        }};

        const PaletteEntry& entryOf(const QString& _key)
        {
            return palette[crc32(_key) % palette.size()];
        }

        QString firstCharacter(const QString& _text)
        {
            if (_text.isEmpty())
                return QString();
            const int length = (_text.size() > 1 && _text.at(0).isHighSurrogate() && _text.at(1).isLowSurrogate()) ? 2 : 1;
            return _text.left(length);
        }

        QColor themeColor(Styling::StyleVariable _role)
        {
            return Styling::getParameters().getColor(_role);
        }

        QColor themeColor(Styling::StyleVariable _role, double _alpha)
        {
            return Styling::getParameters().getColor(_role, _alpha);
        }

        // The placeholder of a missing picture: a faint disc of the accent colour under a ring of
        // twenty dashes.
        QImage emptyPattern(int _side)
        {
            const double scale = getScaleCoefficient();
            QImage image(_side, _side, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            p.fillRect(image.rect(), themeColor(Styling::StyleVariable::PRIMARY, 0.08));
            p.setPen(QPen(themeColor(Styling::StyleVariable::PRIMARY), int(scale), Qt::SolidLine));
            const int inset = int(scale);
            const int side = _side - int(2 * scale);
            const QRect ring(inset, inset, side, side);
            for (int k = 0; k < 20; ++k)
                p.drawArc(ring, k * 18 * 16, 9 * 16);
            return image;
        }

        // The letter's outline centred in the square by its ink, whatever the font's ascent and
        // descent. A letter no face has a glyph for is left out.
        void drawLetter(QImage& _image, const QString& _letter, int _fontSize, const QColor& _color)
        {
            const int n = _image.width();
            const QFont font = Fonts::appFont(_fontSize, Fonts::FontFamily::ROUNDED_MPLUS, Fonts::FontWeight::Light);
            // the layout picks the face that has the glyph, the letter face first
            QTextLayout layout(_letter, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const auto runs = layout.glyphRuns();
            if (runs.isEmpty() || runs.front().glyphIndexes().isEmpty() || runs.front().glyphIndexes().front() == 0)
                return;
            QPainterPath path = runs.front().rawFont().pathForGlyph(runs.front().glyphIndexes().front());
            const QRectF box = path.boundingRect();
            if (box.isEmpty())
                return;
            path.translate(-box.topLeft());

            QPainter p(&_image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(font);
            const QRectF b = p.fontMetrics().boundingRect(QRect(0, 0, n, n), Qt::AlignHCenter | Qt::AlignVCenter, _letter);
            p.translate(b.x() + b.width() / 2 - box.width() / 2, n / 2.0 - box.height() / 2);
            p.fillPath(path, _color);
        }
    } // namespace default_avatars_detail

    quint32 crc32(const QString& _text)
    {
        QByteArray bytes(_text.size(), Qt::Uninitialized);
        for (int i = 0; i < _text.size(); ++i)
        {
            const ushort code = _text.at(i).unicode();
            bytes[i] = code < 256 ? char(code) : '?';
        }
        return quint32(::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    }

    QColor getNameColor(const QString& _aimId)
    {
        using namespace default_avatars_detail;
        if (_aimId.isEmpty())
            return themeColor(Styling::StyleVariable::BASE_PRIMARY);
        return QColor::fromRgba(entryOf(_aimId).name);
    }

    QPixmap getDefaultAvatar(const QString& _aimId, const QString& _displayName, int _sizePx, bool _isSip)
    {
        using namespace default_avatars_detail;
        using Styling::StyleVariable;
        if (_sizePx < 1)
            return QPixmap();

        // painted eight times larger and scaled down: smooth edges at small sizes
        const int n = _sizePx;
        const int big = n * 8;
        const double scale = getScaleCoefficient();
        const bool isMail = _aimId == QLatin1String("mail");

        QString key = _aimId == common::utils::defaultCallAvatarId() ? firstCharacter(_displayName) : _aimId;
        if (key.isEmpty())
            key = QStringLiteral("0");
        QColor c1 = QColor::fromRgba(entryOf(key).start);
        QColor c2 = QColor::fromRgba(entryOf(key).end);
        if (_aimId.isEmpty() && _displayName.isEmpty())
            c1 = c2 = themeColor(StyleVariable::BASE_BRIGHT_INVERSE);
        else if (isMail)
            c1 = c2 = themeColor(StyleVariable::PRIMARY);

        QImage work(big, big, QImage::Format_ARGB32);
        work.fill(Qt::transparent);
        const QPen mailPen(QColor(0x00, 0x00, 0x01), int(16 * scale));
        const QPen plainPen(Qt::white, 1);
        const QPen& pen = isMail ? mailPen : plainPen;
        {
            QPainter p(&work);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            p.setPen(pen);
            if (isMail)
            {
                p.setBrush(themeColor(StyleVariable::BASE_SECONDARY));
                const int v = mailPen.width() / 2 + 1;
                p.drawEllipse(v, v, big - 2 * v, big - 2 * v);
            }
            else if (!_aimId.isEmpty())
            {
                p.setPen(Qt::NoPen);
                QLinearGradient gradient(0, 0, big, big);
                gradient.setColorAt(0, c1);
                gradient.setColorAt(1, c2);
                p.fillRect(work.rect(), gradient);
            }
            const QColor overlay = themeColor(StyleVariable::GHOST_OVERLAY);
            if (!_aimId.isEmpty() && overlay.isValid() && overlay.alpha() > 0)
            {
                p.save();
                p.setCompositionMode(QPainter::CompositionMode_Overlay);
                p.fillRect(work.rect(), overlay);
                p.restore();
            }
        }
        QImage result = work.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        if (isMail || _isSip)
        {
            const int i = isMail ? n : n / 2;
            const int j = i / 2;
            const QPixmap icon = renderSvg(isMail ? QStringLiteral(":/mail_icon") : QStringLiteral(":/sip_avatar"), QSize(i, i));
            QPainter p(&result);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            p.drawPixmap(j, j, icon);
            p.end();
            return QPixmap::fromImage(result);
        }

        const QString name = _displayName.trimmed();
        if (name.isEmpty())
        {
            QImage empty = emptyPattern(n);
            const int c = int(32 * scale);
            const QPixmap camera = renderSvg(QStringLiteral(":/cam_icon"), QSize(c, c), themeColor(StyleVariable::PRIMARY));
            QPainter p(&empty);
            p.drawPixmap((n - c) / 2, (n - c) / 2, camera);
            p.end();
            return QPixmap::fromImage(empty);
        }

        if (_aimId.isEmpty())
            result = emptyPattern(n);
        const int fontSize = n > scaleValue(16) ? int(n * 0.54) : int(n * 0.64);
        qsizetype pos = 0;
        const auto emoji = Emoji::getEmojiCodeAt(name, pos);
        if (!emoji.isNull())
        {
            const QImage picture = Emoji::GetEmoji(emoji, n / 2);
            QPainter p(&result);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.drawImage((n - picture.width()) / 2, (n - picture.height()) / 2 - 1, picture);
            p.end();
            return QPixmap::fromImage(result);
        }

        const QColor letterColour = _aimId.isEmpty() ? themeColor(StyleVariable::PRIMARY) : pen.color();
        drawLetter(result, firstCharacter(name).toUpper(), fontSize, letterColour);
        return QPixmap::fromImage(result);
    }
} // namespace Utils
